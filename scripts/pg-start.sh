#!/usr/bin/env bash
# Starts a throwaway PostgreSQL cluster for the tests: initdb in a new temporary folder (as the
# postgres user when run as root), listening on 127.0.0.1 only, with a role "movcontabil" that logs
# in with a random password kept in a private password file, and an ODBC data source for it in a
# private ODBC configuration. Prints the path of a file of shell assignments to source:
#   MC_TEST_PG_URI    postgresql://movcontabil@127.0.0.1:PORT/movcontabil (no password in it)
#   MC_TEST_ODBC_DSN  odbc:movcontabil_teste
#   PGPASSFILE, ODBCINI, ODBCSYSINI
# Stop it with pg-stop.sh and that same path. Fails (status 1) when the cluster cannot start.
set -euo pipefail

root=""
fail() {
  echo "pg-start: $*" >&2
  # A half-started cluster is stopped; its folder stays for the logs.
  if [ -n "$root" ] && [ -f "$root/data/postmaster.pid" ]; then
    "${as_server[@]}" "$bindir/pg_ctl" -D "$root/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  exit 1
}
as_server=()

bindir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"
[ -x "$bindir/initdb" ] || fail "o servidor PostgreSQL não está instalado (pacote postgresql)"
odbcdriver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so
[ -f "$odbcdriver" ] || odbcdriver="$(find /usr/lib -name psqlodbcw.so 2>/dev/null | head -1)"
[ -n "$odbcdriver" ] || fail "o driver ODBC do PostgreSQL não está instalado (pacote odbc-postgresql)"

root="$(mktemp -d /tmp/mc-pg.XXXXXX)"
chmod 755 "$root"
data="$root/data"
mkdir -p "$data" "$root/socket" "$root/log"

if [ "$(id -u)" -eq 0 ]; then
  chown postgres:postgres "$data" "$root/socket" "$root/log"
  as_server=(runuser -u postgres --)
fi

port=""
for candidate in $(seq $((55000 + $$ % 900)) 56000); do
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
    port="$candidate"
    break
  fi
done
[ -n "$port" ] || fail "nenhuma porta livre entre 55000 e 56000"

password="$(head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n')"
"${as_server[@]}" "$bindir/initdb" -D "$data" -U postgres -E UTF8 --locale=C.UTF-8 \
  --auth-local=trust --auth-host=scram-sha-256 >"$root/log/initdb.log" 2>&1 ||
  fail "initdb falhou (veja $root/log/initdb.log)"
"${as_server[@]}" "$bindir/pg_ctl" -D "$data" -l "$root/log/server.log" -w -t 60 \
  -o "-p $port -k $root/socket -c listen_addresses=127.0.0.1 -c fsync=off -c full_page_writes=off" start \
  >/dev/null || fail "o servidor não iniciou (veja $root/log/server.log)"

"${as_server[@]}" "$bindir/psql" -q -v ON_ERROR_STOP=1 -h "$root/socket" -p "$port" -U postgres -d postgres \
  -v pw="$password" >/dev/null <<'SQL' || fail "não foi possível criar o papel de teste"
CREATE ROLE movcontabil LOGIN CREATEDB PASSWORD :'pw';
CREATE DATABASE movcontabil OWNER movcontabil;
SQL

umask 077
printf '127.0.0.1:%s:*:movcontabil:%s\n' "$port" "$password" >"$root/pgpass"
cat >"$root/odbcinst.ini" <<INI
[PostgreSQL Unicode]
Description=PostgreSQL ODBC driver (Unicode)
Driver=$odbcdriver
INI
cat >"$root/odbc.ini" <<INI
[movcontabil_teste]
Driver=PostgreSQL Unicode
Servername=127.0.0.1
Port=$port
Database=movcontabil
Username=movcontabil
INI
cat >"$root/env" <<ENV
export MC_PG_ROOT='$root'
export MC_TEST_PG_URI='postgresql://movcontabil@127.0.0.1:$port/movcontabil'
export MC_TEST_ODBC_DSN='odbc:movcontabil_teste'
export PGPASSFILE='$root/pgpass'
export ODBCINI='$root/odbc.ini'
export ODBCSYSINI='$root'
ENV
echo "$root/env"
