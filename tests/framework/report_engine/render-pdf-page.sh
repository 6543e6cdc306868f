#!/usr/bin/env bash
# Renders one page of a PDF to a PNG at 80 dpi to look at: render-pdf-page.sh file.pdf [page] [out]
set -euo pipefail
pdf="$1"
page="${2:-1}"
out="${3:-${pdf%.pdf}-p$page}"
pdftoppm -png -r 80 -f "$page" -l "$page" -singlefile "$pdf" "$out"
echo "$out.png"
