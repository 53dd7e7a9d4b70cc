# Builds the board fuzz target with clang, libFuzzer and the address and undefined
# behaviour sanitizers, then runs it once over the committed corpus.
# -DCLANGXX=... -DSRC=<source root> -DBOARD_SOURCES=<board/ sources, ;-separated>
# -DOUT=<build folder> -DCORPUS=<corpus folder>
file(MAKE_DIRECTORY ${OUT})
execute_process(
  COMMAND ${CLANGXX} -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined
          -fno-sanitize-recover=undefined -I${SRC}
          ${BOARD_SOURCES} ${SRC}/tests/board_checks/board_fuzz.cpp -o ${OUT}/board_fuzz
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building the fuzz target with ${CLANGXX} failed")
endif()
execute_process(COMMAND ${OUT}/board_fuzz -runs=0 -timeout=20 ${CORPUS} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the fuzz target failed on the corpus")
endif()
