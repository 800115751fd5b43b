#!/usr/bin/env bash
# Runs one fuzz campaign: tests/fuzz/campaign.sh TARGET SECONDS [JOBS]
#
# The target runs in libFuzzer's fork mode with JOBS workers (default 4) for SECONDS on a
# scratch copy of its kept corpus; crashes, timeouts and running out of memory are recorded
# and the campaign goes on. Afterwards the inputs that reach new code are merged into the kept
# corpus (-merge=1 keeps only those), and the coverage reached and every finding are printed.
#
# The instrumented build is build-fuzz (FUZZ_BUILD=DIR to choose another); it is configured
# with clang and -DFUZZ=ON when it does not exist yet. The scratch folder and the findings stay
# in DIR/campaigns/TARGET-DATE.
set -euo pipefail
cd "$(dirname "$0")/../.."

if (($# < 2 || $# > 3)); then
  echo "usage: $0 TARGET SECONDS [JOBS]" >&2
  exit 2
fi
target=$1 seconds=$2 jobs=${3:-4}
build=${FUZZ_BUILD:-build-fuzz}

if [[ ! -f $build/CMakeCache.txt ]]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFUZZ=ON -DBUILD_BENCHMARKS=OFF > /dev/null
fi
cmake --build "$build" -j "${BUILD_JOBS:-6}" --target "$target" > /dev/null

manifest=$build/fuzz/$target.corpus
if [[ ! -f $manifest ]]; then
  echo "$target is not a fuzz target of $build" >&2
  exit 2
fi
corpus=$(<"$manifest")
run=$build/campaigns/$target-$(date -u +%Y%m%dT%H%M%SZ)
mkdir -p "$run/corpus" "$run/findings"
# Fork mode starts its workers from the binary again and again: run a copy of it, so that
# a rebuild during the campaign does not change what is fuzzed.
cp "$build/bin/$target" "$run/"
binary=$run/$target
cp -r "$corpus/." "$run/corpus/"
before=$(find "$corpus" -type f | wc -l)

options=(-fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536
  -artifact_prefix="$run/findings/")
dict=${corpus%/}.dict
[[ -f $dict ]] && options+=(-dict="$dict")

export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/fuzz/lsan.supp}

echo "campaign $target: $seconds s x $jobs jobs from $before kept inputs, log in $run/log"
# A finding makes libFuzzer's exit code non-zero; the findings are listed below instead.
"$binary" "${options[@]}" "$run/corpus" > "$run/log" 2>&1 || true

"$binary" -merge=1 "$corpus" "$run/corpus" > "$run/merge.log" 2>&1
after=$(find "$corpus" -type f | wc -l)

last=$(grep -E '^#[0-9]+: cov:' "$run/log" | tail -n 1 || true)
echo "started:  $(grep -E '^#[0-9]+: cov:' "$run/log" | head -n 1 || true)"
echo "finished: ${last:-no progress line; see $run/log}"
echo "executions: $(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")"
echo "kept corpus: $before -> $after inputs ($corpus)"

findings=("$run"/findings/*)
if [[ ! -e ${findings[0]} ]]; then
  echo "findings: none"
  exit 0
fi
echo "findings: ${#findings[@]}"
for f in "${findings[@]}"; do
  echo "== $f ($(stat -c %s "$f") bytes)"
  head -c 256 "$f" | od -A d -t x1 | head -n 8
  # The replay says what went wrong, with the stack.
  "$binary" -artifact_prefix="$run/replay-" "$f" 2>&1 | grep -E '^(SUMMARY|==[0-9]+==ERROR|.*runtime error)' | head -n 3 || true
done
exit 1
