#!/bin/sh
# Runs the benchmarks under a private X server: the whole-process figures, then the in-process
# ones, each against the baseline in the same run. Usage: bench/run.sh BUILD_DIR [ROUNDS]
set -e
BUILD=$(cd "${1:-build}" && pwd)
ROUNDS=${2:-7}
BIN="$BUILD/bin"
OUT="$BUILD/bench"
for p in orvalis orvalis-bench-baseline orvalis-bench-client orvalis-bench-core orvalis-bench-x; do
    [ -x "$BIN/$p" ] || { echo "bench: $BIN/$p is missing (configure again after make deps)" >&2; exit 1; }
done
rm -rf "$OUT/home" "$OUT/work" "$OUT/run"
mkdir -p "$OUT/home/config" "$OUT/home/data" "$OUT/work" "$OUT/run"
chmod 700 "$OUT/run"
# The programs under test never see the real user's files.
export HOME="$OUT/home" XDG_CONFIG_HOME="$OUT/home/config" XDG_DATA_HOME="$OUT/home/data"
export XDG_RUNTIME_DIR="$OUT/run" TMPDIR="$OUT/run" QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY SESSION_MANAGER

# A display number that nobody else uses.
n=$(( ($$ % 40) + 50 ))
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$OUT/xvfb.log" 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null || true' EXIT INT TERM
export DISPLAY=":$n"
for i in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done

CSV="$OUT/results.csv"
echo "figure,orvalis,baseline,ratio,unit" >"$CSV"
echo "Orvalis against a bare Qt + QScintilla window: median (range) of $ROUNDS rounds"
printf '%-22s %12s %15s %12s %15s %8s  %s\n' figure orvalis "(range)" baseline "(range)" ratio unit
# BENCH_ONLY=x or BENCH_ONLY=core runs one of the two drivers.
[ "${BENCH_ONLY:-x}" = x ] && "$BIN/orvalis-bench-x" "$BIN/orvalis" "$BIN/orvalis-bench-baseline" "$BIN/orvalis-bench-client" \
    "$OUT/work" "$CSV" "$ROUNDS"
[ "${BENCH_ONLY:-core}" = core ] && "$BIN/orvalis-bench-core" "$OUT/work" "$CSV" "$ROUNDS"
echo "Results: $CSV"
