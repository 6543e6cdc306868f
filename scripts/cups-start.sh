#!/usr/bin/env bash
# Starts a local CUPS scheduler with the queues the printing tests use, when it is not running:
#   PDFFILE  generic PDF driver writing the job to /tmp/mc-printed.pdf (Qt's PDF, readable text)
#   PDF      cups-pdf, the default printer
# Idempotent and quick when the scheduler already runs. It never fails: when CUPS cannot be
# started it prints a warning and the printing tests skip themselves.
set -u

warn() {
  echo "cups-start: aviso: $*; os testes de impressão serão pulados." >&2
  exit 0
}

running() { LC_ALL=C lpstat -r 2>/dev/null | grep -qx 'scheduler is running'; }

command -v cupsd >/dev/null 2>&1 || warn "cupsd não está instalado"
command -v lpadmin >/dev/null 2>&1 || warn "lpadmin não está instalado"

if ! running; then
  [ "$(id -u)" -eq 0 ] || warn "o agendador CUPS não está rodando e só root pode iniciá-lo"
  mkdir -p /run/cups || warn "não foi possível criar /run/cups"
  if ! grep -qx 'FileDevice Yes' /etc/cups/cups-files.conf 2>/dev/null; then
    echo 'FileDevice Yes' >>/etc/cups/cups-files.conf || warn "não foi possível liberar filas de arquivo"
  fi
  setsid cupsd -f </dev/null >/tmp/cupsd.log 2>&1 &
  echo $! >/tmp/cupsd.pid
  for _ in $(seq 50); do
    running && break
    sleep 0.2
  done
  running || warn "o agendador CUPS não iniciou (veja /tmp/cupsd.log)"
fi

add_queue() { # name uri model
  if ! LC_ALL=C lpstat -v "$1" >/dev/null 2>&1; then
    lpadmin -p "$1" -E -v "$2" -m "$3" 2>/tmp/cups-start-"$1".log ||
      warn "não foi possível criar a fila $1 (veja /tmp/cups-start-$1.log)"
  fi
  cupsenable "$1" 2>/dev/null
  cupsaccept "$1" 2>/dev/null
}

add_queue PDFFILE file:///tmp/mc-printed.pdf lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd
add_queue PDF cups-pdf:/ lsb/usr/cups-pdf/CUPS-PDF_opt.ppd
if ! LC_ALL=C lpstat -d 2>/dev/null | grep -q ': PDF$'; then
  lpadmin -d PDF 2>/dev/null || warn "não foi possível tornar PDF a impressora padrão"
fi
exit 0
