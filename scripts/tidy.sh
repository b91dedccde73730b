#!/usr/bin/env bash
# clang-tidy over the project's C++ sources, with the checks of .clang-tidy and the compile
# database of a build. Files run in parallel; each finding is printed once, however many
# sources include the header it is in, and the full output of every file stays in the
# build's tidy/ folder.
#
#   scripts/tidy.sh [FILE...]     no files: every tracked .cpp under src/, tools/ and tests/
#
# TIDY_BUILD    build folder whose compile_commands.json is used (default build/release)
# TIDY_JOBS     clang-tidy processes at once (default: one per core)
# TIDY_PENDING  folders (space-separated) whose findings are listed but do not fail the run:
#               folders whose owners still have findings to fix; empty means every finding fails
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TIDY_BUILD:-build/release}
jobs=${TIDY_JOBS:-$(nproc)}
read -r -a pending <<< "${TIDY_PENDING:-}"
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)

if [ -z "$tidy" ]; then
  echo "tidy: clang-tidy is not installed (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: no $build/compile_commands.json: configure that build first (make build)" >&2
  exit 2
fi

if [ $# -gt 0 ]; then
  files=("$@")
else
  if ! list=$(git ls-files -- 'src/*.cpp' 'tools/*.cpp' 'tests/*.cpp' 2>/dev/null); then
    list=$(find src tools tests -name '*.cpp' | sort)
  fi
  mapfile -t files <<< "$list"
fi

logs="$build/tidy"
rm -rf "$logs"
mkdir -p "$logs"
start=$(date +%s)
# One log per source; clang-tidy's own exit code is ignored, its findings are read below.
printf '%s\0' "${files[@]}" |
  xargs -0 -P "$jobs" -I{} sh -c '"$1" -p "$2" --quiet "$3" > "$4/$(echo "$3" | tr / _).log" 2>&1 || true' \
    sh "$tidy" "$build" {} "$logs"

root="$PWD/"
findings=$(cat "$logs"/*.log |
  grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error): ' |
  sed "s|^$root||" | sort -u | sort -t: -k1,1 -k2,2n -k3,3n || true)

failing=0
listed=0
while IFS= read -r line; do
  [ -n "$line" ] || continue
  file=${line%%:*}
  tag="tidy"
  for folder in "${pending[@]}"; do
    case "$file" in "${folder%/}"/*) tag="tidy (pending)" ;; esac
  done
  echo "$tag: $line"
  listed=$((listed + 1))
  [ "$tag" = "tidy" ] && failing=$((failing + 1))
done <<< "$findings"

echo "tidy: ${#files[@]} files in $(( $(date +%s) - start )) s, $listed findings, $failing failing" \
     "(details in $logs/)"
[ "$failing" -eq 0 ]
