#!/bin/sh
# The balance report: the shipped game played headless by seeded bots, four seeds at once, as
# CSVs in build/balance/, the pacing goals checked by tools/balance/bands, and the curves of one
# seed drawn as PNGs by tools/balance/plot when python3-matplotlib is there.
#
#   BALANCE_SEEDS     seeds played (default 1 2 3 4)
#   BALANCE_SEED      the seed drawn (default the first); given alone, the one seed played
#   BALANCE_HOURS     game hours of the greedy player (default 40; the naive player plays 3)
#   BALANCE_DAYS      days of the casual player at BALANCE_SESSIONS a day (default 28; at 4 a day,
#                     a week more)
#   BALANCE_SESSIONS  sessions a day of the first casual player (default 8)
#   BALANCE_JOBS      runs at once (default the cores)
#   BALANCE_OUT       where the report goes (default build/balance)
#   MERGEFRONT_DATA   the data folder played (default the shipped data/), as for the game
set -eu
cd "$(dirname "$0")/.."
bin=build/release/mergefront_balance
out=${BALANCE_OUT:-build/balance}
seeds=${BALANCE_SEEDS:-${BALANCE_SEED:-1 2 3 4}}
sessions=${BALANCE_SESSIONS:-8}
hours=${BALANCE_HOURS:-40}
days=${BALANCE_DAYS:-28}
jobs=${BALANCE_JOBS:-$(nproc)}
python=${BALANCE_PYTHON:-/usr/bin/python3}
mkdir -p "$out"
rm -f "$out"/*.csv "$out"/*.png "$out"/*.log

runs=""
for s in $seeds; do
  runs="$runs greedy-$s:--profile,greedy,--hours,$hours"
  runs="$runs casual$sessions-$s:--profile,casual,--days,$days,--sessions-per-day,$sessions"
  runs="$runs casual4-$s:--profile,casual,--days,$((days + 7)),--sessions-per-day,4"
  runs="$runs naive-$s:--profile,naive,--hours,3"
done
start=$(date +%s)
# Each run: NAME:ARGS with commas for spaces; the seed is the name's last part.
echo $runs | tr ' ' '\n' | xargs -P "$jobs" -I{} sh -c '
  name=${1%%:*}; args=$(echo "${1#*:}" | tr , " "); seed=${name##*-}
  '"$bin"' $args --seed "$seed" --out '"$out"'/"$name".csv 2> '"$out"'/"$name".log ||
    { echo "balance: $name failed, see '"$out"'/$name.log" >&2; exit 255; }' _ {}
echo "balance: $(echo $runs | wc -w) runs in $(( $(date +%s) - start )) s, CSVs in $out/"

first=${BALANCE_SEED:-${seeds%% *}}
if "$python" -c 'import matplotlib' 2>/dev/null; then
  "$python" tools/balance/plot "$out/greedy-$first.csv" "$out/casual$sessions-$first.csv" "$out/casual4-$first.csv" \
    "$out/naive-$first.csv" --out-dir "$out"
else
  echo "balance: no python3-matplotlib here, so no PNGs"
fi
"$python" tools/balance/bands --data "${MERGEFRONT_DATA:-data}" "$out"/greedy-*.csv "$out"/casual*-*.csv | tee "$out/bands.txt"
