# The puzzle bank: content/bank/<Level>Pack<N>.txt (one 81-character puzzle a
# line) become the null-terminated lists g_BeginnerPack1 .. g_ExtremePack10 in
# a source generated into the build folder whenever a bank file changes.
set(_bank_dir ${VELVANE_CONTENT_DIR}/bank)
set(_bank_script ${CMAKE_CURRENT_LIST_DIR}/make_bank_lists.cmake)
set(_bank_out ${CMAKE_BINARY_DIR}/generated/puzzles/BankLists.cpp)
set(_bank_files "")
foreach(_lv Beginner:10 Easy:20 Normal:30 Hard:30 Extreme:10)
  string(REPLACE ":" ";" _lv ${_lv})
  list(GET _lv 0 _name)
  list(GET _lv 1 _count)
  foreach(_n RANGE 1 ${_count})
    if(EXISTS ${_bank_dir}/${_name}Pack${_n}.txt)
      list(APPEND _bank_files ${_bank_dir}/${_name}Pack${_n}.txt)
    endif()
  endforeach()
endforeach()
# A bank file added later must trigger a new configure to be tracked.
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_bank_dir})
add_custom_command(
  OUTPUT ${_bank_out}
  COMMAND ${CMAKE_COMMAND} -DBANK_DIR=${_bank_dir} -DOUT=${_bank_out} -P ${_bank_script}
  DEPENDS ${_bank_files} ${_bank_script}
  COMMENT "Turning the puzzle bank into lists"
  VERBATIM)
target_sources(velvane_game PRIVATE ${_bank_out})
