#!/usr/bin/env bash
# Fails when a tracked C++ file differs from the committed .clang-format, listing the files.
set -euo pipefail
cd "$(dirname "$0")/.."
unformatted=()
while IFS= read -r -d '' f; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done < <(git ls-files -z '*.cpp' '*.h')
if ((${#unformatted[@]})); then
  echo "Arquivos fora do formato (clang-format -i para corrigir):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
