#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
vp_install_missing
vp_build build -DVESTRA_WERROR=ON
(cd build && ctest --output-on-failure -j "$(nproc)")

# Everything once more with clang, warnings fatal, so that both compilers stay clean; that
# build runs the readers of untrusted bytes under AddressSanitizer and UndefinedBehaviorSanitizer:
# the stream, bitmap and cue tests and every fuzz target's kept corpus.
sanitized=(classes_test graphics_bmp_test graphics_tbitmap_test system_test
  stream_fuzzer_regress formtext_fuzz_regress form_reader_fuzz_regress
  bmp_fuzz_regress bmp_diff_fuzz_regress cue_fuzz_regress music_format_fuzz_regress)
cmake -S . -B build-asan -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DBUILD_BENCHMARKS=OFF \
  -DVESTRA_WERROR=ON > /dev/null
cmake --build build-asan -j "${VP_JOBS:-$(nproc)}"
(cd build-asan && ctest --output-on-failure -j "$(nproc)" -R "^($(IFS='|'; echo "${sanitized[*]}"))\$")
