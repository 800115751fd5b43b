#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
vp_install_missing
vp_build build
cd build
ctest --output-on-failure -j "$(nproc)"
