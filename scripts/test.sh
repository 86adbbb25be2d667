#!/usr/bin/env bash
# Installs what is missing, builds the library and its tests in build/ and runs them, printing
# real jobs to a loopback printer when it can start one.
#
#   scripts/test.sh [--all] [CMake arguments for build/ ...]
#
# --all then runs what CI runs (.ci/run), each in a folder of its own built with clang: the whole
# suite and every seed of the fuzz targets with AddressSanitizer and UndefinedBehaviorSanitizer on
# static libraries (build-asan), and the print, export and preview tests with ThreadSanitizer
# (build-tsan). Each stage tells how long it took; the first that fails ends the run.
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

# The sanitizer builds use clang, which compiles them in about half the time gcc takes; they are
# optimized lightly and carry line tables only, and a report still names the lines. A folder
# configured for another compiler (gcc, before) starts afresh.
SANITIZER_CXX=clang++-14
# build_project's arguments for the sanitizer build in folder $1.
sanitizer_build() {
  SANITIZER_FLAGS=("-DCMAKE_CXX_COMPILER=$SANITIZER_CXX" -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1")
  if [ -f "$1/CMakeCache.txt" ] && ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=.*$SANITIZER_CXX\$" "$1/CMakeCache.txt"; then
    SANITIZER_FLAGS+=(--fresh)
  fi
}

# One build serves the suite and the fuzz targets (whose tests replay every seed once); its
# libraries are the static ones, so the suite runs on both forms of the libraries. A sanitizer's
# report fails the test that made it.
sanitizer_build "$ROOT/build-asan"
BUILD="$ROOT/build-asan" stage "asan build" build_project \
  -DQUINDLE_BUILD_TESTS=ON -DQUINDLE_FUZZ=ON -DBUILD_SHARED_LIBS=OFF "${SANITIZER_FLAGS[@]}"
LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp" UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  stage "asan tests" ctest --test-dir "$ROOT/build-asan" --output-on-failure -j"$(nproc)"

# ThreadSanitizer builds the libraries and the tests of the threaded paths alone (threads_tests),
# without precompiled headers: so a unit that forgets an include fails one build at least.
sanitizer_build "$ROOT/build-tsan"
BUILD="$ROOT/build-tsan" BUILD_TARGETS=threads_tests stage "tsan build" \
  build_project -DQUINDLE_BUILD_TESTS=ON -DQUINDLE_TSAN=ON -DQUINDLE_PCH=OFF "${SANITIZER_FLAGS[@]}"
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$ROOT/scripts/tsan.supp" \
  stage "tsan tests" ctest --test-dir "$ROOT/build-tsan" --output-on-failure -j"$(nproc)"
