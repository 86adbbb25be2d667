#!/usr/bin/env bash
# Installs what is missing, builds the library and its tests in build/ and runs them, printing
# real jobs to a loopback printer when it can start one.
#
#   scripts/test.sh [--all] [CMake arguments for build/ ...]
#
# --all then runs what CI runs (.ci/run), each in a folder of its own: the whole suite and every
# seed of the fuzz targets with AddressSanitizer and UndefinedBehaviorSanitizer on static
# libraries, built with clang (build-asan), and the print, export and preview tests with
# ThreadSanitizer (build-tsan). Each stage tells how long it took; the first that fails ends the run.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

ALL=false
CMAKE_ARGS=()
for arg in "$@"; do
  if [ "$arg" = --all ]; then
    ALL=true
  else
    CMAKE_ARGS+=("$arg")
  fi
done

# Runs a stage and tells its time.
stage() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  echo "test.sh: $name took $((SECONDS - start)) s" >&2
}

install_packages
stage "build" build_project -DQUINDLE_BUILD_TESTS=ON "${CMAKE_ARGS[@]}"
# The real-printer test prints to a loopback printer simulator through CUPS; without one it
# skips (and fails under CI=true).
trap 'bash "$ROOT/scripts/print-teardown.sh"' EXIT
source "$ROOT/scripts/print-setup.sh" || echo "test.sh: running without the test printer" >&2
stage "tests" ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)"
$ALL || exit 0

# Runs a sanitizer build's tests, as ctest in the folder given, longest first: before the folder's
# first run, ctest takes the times the plain suite's run measured (its cost data), which are the
# sanitizer runs' times in proportion, so that no long test starts last and holds up the end.
sanitizer_tests() {
  local folder=$1 costs=Testing/Temporary/CTestCostData.txt
  if [ ! -f "$folder/$costs" ] && [ -f "$BUILD/$costs" ]; then
    mkdir -p "$(dirname "$folder/$costs")"
    cp "$BUILD/$costs" "$folder/$costs"
  fi
  ctest --test-dir "$folder" --output-on-failure -j"$(nproc)"
}

# The sanitizer builds are optimized lightly and carry line tables only: they compile in much
# less time than RelWithDebInfo, and a report still names the lines.
# sanitizer_build FOLDER COMPILER sets build_project's arguments for a sanitizer build: a folder
# configured before for another compiler starts afresh.
sanitizer_build() {
  SANITIZER_FLAGS=("-DCMAKE_CXX_COMPILER=$2" -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1")
  if [ -f "$1/CMakeCache.txt" ] && ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=.*$2\$" "$1/CMakeCache.txt"; then
    SANITIZER_FLAGS+=(--fresh)
  fi
}

# One clang build serves the suite and the fuzz targets (whose tests replay every seed once); its
# libraries are the static ones, so the suite runs on both forms of the libraries. clang compiles
# it in about half the time gcc takes. A sanitizer's report fails the test that made it.
sanitizer_build "$ROOT/build-asan" clang++-14
BUILD="$ROOT/build-asan" stage "asan build" build_project \
  -DQUINDLE_BUILD_TESTS=ON -DQUINDLE_FUZZ=ON -DBUILD_SHARED_LIBS=OFF "${SANITIZER_FLAGS[@]}"
LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp" UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  stage "asan tests" sanitizer_tests "$ROOT/build-asan"

# ThreadSanitizer builds the libraries and the tests of the threaded paths alone (threads_tests),
# with gcc: the suppressions of scripts/tsan.supp are those of gcc's runtime, which sees through
# the C library's own locks where clang's static one does not. It compiles each unit on its own,
# without precompiled headers, so that a unit that leans on an include of its batch's other units
# fails here.
sanitizer_build "$ROOT/build-tsan" g++
BUILD="$ROOT/build-tsan" BUILD_TARGETS=threads_tests stage "tsan build" \
  build_project -DQUINDLE_BUILD_TESTS=ON -DQUINDLE_TSAN=ON -DQUINDLE_UNITY=OFF "${SANITIZER_FLAGS[@]}"
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$ROOT/scripts/tsan.supp" \
  stage "tsan tests" sanitizer_tests "$ROOT/build-tsan"
