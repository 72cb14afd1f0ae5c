#!/usr/bin/env bash
# Installs the end-to-end tests' npm packages (playwright-core, as pinned in
# tests/web/package-lock.json) when they are missing or differ from the lock file. The tests
# use the chromium that Debian installs; nothing downloads a browser.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../tests/web"
if ! command -v npm >/dev/null 2>&1; then
    echo "web_test_setup: npm not found; install Node.js 20 or later with npm" >&2
    exit 1
fi
locked() { node -p "require('./package-lock.json').packages['node_modules/$1'].version"; }
installed() { node -p "require('./node_modules/$1/package.json').version" 2>/dev/null || true; }
if [ "$(installed playwright-core)" != "$(locked playwright-core)" ]; then
    echo "web_test_setup: installing the locked npm packages"
    PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi
