#!/usr/bin/env bash
# The check that each file of a batch compiles on its own (scripts/check_standalone.py) names a
# file that compiles only after another file of its batch, and passes the batch once the file
# includes what it uses; a header that no source file includes first is parsed alone too. The
# first file of a batch, compiled as if alone by the build, is left out.
set -euo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src=$work/src build=$work/src/build
mkdir -p "$src/lib" "$build/CMakeFiles/lib.dir/Unity"
printf '#include <string>\nstd::string First() { return "a"; }\n' > "$src/lib/first.cpp"
printf 'std::string Second() { return "b"; }\n' > "$src/lib/second.cpp"
printf '#pragma once\nstd::string Third();\n' > "$src/lib/third.h"
printf '#include "%s"\n#include "%s"\n' "$src/lib/first.cpp" "$src/lib/second.cpp" \
  > "$build/CMakeFiles/lib.dir/Unity/unity_0_cxx.cxx"
echo "CMAKE_HOME_DIRECTORY:INTERNAL=$src" > "$build/CMakeCache.txt"
cat > "$build/compile_commands.json" <<JSON
[{"directory": "$build", "file": "$build/CMakeFiles/lib.dir/Unity/unity_0_cxx.cxx",
  "command": "c++ -std=c++20 -I$src -o CMakeFiles/lib.dir/Unity/unity_0_cxx.cxx.o -c $build/CMakeFiles/lib.dir/Unity/unity_0_cxx.cxx"}]
JSON
# The batch compiles as a whole.
c++ -std=c++20 -fsyntax-only "$build/CMakeFiles/lib.dir/Unity/unity_0_cxx.cxx"

bad=0
if out=$(python3 "$check" "$build" -j2); then
  echo "the check passed a file that does not compile alone: $out"; bad=1
elif ! grep -q "^lib/second.cpp does not compile" <<< "$out" || ! grep -q "^lib/third.h does not compile" <<< "$out" ||
     grep -q "^lib/first.cpp" <<< "$out"; then
  echo "the check named the wrong files: $out"; bad=1
fi
sed -i '1i #include <string>' "$src/lib/second.cpp" "$src/lib/third.h"
if ! out=$(python3 "$check" "$build" -j2) || ! grep -q "^2 files compile on their own, 0 do not" <<< "$out"; then
  echo "the check failed files that compile alone: $out"; bad=1
fi
[ $bad -eq 0 ] && echo "the check names the file that compiles only in its batch"
exit $bad
