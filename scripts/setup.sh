#!/usr/bin/env bash
# Installs the Debian packages that are missing: those of scripts/packages.txt (building and
# running the game) and, with --test, those of scripts/packages-test.txt too (tests,
# formatting, the Debian package), with --web those of scripts/packages-web.txt (the browser
# build). Quiet when everything is present.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=scripts/apt.sh
source "$here/apt.sh"
lists=("$here/packages.txt")
for option in "$@"; do
    case "$option" in
        --test) lists+=("$here/packages-test.txt") ;;
        --web) lists+=("$here/packages-web.txt") ;;
        *) echo "usage: scripts/setup.sh [--test] [--web]" >&2; exit 2 ;;
    esac
done
mapfile -t wanted < <(cat "${lists[@]}" | grep -v '^\s*#' | grep -v '^\s*$')
missing=()
for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

apt_quietly "installing ${#missing[@]} missing packages: ${missing[*]}" --update install "${missing[@]}"
