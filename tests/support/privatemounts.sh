#!/bin/sh
# Runs a test where it may mount small file systems of its own when the user
# is not the superuser: in a user and mount namespace of its own. The
# superuser's ordinary run already covers these cases, and where the system
# offers no user namespaces they cannot run; both report a skip (77).
if [ "$(id -u)" -eq 0 ]; then
    echo "run by the superuser: the ordinary run of the test covers this"
    exit 77
fi
if ! unshare --user --map-root-user --mount true 2>/dev/null; then
    echo "no user namespace can be made here: the full-disk cases cannot run"
    exit 77
fi
exec unshare --user --map-root-user --mount "$@"
