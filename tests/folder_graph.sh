#!/usr/bin/env bash
# Every folder may include only its own headers and those of the folders it
# builds on, so that the dependencies point one way:
#   app      the application that wires everything
#   cli      the command line
#   ui/*     the windows beside the main one, a folder each (ui/CMakeLists.txt)
#   help, update
#   output   a board as pictures, pages and text
#   simulation  deals to a script solved for one question
#   solver   the double-dummy solver process and its client
#   deal     the main window's rules
#   script   the language of dealing scripts
#   toolkit  everything that waits for a person
#   formats  PBN, LIN and the other files of deals
#   core     the bridge vocabulary
# Prints each include that points the wrong way and fails if there is one.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

declare -A allowed=(
    [core]="core"
    [formats]="formats core"
    [toolkit]="toolkit"
    [deal]="deal formats core"
    [script]="script core"
    [solver]="solver formats core"
    [output]="output formats core"
    [simulation]="simulation script solver formats core"
    [help]="help toolkit"
    [update]="update toolkit"
    [cli]="cli output simulation solver script formats core"
)
# The windows build on everything below them; among themselves only the Hand
# Record's folder uses the windows it opens, and every one uses ui/common.
below="output simulation solver deal script formats core toolkit"
allowed[ui/common]="ui/common $below"
for window in typedeal play bidding analysis conditions; do
    allowed[ui/$window]="ui/$window ui/common $below"
done
allowed[ui/handrecord]="ui/handrecord ui/analysis ui/play ui/typedeal ui/common $below"
ui="ui/handrecord ui/conditions ui/analysis ui/bidding ui/play ui/typedeal ui/common"
allowed[app]="app cli $ui help update $below"
allowed[bench]="bench ${allowed[app]}"

declare -A home
for folder in "${!allowed[@]}"; do
    for header in "$root/$folder"/*.h; do
        [ -e "$header" ] && home[$(basename "$header")]=$folder
    done
done

bad=0
# A window's folder without an entry here would go unchecked, its headers
# with no home.
while read -r dir; do
    folder=${dir#"$root"/}
    if [ -z "${allowed[$folder]+set}" ]; then
        echo "$folder/ has no entry in tests/folder_graph.sh"
        bad=1
    fi
done < <(find "$root/ui" \( -name '*.h' -o -name '*.cpp' \) -printf '%h\n' | sort -u)

for folder in "${!allowed[@]}"; do
    for source in "$root/$folder"/*.h "$root/$folder"/*.cpp; do
        [ -e "$source" ] || continue
        while read -r header; do
            owner=${home[$header]:-}
            [ -n "$owner" ] || continue   # Qt, the system, generated build information
            if [[ " ${allowed[$folder]} " != *" $owner "* ]]; then
                echo "${source#"$root"/} includes $header from $owner/"
                bad=1
            fi
        done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$source")
    done
done
exit $bad
