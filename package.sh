#!/usr/bin/env bash
# Builds the Debian package dist/vestra-promo_<version>_<arch>.deb for the release it runs on:
# a Release build with Debian's hardening flags, packed by CPack's DEB generator.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
source scripts/packages.sh
vp_install_missing

build=build-package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { dpkg-buildflags --get "$1"; }
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCHMARKS=OFF \
  -DCMAKE_C_FLAGS="$(flags CFLAGS) $(flags CPPFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" \
  -DCMAKE_SHARED_LINKER_FLAGS="$(flags LDFLAGS)"
cmake --build "$build" -j "${VP_JOBS:-$(nproc)}"
rm -rf "$build/cpack"
(cd "$build" && cpack -B "$root/$build/cpack")
mkdir -p dist
mv "$build"/cpack/*.deb dist/
ls dist/*.deb
