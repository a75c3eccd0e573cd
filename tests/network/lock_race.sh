#!/usr/bin/env bash
# Several processes take and release the input lock of one shared folder in
# turn through the command line. While a process holds a tag it makes a marker
# folder (mkdir fails when one is there: another holder) and checks that the
# lock file carries exactly one entry for the tag, its own. At the end no
# entry is left and every round was counted once.
# usage: lock_race.sh CLI WORKERS ROUNDS
set -u
cli=$1
workers=${2:-4}
rounds=${3:-50}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
lockfile="$dir/Wratxcnv.dll"

worker() {
    local name=$1 r tag out count mine line
    for ((r = 1; r <= rounds; r++)); do
        # Half the rounds on each tag: the two tags never block each other.
        if (( (r + ${name#PC}) % 2 )); then tag=GENKIN; else tag=YOKIN; fi
        if ! out=$("$cli" lock --root "$dir" --computer "$name" take "$tag" --wait 300 2>&1); then
            echo "$name round $r: take failed: $out" >>"$dir/violations"
            continue
        fi
        if ! mkdir "$dir/holder.$tag" 2>/dev/null; then
            echo "$name round $r: two holders of $tag" >>"$dir/violations"
        else
            # Read with builtins only: the check stays short while others wait.
            count=0 mine=0
            while IFS= read -r line; do
                line=${line%$'\r'}
                [[ $line == *"%&$tag" ]] && ((count++))
                [[ $line == "$name%&$tag" ]] && ((mine++))
            done <"$lockfile"
            if [[ $count != 1 || $mine != 1 ]]; then
                echo "$name round $r: $count entries of $tag, $mine own" >>"$dir/violations"
            fi
            echo "$name $r $tag" >>"$dir/rounds"
            rmdir "$dir/holder.$tag"
        fi
        if ! out=$("$cli" lock --root "$dir" --computer "$name" release "$tag" 2>&1); then
            echo "$name round $r: release failed: $out" >>"$dir/violations"
        fi
    done
}

start=$(date +%s.%N)
pids=()
for ((w = 1; w <= workers; w++)); do
    worker "PC$w" &
    pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done
end=$(date +%s.%N)

status=0
if [[ -s $dir/violations ]]; then
    echo "violations:"; head -20 "$dir/violations"; status=1
fi
done_rounds=$(sort -u "$dir/rounds" 2>/dev/null | wc -l)
all_rounds=$(wc -l <"$dir/rounds" 2>/dev/null || echo 0)
if [[ $done_rounds != $((workers * rounds)) || $all_rounds != $((workers * rounds)) ]]; then
    echo "rounds: $all_rounds counted, $done_rounds distinct, $((workers * rounds)) expected"; status=1
fi
if [[ -e $lockfile ]] && tr -d '\r' <"$lockfile" | grep -q .; then
    echo "entries left: $(tr '\r\n' '  ' <"$lockfile")"; status=1
fi
echo "$workers processes x $rounds rounds: $all_rounds holds in $(echo "$end - $start" | bc) s"
exit $status
