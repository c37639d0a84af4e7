#!/usr/bin/env bash
# The browser tests: builds the web version (scripts/web.sh --build-only) and plays it in
# Debian's chromium, headless, through the DevTools protocol (tests/web). npm brings only the
# protocol's client, puppeteer-core, which downloads no browser of its own.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/web.sh --build-only
command -v chromium >/dev/null || { echo "web-test: chromium is not installed (scripts/deps.sh --test)" >&2; exit 1; }
cd tests/web
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
exec node --test --test-concurrency=2
