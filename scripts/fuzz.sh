#!/bin/sh
# Builds the libFuzzer targets with clang and runs each for a while on its committed seeds.
# Usage: fuzz.sh BUILD_FOLDER SECONDS JOBS. Without clang there is nothing to do.
set -e
BUILD=${1:-build-fuzz}
SECONDS_EACH=${2:-30}
JOBS=${3:-2}
if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: clang++ not found, skipping"
    exit 0
fi
cd "$(dirname "$0")/.."
[ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DORVALIS_FUZZ=ON
cmake --build "$BUILD" -j "$JOBS" --target fuzz_settings fuzz_cmdparser fuzz_shellrequest \
    fuzz_compilermessages
for target in settings cmdparser shellrequest compilermessages; do
    # New inputs go to a scratch corpus; the committed seeds stay as they are.
    work="$BUILD/fuzz/corpus-$target"
    mkdir -p "$work"
    echo "fuzz: $target for ${SECONDS_EACH}s"
    "$BUILD/fuzz/fuzz_$target" -max_total_time="$SECONDS_EACH" -max_len=4096 -timeout=10 \
        -rss_limit_mb=2048 -artifact_prefix="$BUILD/fuzz/$target-" "$work" "fuzz/corpus/$target"
done
