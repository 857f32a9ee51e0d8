#!/usr/bin/env bash
# Dealing to scripts, Tetrahand beside the classic dealer program, in one
# run: each script's tries per second (its generate count over the time
# taken, wall clock, best of RUNS), Tetrahand on one thread and on every
# core, both printing the same action section. Then the rare shape: the time
# to 100 boards, against the classic program's rate of finding them.
# Usage: bench/dealing/run.sh TETRAHAND [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tetrahand=$1
runs=${2:-3}
classic=/usr/games/dealer
[ -x "$classic" ] || { echo "the classic dealer program is not installed (Debian package dealer)"; exit 1; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT

best() {  # command... -> the shortest wall time of RUNS, in seconds
    local t b=""
    for _ in $(seq "$runs"); do
        local start end
        start=$(date +%s.%N)
        "$@" >"$out" 2>/dev/null || true
        end=$(date +%s.%N)
        t=$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.3f", b - a}')
        b=$(awk -v t="$t" -v b="$b" 'BEGIN {print (b == "" || t < b) ? t : b}')
    done
    echo "$b"
}
rate() { awk -v n="$1" -v t="$2" 'BEGIN {printf "%.0f", n / t}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

cores=$(nproc)
printf '%-10s %10s %12s %12s %12s %8s %8s\n' script tries "classic/s" "1 thread/s" "$cores threads/s" "1 thr" "$cores thr"
for name in trivial notrump jacoby predeal; do
    script="$here/$name.dl"
    tries=$(awk '/^generate/ {print $2}' "$script")
    c=$(best "$classic" -s 11 "$script")
    one=$(best "$tetrahand" deal --script "$script" --actions --seed 11 --threads 1)
    all=$(best "$tetrahand" deal --script "$script" --actions --seed 11 --threads "$cores")
    printf '%-10s %10s %12s %12s %12s %7sx %7sx\n' "$name" "$tries" "$(rate "$tries" "$c")" "$(rate "$tries" "$one")" \
        "$(rate "$tries" "$all")" "$(ratio "$c" "$one")" "$(ratio "$c" "$all")"
done

# The classic program deals the rare shape by rejection: its rate over a
# fixed number of tries says how long 100 boards would take it.
script="$here/rare.dl"
ours=$(best "$tetrahand" deal --script "$script" --seed 11 -n 100)
sample=20000000
sed "s/^generate .*/generate $sample/" "$script" >"$out.dl"
c=$(best "$classic" -s 11 "$out.dl")
found=$("$classic" -s 11 "$out.dl" 2>/dev/null | awk '/^Produced/ {print $2}')
rm -f "$out.dl"
echo
echo "rare shape (9-4-0-0 and 12+ points in one hand): Tetrahand 100 boards in $ours s;"
echo "  the classic program found $found in $sample tries in $c s, so about" \
    "$(awk -v c="$c" -v f="$found" 'BEGIN {if (f > 0) printf "%.0f", 100 * c / f; else print "more than " 100 * c}') s for 100"
echo
echo "plain random boards, 100,000 written (Tetrahand as PBN, the classic program its default layout):"
c=$(best sh -c "printf 'generate 100000\nproduce 100000\n' | $classic -s 11")
ours=$(best "$tetrahand" deal -n 100000 --seed 11)
echo "  classic $c s, Tetrahand $ours s, ratio $(ratio "$c" "$ours")x"
