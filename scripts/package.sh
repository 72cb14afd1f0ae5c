#!/usr/bin/env bash
# Installs what is missing, builds the release game and makes its Debian package, then checks
# what the package holds: the desktop entry, the AppStream metadata and lintian's verdict.
# Prints the package's path last.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/setup.sh --test
echo "== package: build and make the Debian package"
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
rm -f build/release/boxfall_*.deb
log=build/release/cpack.log
if ! cpack --preset release >"$log" 2>&1; then
    cat "$log" >&2
    echo "package: cpack failed (log: $log)" >&2
    exit 1
fi
deb="$(ls build/release/boxfall_*.deb)"

echo "== package: check $deb"
contents="$(mktemp -d)"
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"
desktop-file-validate "$contents"/usr/share/applications/*.desktop
# The metadata, and that its desktop entry and icons are there as it names them.
appstreamcli validate-tree --no-net --explain "$contents"
# Lintian's remark that it runs as root is left out; its findings are shown.
verdict=0
report="$(lintian --fail-on error "$deb" 2>&1)" || verdict=$?
[ -z "$report" ] || grep -v '^running with root privileges' <<<"$report" || true
if [ "$verdict" -ne 0 ]; then
    echo "package: lintian finds errors in $deb" >&2
    exit 1
fi
echo "package: $deb"
