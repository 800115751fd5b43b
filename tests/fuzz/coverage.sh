#!/usr/bin/env bash
# How much of the readers of outside bytes the kept fuzz corpora reach:
#   tests/fuzz/coverage.sh [BUILD_DIR]      (default build-cov)
#
# Builds the fuzz targets' corpus replays with clang's source-based coverage, replays every
# kept corpus, and prints the line and branch coverage of the files under fuzz, each and in
# total. What no input can reach is named in tests/fuzz/README.md.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-cov}

# Debian's llvm package has unversioned names; else take the tools of clang's version.
tool() {
  local name=$1 version
  if command -v "$name" > /dev/null; then
    echo "$name"
    return
  fi
  version=$(clang --version | sed -nE 's/.*clang version ([0-9]+).*/\1/p' | head -n 1)
  echo "$name-$version"
}
profdata=$(tool llvm-profdata)
cov=$(tool llvm-cov)

flags="-fprofile-instr-generate -fcoverage-mapping"
if [[ ! -f $build/CMakeCache.txt ]]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBUILD_BENCHMARKS=OFF \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" > /dev/null
fi

# Every fuzz target has a corpus replay named after it; each runs its CTest command.
mapfile -t replays < <(cd "$build" && ctest -N -L fuzz | sed -nE 's/^ *Test +#[0-9]+: (.*_regress)$/\1/p')
cmake --build "$build" -j "${BUILD_JOBS:-6}" --target "${replays[@]}" > /dev/null

profiles=$build/coverage
rm -rf "$profiles"
mkdir -p "$profiles"
(cd "$build" && LLVM_PROFILE_FILE="$PWD/coverage/%p.profraw" ctest -L fuzz -j "${BUILD_JOBS:-6}" --output-on-failure > coverage/replay.log) ||
  { cat "$profiles/replay.log"; exit 1; }
"$profdata" merge -sparse "$profiles"/*.profraw -o "$profiles/all.profdata"

objects=()
for r in "${replays[@]}"; do
  objects+=(-object "$build/bin/$r")
done
files=(
  platform/graphics/BmpDecoder.cpp platform/graphics/BmpRle.cpp platform/graphics/BmpRows.cpp
  platform/graphics/ByteReader.h platform/graphics/FileBytes.cpp
  platform/classes/ComponentStream.cpp platform/classes/StreamValue.cpp platform/classes/FormStreamReader.cpp
  tools/formc/FormTextLexer.h tools/formc/FormTextParser.cpp tools/formc/FormTextPrinter.cpp
  platform/system/CueSound.cpp platform/audio/MusicFormat.cpp
)
"$cov" report "${objects[@]:1}" -instr-profile="$profiles/all.profdata" -show-region-summary=false \
  -show-functions=false "${files[@]}"
echo "line by line: $cov show ${objects[*]:1} -instr-profile=$profiles/all.profdata FILE"
