#!/usr/bin/env bash
# Stops the CUPS scheduler started by cups-start.sh (only that one, by its process id).
set -u
if [ -f /tmp/cupsd.pid ]; then
  pid="$(cat /tmp/cupsd.pid)"
  if kill -0 "$pid" 2>/dev/null && [ "$(cat /proc/"$pid"/comm 2>/dev/null)" = cupsd ]; then
    kill "$pid"
  fi
  rm -f /tmp/cupsd.pid
fi
exit 0
