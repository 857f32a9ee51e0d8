#!/usr/bin/env bash
# A job split into four parts that GNU parallel runs side by side, as a
# cluster would, gives the whole job's output: the simulation's reports
# merged, and the boards dealt written one part after another.
# Usage: parts_in_parallel.sh TETRAHAND  (the environment's TETRAHAND_PROGRAM, when set, instead)
set -euo pipefail
program=${TETRAHAND_PROGRAM:-$1}
if ! command -v parallel >/dev/null; then
    echo "GNU parallel is missing; scripts/setup --all installs it." >&2
    exit 1
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat >"$dir/notrump.dl" <<'SCRIPT'
condition hcp(north) >= 15 && hcp(north) <= 17 && shape(north, any 4333 + any 4432) && spades(south) >= 5
SCRIPT

job=(simulate --script "$dir/notrump.dl" --contract 4SN,3NN -n 60 --seed 11 --json)
"$program" "${job[@]}" >"$dir/whole.json"
parallel --will-cite --halt now,fail=1 "$program" "${job[@]}" --shard {}/4 '>' "$dir/part{}.json" ::: 1 2 3 4
"$program" merge-results "$dir"/part{1,2,3,4}.json >"$dir/merged.json"
cmp "$dir/whole.json" "$dir/merged.json"

deal=(deal --script "$dir/notrump.dl" -n 30 --seed 11)
"$program" "${deal[@]}" >"$dir/whole.pbn"
# --keep-order writes the parts' output in the order of the parts.
parallel --will-cite --keep-order --halt now,fail=1 "$program" "${deal[@]}" --shard {}/4 ::: 1 2 3 4 >"$dir/parts.pbn"
cmp "$dir/whole.pbn" "$dir/parts.pbn"
echo "four parts run by GNU parallel give the whole"
