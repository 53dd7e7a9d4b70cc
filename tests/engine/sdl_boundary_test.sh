#!/usr/bin/env bash
# SDL stays behind the engine's backend: no file of the game (board/, app/,
# puzzles/, ui/, online/, play/, hints/, screens/, start/) and no engine file outside
# engine/sdl/ includes an SDL header, and board/ includes nothing of the engine.
set -u
root="${1:?source root}"
cd "$root" || exit 1
bad=0
hits=$(grep -rlE '#[[:space:]]*include[[:space:]]*[<"]SDL' --include='*.cpp' --include='*.h' \
         board app puzzles ui online play hints screens start engine 2>/dev/null | grep -v '^engine/sdl/')
if [ -n "$hits" ]; then
  echo "FAIL: SDL included outside engine/sdl/:"; echo "$hits"; bad=1
fi
hits=$(grep -rlE '#[[:space:]]*include[[:space:]]*"engine/' --include='*.cpp' --include='*.h' board 2>/dev/null)
if [ -n "$hits" ]; then
  echo "FAIL: board/ includes the engine:"; echo "$hits"; bad=1
fi
[ $bad -eq 0 ] && echo "ok: SDL only under engine/sdl/, board/ free of the engine"
exit $bad
