#!/usr/bin/env bash
# Every folder may include only its own headers and those of the folders it
# builds on, so that the dependencies point one way:
#   app -> analysis, help, update, output -> deal -> toolkit
# Prints each include that points the wrong way and fails if there is one.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

declare -A allowed=(
    [toolkit]="toolkit"
    [deal]="deal toolkit"
    [analysis]="analysis deal toolkit"
    [help]="help deal toolkit"
    [update]="update deal toolkit"
    [output]="output deal toolkit"
    [app]="app analysis help update output deal toolkit"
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
