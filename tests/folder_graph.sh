#!/usr/bin/env bash
# Every folder may include only its own headers and those of the folders it
# builds on, so that the dependencies point one way:
#   app      the application that wires everything
#   cli, ui  the command line; the windows beside the main one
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
    [ui]="ui output simulation solver deal script formats core toolkit"
    [app]="app cli ui help update output simulation solver deal script formats core toolkit"
    [bench]="bench app cli ui help update output simulation solver deal script formats core toolkit"
)

declare -A home
for folder in "${!allowed[@]}"; do
    for header in "$root/$folder"/*.h; do
        [ -e "$header" ] && home[$(basename "$header")]=$folder
    done
done

bad=0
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
