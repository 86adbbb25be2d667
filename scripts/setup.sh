#!/usr/bin/env bash
# Installs what the build and the tests need (Debian 12) and builds the project.
# Sourced by example.sh and test.sh; BUILD names the build folder (default: build), JOBS the
# number of compilations at a time (default: one a core).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${BUILD:-$ROOT/build}

# What building the libraries, the command-line tool, the example designer and the Designer
# plugin needs, and the fonts they draw with (libzip's CMake package wants its zip tools).
BUILD_PKGS=(
  cmake g++ pkgconf ccache
  qt6-base-dev libqt6opengl6-dev qt6-tools-dev
  libzint-dev nlohmann-json3-dev libgif-dev
  libzip-dev zipcmp zipmerge ziptool libcurl4-openssl-dev libcups2-dev
  fonts-liberation2 fonts-dejavu-core
)
# What the tests, the benchmarks and the API reference add: decoders and readers of what the
# library writes, a print server and its printer simulator, X servers, Qt Designer, GoogleTest,
# Google Benchmark, Doxygen and clang for the fuzz targets.
TEST_PKGS=(
  qt6-tools-dev-tools libzxing-dev
  cups cups-ipp-utils ghostscript dbus-daemon
  libgxps-utils poppler-utils
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool doxygen
  clang-14 libclang-rt-14-dev
)
PKGS=("${BUILD_PKGS[@]}" "${TEST_PKGS[@]}")

# The packages named (all of PKGS when none is) that are not installed.
missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

# install_packages [PACKAGE...]: installs those of the packages (all of PKGS by default) that are
# missing.
install_packages() {
  local missing
  if [ $# -eq 0 ]; then set -- "${PKGS[@]}"; fi
  missing=$(missing_packages "$@")
  [ -z "$missing" ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  $sudo apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 $missing >/dev/null
}

build_project() {
  export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/quindle-ccache}
  export CCACHE_BASEDIR=$ROOT
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
  # BUILD_TARGETS: only these targets (all by default).
  # shellcheck disable=SC2086
  cmake --build "$BUILD" -j"${JOBS:-$(nproc)}" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
}

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
