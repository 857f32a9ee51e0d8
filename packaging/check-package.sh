#!/usr/bin/env bash
# Builds the .deb from a build folder, unpacks it into a throw-away root and
# checks that the program, the launcher entry and the icon are where the
# launcher entry says they are.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -D CPACK_PACKAGING_INSTALL_PREFIX=/usr >cpack.log 2>&1) \
    || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/tetrahand_*.deb)
echo "built $(basename "$deb")"
dpkg-deb --field "$deb" Depends | grep -q 'libqt6widgets6' || { echo "Depends lacks the Qt libraries"; exit 1; }

root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop=$(ls "$root"/usr/share/applications/*.desktop)
exec_name=$(awk -F= '/^Exec=/ {split($2, a, " "); print a[1]}' "$desktop")
icon_name=$(awk -F= '/^Icon=/ {print $2}' "$desktop")
fail=0
[ -x "$root/usr/bin/$exec_name" ] || { echo "no program usr/bin/$exec_name"; fail=1; }
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon_name.svg" ] || { echo "no icon $icon_name.svg"; fail=1; }
[ -x "$root/usr/lib/tetrahand/tetrahand-solver" ] || { echo "no solver process usr/lib/tetrahand/tetrahand-solver"; fail=1; }
dpkg-deb --field "$deb" Depends | grep -q 'libdds0' || { echo "Depends lacks the solver library"; fail=1; }
[ -f "$root/usr/share/metainfo/$icon_name.metainfo.xml" ] || { echo "no metainfo for $icon_name"; fail=1; }
[ -f "$root/usr/share/mime/packages/$icon_name.xml" ] || { echo "no MIME type for .pbn files"; fail=1; }
grep -q '^MimeType=text/x-pbn;' "$desktop" || { echo "the launcher entry does not open .pbn files"; fail=1; }
[ -f "$root/usr/share/man/man1/tetrahand.1.gz" ] || { echo "no manual page"; fail=1; }
[ "$(basename "$desktop" .desktop)" = "$icon_name" ] || { echo "launcher entry and icon names differ"; fail=1; }
[ $fail -eq 0 ] && echo "program, solver, launcher entry, icon, metainfo, MIME type and manual page in place"
exit $fail
