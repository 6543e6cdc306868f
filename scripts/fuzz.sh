#!/usr/bin/env bash
# Runs a fuzz target of fuzz/ open-ended, under AddressSanitizer and UndefinedBehaviorSanitizer,
# for as many seconds as asked (0: until stopped), from its committed corpus. The corpus it grows
# and the inputs that break a property stay outside the tree, under $MC_FUZZ_DIR (by default
# ~/.cache/movcontabil-fuzz/TARGET and TARGET-crashes). Further arguments go to libFuzzer.
#   scripts/fuzz.sh TARGET [SECONDS] [libFuzzer options...]
#   scripts/fuzz.sh all SECONDS          every target in turn, SECONDS each
#   scripts/fuzz.sh list
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
targets=()
for file in fuzz/fuzz_*.cpp; do
  targets+=("$(basename "$file" .cpp)")
done
usage() {
  echo "Uso: $0 ALVO [SEGUNDOS] [opções do libFuzzer] | $0 all SEGUNDOS | $0 list" >&2
  echo "Alvos: ${targets[*]}" >&2
  exit 2
}
[ $# -ge 1 ] || usage
if [ "$1" = list ]; then
  printf '%s\n' "${targets[@]}"
  exit 0
fi
target="$1"
seconds="${2:-0}"
shift $(($# >= 2 ? 2 : 1))
[[ "$seconds" =~ ^[0-9]+$ ]] || usage
if [ "$target" = all ]; then
  for t in "${targets[@]}"; do
    "$0" "$t" "$seconds" "$@"
  done
  exit 0
fi
[[ " ${targets[*]} " == *" $target "* ]] || usage

./scripts/install-deps.sh
cmake --preset sanitizers >/dev/null
cmake --build build-sanitizers -j"$(nproc)" --target "$target"

base="${MC_FUZZ_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/movcontabil-fuzz}"
mkdir -p "$base/$target" "$base/$target-crashes"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:abort_on_error=1}"
export QT_QPA_PLATFORM=offscreen
echo "== $target: ${seconds}s, corpus $base/$target" >&2
exec "build-sanitizers/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$base/$target-crashes/" "$@" "$base/$target" "fuzz/corpus/$target"
