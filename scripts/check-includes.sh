#!/usr/bin/env bash
# Fails when a source folder includes from a folder above it in the layer
# order, when a core file includes a widget header, when core code includes
# a page painter (render/) header, or when a page painter includes a widget
# header. Prints each offending line as file:line: text.
#
# One grep reads every include line of the tree; the rest runs inside this
# shell, so the check costs a fraction of a second however many files there are.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
layers=(util settings calendar layout ledger network editing lists deposit analysis exchange print startup window app cli)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done
# app and cli stand side by side at the top; neither includes the other.
rank[cli]=${rank[app]}

status=0

# Every source folder must be in the layer order, whether or not it includes anything.
while IFS= read -r -d '' file; do
    rel=${file#"$root"/src/}
    from=${rel%%/*}
    if [[ -z ${rank[$from]+x} ]]; then
        echo "$file: folder '$from' is not in the layer order" >&2
        status=1
    fi
done < <(find "$root/src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)

systemRe='^[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>]*)>'
quotedRe='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)"'

# grep prints file:line:text; file names in src/ hold no colon.
while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    text=${rest#*:}
    rel=${file#"$root"/src/}
    from=${rel%%/*}
    [[ -n ${rank[$from]+x} ]] || continue   # reported above
    core=1
    [[ $rel == */gui/* || $from == app ]] && core=0
    # Painters (render/) are Qt Gui: core code other than the command line
    # does not reach them.
    render=0
    [[ $rel == */render/* ]] && render=1
    mayRender=0
    [[ $rel == */gui/* || $render == 1 || $from == app || $from == cli ]] && mayRender=1

    if [[ $text =~ $systemRe ]]; then
        target=${BASH_REMATCH[1]}
        # A project header is included with quotes, never as a system header.
        if [[ -n ${rank[${target%%/*}]+x} && $target == */* ]]; then
            echo "$file:$line: $text  (project headers are included with quotes)" >&2
            status=1
        fi
        continue
    fi
    [[ $text =~ $quotedRe ]] || continue
    target=${BASH_REMATCH[1]}
    # A path relative to the including file is judged where it lands.
    if [[ $target == ../* || $target == ./* || ( $target == */* && -z ${rank[${target%%/*}]+x} ) ]]; then
        dir=${rel%/*}
        if [[ -e "$root/src/$dir/$target" ]]; then
            target=$(realpath -m --relative-to="$root/src" "$root/src/$dir/$target")
        fi
    fi
    to=${target%%/*}
    [[ $target == */* ]] || continue
    if [[ -z ${rank[$to]+x} ]]; then
        [[ $target == ../* ]] && { echo "$file:$line: $text  (outside the source tree)" >&2; status=1; }
        continue
    fi
    if (( rank[$to] > rank[$from] )) || { [[ $to != "$from" ]] && (( rank[$to] == rank[$from] )); }; then
        echo "$file:$line: $text  ($from may not include $to)" >&2
        status=1
    elif (( core )) && [[ $target == */gui/* ]]; then
        if (( render )); then
            echo "$file:$line: $text  (painters may not include widgets)" >&2
        else
            echo "$file:$line: $text  (core code may not include widgets)" >&2
        fi
        status=1
    elif (( ! mayRender )) && [[ $target == */render/* ]]; then
        echo "$file:$line: $text  (core code may not include painters)" >&2
        status=1
    fi
done < <(grep -rn --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include' "$root/src" || true)

if (( status == 0 )); then
    echo "include layers: ok"
fi
exit $status
