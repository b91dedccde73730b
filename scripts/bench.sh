#!/usr/bin/env bash
# The table of `make bench`: each of the game's figures beside its baseline of the bare stack,
# measured in the same run (bench/README.md says what each one plays). One line a figure:
# figure, game, baseline, ratio (game / baseline), goal. The notes below the table are the
# probe's own remarks (what it saw while measuring).
#
#   scripts/bench.sh
#
# BENCH_BUILD   build folder (default build/release)
# BENCH_CPU     the core the timing runs are pinned to (default 2 where the machine has more than
#               two, else none); a busy machine makes the ratios, not the figures, what counts
# BENCH_ROUNDS  interleaved game / baseline rounds of each figure (default 7; medians are quoted)
# DISPLAY       the window figures need one; without it, Xvfb is started for the run when there
set -uo pipefail
cd "$(dirname "$0")/.."

build=${BENCH_BUILD:-build/release}
probe="$build/mf_bench_probe"
if [ ! -x "$probe" ]; then
    echo "bench: $probe is missing; build the release preset first (make build)" >&2
    exit 1
fi
export MF_BENCH_ROUNDS=${BENCH_ROUNDS:-7}

pin=()
if [ -n "${BENCH_CPU:-}" ]; then
    pin=(taskset -c "$BENCH_CPU")
elif [ "$(nproc)" -gt 2 ] && command -v taskset >/dev/null; then
    pin=(taskset -c 2)
fi

xvfb=
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
    for n in $(seq 71 99); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1200x2000x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb=$!
        export DISPLAY=":$n"
        for _ in $(seq 50); do
            [ -e "/tmp/.X11-unix/X$n" ] && break
            sleep 0.1
        done
        break
    done
fi
stop_xvfb() { [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; }
trap stop_xvfb EXIT

rows=$(mktemp)
errors=$(mktemp)
trap 'stop_xvfb; rm -f "$rows" "$errors"' EXIT
started=$(date +%s)
for mode in frames draw start speed; do
    "${pin[@]}" "$probe" "$mode" >>"$rows" 2>>"$errors" || echo "bench: the probe's $mode failed" >&2
done

{
    printf 'figure\tgame\tbaseline\tratio\tgoal\n'
    cat "$rows"
} | column -t -s $'\t'
echo
grep '^note: ' "$errors"
echo "($MF_BENCH_ROUNDS rounds a figure, pinned: ${pin[*]:-no}, display: ${DISPLAY:-none}; $(($(date +%s) - started)) s)"
