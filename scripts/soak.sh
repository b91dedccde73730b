#!/usr/bin/env bash
# The long runs of the monkey and of the kill test on the sanitizer build (run by make soak).
# The monkey's game hours can be shared out among a few seeded monkeys playing side by side, each
# in its own process and save folder; the kill test runs beside them. Every run's output stays in
# build/asan-ubsan/soak/; the summary lines and the wall time are printed at the end.
#
#   scripts/soak.sh
#
# SOAK_HOURS   game hours of monkey play in all (default 10)
# SOAK_SPLIT   monkeys sharing them (default 1: one session plays them all)
# SOAK_KILLS   kills of the binary (default 300)
# SOAK_BUILD   build folder (default build/asan-ubsan)
set -uo pipefail
cd "$(dirname "$0")/.."

build=${SOAK_BUILD:-build/asan-ubsan}
hours=${SOAK_HOURS:-10}
split=${SOAK_SPLIT:-1}
kills=${SOAK_KILLS:-300}
tests="$build/mergefront_tests"
out="$build/soak"

if [ ! -x "$tests" ]; then
  echo "soak: no $tests: build it first (make soak does)" >&2
  exit 2
fi
if ! [[ "$split" =~ ^[1-9][0-9]*$ ]]; then
  echo "soak: SOAK_SPLIT must be a whole number from 1 up, not '$split'" >&2
  exit 2
fi
each=$(awk -v h="$hours" -v n="$split" 'BEGIN { if (h + 0 <= 0) exit 1; printf "%.6g", h / n }') || {
  echo "soak: SOAK_HOURS must be a number of hours above 0, not '$hours'" >&2
  exit 2
}
mkdir -p "$out"

export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

start=$(date +%s)
pids=()
names=()
for i in $(seq 1 "$split"); do
  MF_SOAK_HOURS=$each MF_SOAK_SEED=$((20261225 + 1000 * i)) \
    "$tests" --gtest_filter='MonkeyTest.*' >"$out/monkey-$i.log" 2>&1 &
  pids+=($!)
  names+=("monkey $i ($each game hours)")
done
MF_SOAK_KILLS=$kills "$tests" --gtest_filter='KillTest.*' >"$out/kill.log" 2>&1 &
pids+=($!)
names+=("kill test ($kills kills)")

failed=0
for k in "${!pids[@]}"; do
  if wait "${pids[$k]}"; then
    echo "soak: ${names[$k]}: passed"
  else
    echo "soak: ${names[$k]}: FAILED (see $out)"
    failed=1
  fi
done
grep -h -E '^(monkey|kills):' "$out"/*.log || true
grep -h -E -A12 ': Failure$|ERROR: (Address|Leak)Sanitizer|runtime error:' "$out"/*.log | head -80 || true
echo "soak: $(($(date +%s) - start)) s of real time"
exit "$failed"
