#!/usr/bin/env bash
# The browser build's size: each file of the page, raw and gzip -9 (as a server would send
# it compressed), and the total. Build first: scripts/build_web.sh.
set -euo pipefail
page="${1:-$(dirname "${BASH_SOURCE[0]}")/../../build/web/page}"
if [ ! -f "$page/boxfall.wasm" ]; then
    echo "size: no build in $page; run scripts/build_web.sh first" >&2
    exit 1
fi
printf '%-28s %10s %10s\n' file raw gzip
total_raw=0
total_gzip=0
while IFS= read -r file; do
    raw=$(stat -c %s "$page/$file")
    packed=$(gzip -9 -c "$page/$file" | wc -c)
    total_raw=$((total_raw + raw))
    total_gzip=$((total_gzip + packed))
    printf '%-28s %10d %10d\n' "$file" "$raw" "$packed"
done < <(cd "$page" && find . -type f -printf '%P\n' | sort)
printf '%-28s %10d %10d\n' total "$total_raw" "$total_gzip"
