#!/usr/bin/env bash
# The browser test: builds build/web/ (scripts/web.sh), installs Debian's Chromium and, from the
# npm registry, puppeteer-core (which drives that Chromium and downloads no browser of its own),
# then plays the page in headless Chromium as a phone and a tablet would (tests/web/).
#   scripts/web_test.sh                    # what CI runs
#   scripts/web_test.sh --test-name-pattern=offline   # arguments go to node --test
# SCREENSHOTS=DIR keeps the phone and tablet screenshots there (the README's come from here).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/web.sh" --no-serve

if ! command -v chromium > /dev/null && [ -z "${CHROMIUM:-}" ]; then
  echo "== Installing Debian's chromium for the browser test"
  if [ "$(id -u)" -ne 0 ]; then
    echo "The browser test needs Debian's chromium: sudo apt-get install chromium" >&2
    exit 1
  fi
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends chromium
fi
(cd "$root/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
cd "$root/tests/web"
exec node --test --test-concurrency=1 "$@" browser_test.mjs
