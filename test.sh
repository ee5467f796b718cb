#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test with CTest; then builds the
# tests of the readers of outside files, of the drawing layer and of the main window's client area
# with AddressSanitizer and UBSan and runs them again.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

jobs=$(nproc)

# build <folder> <cmake options...> [-- <targets...>]: the libraries and the test programs
# compiled in batches, which makes a build without a compiler cache several times faster. Should
# two files of one batch share a name, that batch does not compile; the build then goes on with
# the tests file by file (the libraries already built stay), then with everything file by file,
# which gives the same programs, and says so.
build() {
  local dir=$1; shift
  local options=() targets=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
  [ $# -gt 0 ] && shift && targets=("$@")
  cmake -S . -B "$dir" -G Ninja "${options[@]}" -DZELTAN_UNITY=ON -DZELTAN_UNITY_TESTS=ON
  if ! cmake --build "$dir" -j"$jobs" ${targets[@]+--target "${targets[@]}"}; then
    echo "test.sh: the batched build of $dir failed; building the tests file by file" >&2
    cmake -S . -B "$dir" -DZELTAN_UNITY_TESTS=OFF
    if ! cmake --build "$dir" -j"$jobs" ${targets[@]+--target "${targets[@]}"}; then
      echo "test.sh: building everything in $dir file by file" >&2
      cmake -S . -B "$dir" -DZELTAN_UNITY=OFF
      cmake --build "$dir" -j"$jobs" ${targets[@]+--target "${targets[@]}"}
    fi
  fi
}

# Optimised as the program is, with debug information cut to line tables (-g1): the sanitizers'
# and a crash's stack traces still name file and line, and compiling takes a third less time.
release=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")

# The benchmarks are not built here (a fifth of a cold build on two cores): the check below parses
# their files, and `cmake --build build --target benchmarks` builds them.
build build "${release[@]}" -DZELTAN_BENCH_IN_ALL=OFF
# Each file of a batch compiles on its own too, as it does in the default build (ZELTAN_UNITY off).
# The check runs beside the tests and the sanitized build at the lowest priority, on the processor
# time they leave (the tests wait for processes, windows and locks much of theirs). A file that
# does not compile on its own fails the run at its end, after every test has run.
# (A process group of its own, so that a way out ends its compiler runs too; not a session of its
# own, which Linux would give a share of the processor equal to the tests' whatever its priority.)
standalone_log=$(mktemp)
set -m
nice -n 19 python3 scripts/check_standalone.py build -j"$jobs" --parse-all-of bench >"$standalone_log" 2>&1 &
standalone_pid=$!
set +m
trap 'kill -- -"$standalone_pid" 2>/dev/null || true; rm -f "$standalone_log"' EXIT
ctest --test-dir build --output-on-failure -j"$jobs"

# Readers of files that come from outside (case files and their records, list files, images), the
# key of every number of the inputs digest, the drawing layer, the main window's client area (whose
# children report their end half destroyed) and the spreadsheet writer under the sanitizers.
# Optimised at -O1, as the sanitizers advise: their checks stay, and the build takes less time.
sanitized_tests=(casefile casemodel listfile analysis_mcarules platform_drawing platform_mdi listview_images platform_spreadsheet)
build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" -DZELTAN_SANITIZE=ON -DZELTAN_BUILD_BENCH=OFF -- "${sanitized_tests[@]/#/test_}"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" -R "^($(IFS='|'; echo "${sanitized_tests[*]}"))\$"
standalone=0
wait "$standalone_pid" || standalone=1
cat "$standalone_log"
if [ $standalone -ne 0 ]; then
  echo "test.sh: files that do not compile on their own are named above" >&2
  exit 1
fi
