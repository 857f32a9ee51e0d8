#!/usr/bin/env bash
# Dealing to scripts, Tetrahand beside the classic dealer program, in one
# run, each writing the same action section to a file. For each script:
# the wall time (best of RUNS) and the processor time, user and system, of
# that run, of the classic program (one core), of Tetrahand on one thread
# and on every core; the speed-ups are the classic program's wall time over
# Tetrahand's. The first three scripts print most deals (printing-bound),
# the others reject most (condition-bound). Then the rare shape: the time
# to 100 boards, against the classic program's rate of finding them.
# Usage: bench/dealing/run.sh TETRAHAND [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tetrahand=$1
runs=${2:-3}
classic=/usr/games/dealer
[ -x "$classic" ] || { echo "the classic dealer program is not installed (Debian package dealer)"; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is not installed (Debian package time)"; exit 1; }
out=$(mktemp)
times=$(mktemp)
trap 'rm -f "$out" "$out.dl" "$times"' EXIT

best() {  # command... -> "WALL CPU" of the run with the shortest wall time of RUNS, in seconds
    local b="" bc=""
    for _ in $(seq "$runs"); do
        /usr/bin/time -f '%e %U %S' -o "$times" "$@" >"$out" 2>/dev/null || true
        read -r wall user system <"$times"
        if [ -z "$b" ] || awk -v t="$wall" -v b="$b" 'BEGIN {exit !(t < b)}'; then
            b=$wall
            bc=$(awk -v u="$user" -v s="$system" 'BEGIN {printf "%.2f", u + s}')
        fi
    done
    echo "$b $bc"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

cores=$(nproc)
echo "wall s (best of $runs) / processor s of that run; speed = the classic program's wall time over Tetrahand's"
printf '%-9s %8s %8s %13s %13s %13s %7s %7s\n' script tries accepted classic "1 thread" "$cores threads" "1 thr" "$cores thr"
for name in ${BENCH_SCRIPTS:-trivial anything oneline notrump jacoby predeal}; do
    script="$here/$name.dl"
    tries=$(awk '/^generate/ {print $2}' "$script")
    read -r cw cc < <(best "$classic" -s 11 "$script")
    accepted=$(awk '/^Produced/ {print $2}' "$out")
    # printpbn leaves out the classic program's trailer: count the boards.
    [ -n "$accepted" ] || accepted=$(grep -c '^\[Deal ' "$out" || true)
    read -r ow oc < <(best "$tetrahand" deal --script "$script" --actions --seed 11 --threads 1)
    read -r aw ac < <(best "$tetrahand" deal --script "$script" --actions --seed 11 --threads "$cores")
    printf '%-9s %8s %8s %6s/%6s %6s/%6s %6s/%6s %6sx %6sx\n' "$name" "$tries" "$accepted" "$cw" "$cc" "$ow" "$oc" \
        "$aw" "$ac" "$(ratio "$cw" "$ow")" "$(ratio "$cw" "$aw")"
done

# The classic program deals the rare shape by rejection: its rate over a
# fixed number of tries says how long 100 boards would take it.
script="$here/rare.dl"
read -r ours _ < <(best "$tetrahand" deal --script "$script" --seed 11 -n 100)
sample=20000000
sed "s/^generate .*/generate $sample/" "$script" >"$out.dl"
read -r c _ < <(best "$classic" -s 11 "$out.dl")
found=$(awk '/^Produced/ {print $2}' "$out")
echo
echo "rare shape (9-4-0-0 and 12+ points in one hand): Tetrahand 100 boards in $ours s;"
echo "  the classic program found $found in $sample tries in $c s, so about" \
    "$(awk -v c="$c" -v f="$found" 'BEGIN {if (f > 0) printf "%.0f", 100 * c / f; else print "more than " 100 * c}') s for 100"
echo
echo "plain random boards, 100,000 written (Tetrahand as PBN, the classic program its default layout):"
printf 'generate 100000\nproduce 100000\n' >"$out.dl"
read -r c cc < <(best "$classic" -s 11 "$out.dl")
read -r ours oc < <(best "$tetrahand" deal -n 100000 --seed 11)
echo "  classic $c s ($cc s processor), Tetrahand $ours s ($oc s processor), speed $(ratio "$c" "$ours")x"
