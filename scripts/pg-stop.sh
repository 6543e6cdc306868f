#!/usr/bin/env bash
# Stops the cluster started by pg-start.sh and removes its folder. Argument: the path pg-start.sh
# printed (its env file). Does nothing for a path that is not one of its folders.
set -u
env_file="${1:-}"
root="$(dirname "$env_file")"
case "$root" in
/tmp/mc-pg.*) ;;
*) exit 0 ;;
esac
[ -d "$root/data" ] || exit 0
bindir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"
as_server=()
[ "$(id -u)" -eq 0 ] && as_server=(runuser -u postgres --)
"${as_server[@]}" "$bindir/pg_ctl" -D "$root/data" -m immediate -w stop >/dev/null 2>&1
rm -rf "$root"
exit 0
