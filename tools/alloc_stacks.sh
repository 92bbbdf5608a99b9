#!/usr/bin/env bash
# Names the allocation stacks that `BENCH_ALLOC_TRACE=1 build/bin/bench_battle`
# prints on stderr (binary+offset lines) with addr2line:
#
#   BENCH_ALLOC_TRACE=1 build/bin/bench_battle --level 11 2>&1 >/dev/null | tools/alloc_stacks.sh
set -euo pipefail
while IFS= read -r line; do
  if [[ $line =~ ^([^\(]+)\(([^\)]*)\+(0x[0-9a-f]+)\) ]]; then
    bin="${BASH_REMATCH[1]}" off="${BASH_REMATCH[3]}"
    if [[ -z ${BASH_REMATCH[2]} ]]; then
      name="$(addr2line -f -C -i -e "$bin" "$off" 2>/dev/null | sed -n 1p)"
      echo "    ${name:-?} ($(basename "$bin")+$off)"
    else
      echo "    ${BASH_REMATCH[2]} ($(basename "$bin"))"
    fi
  else
    echo "$line"
  fi
done
