#!/bin/bash
# Prints which folder of src/ includes which: a row per including folder, a column per included
# folder, each cell the number of #include lines (own folder included). Folders run bottom to top
# in the order the build enforces (cmake/CheckLayers.cmake); a cell right of the diagonal is an
# include of a folder above, marked with `!`. Run from anywhere: tools/folder-includes.sh [ROOT].
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

order=(platform state ads presentation board defence economy shop tutorial scene app)

find src -name '*.h' -o -name '*.cpp' | sort | xargs grep -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' |
  awk -v order="${order[*]}" '
    BEGIN { n = split(order, name, " "); for (i = 1; i <= n; i++) rank[name[i]] = i }
    {
      split($0, where, "/"); from = where[2]
      match($0, /"[a-z_]+\//); to = substr($0, RSTART + 1, RLENGTH - 2)
      if (!(from in rank) || !(to in rank)) next
      count[rank[from], rank[to]]++
      seen[rank[from]] = 1; seen[rank[to]] = 1
    }
    END {
      printf "%-13s", "includes ->"
      for (j = 1; j <= n; j++) if (seen[j]) printf " %12s", name[j]
      printf "\n"
      for (i = 1; i <= n; i++) {
        if (!seen[i]) continue
        printf "%-13s", name[i]
        for (j = 1; j <= n; j++) {
          if (!seen[j]) continue
          c = count[i, j] + 0
          if (c == 0) cell = "."
          else cell = c (j > i ? "!" : " ")
          printf " %12s", cell
        }
        printf "\n"
      }
      # Directions between two different game folders (the engine left out): used, and upward.
      games = 0; used = 0; up = 0; upLines = 0
      for (i = 2; i <= n; i++) if (seen[i]) games++
      for (i = 2; i <= n; i++) for (j = 2; j <= n; j++) {
        if (i == j || !seen[i] || !seen[j] || !count[i, j]) continue
        used++
        if (j > i) { up++; upLines += count[i, j] }
      }
      printf "\n%d game folders: %d of the %d directions between two of them are used; %d upward (%d includes, marked !)\n",
             games, used, games * (games - 1), up, upLines
    }'
