#!/usr/bin/env bash
# The browser build's check: builds it (scripts/web-build.sh, the libraries
# from the cache after the first run), then plays it in headless Chromium
# with a phone's screen and touches (tests/web/phone_test.js). Where
# Chromium or the test's Node package cannot be had or Chromium cannot
# start, it says why and ends with status 0: the build itself must pass.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${WEB_BUILD_DIR:-build-web}
WEB_BUILD_DIR=$build_dir ./scripts/web-build.sh

skipped() {
  echo "web-test: phone test SKIPPED: $1"
  exit 0
}

source scripts/lib/packages.sh
if ! command -v chromium >/dev/null; then
  apt_install chromium || skipped "Chromium is not installed and apt-get could not install it"
fi
command -v npm >/dev/null || skipped "no npm to install playwright-core with (apt-get install npm)"
if [ ! -f tests/web/node_modules/playwright-core/package.json ]; then
  npm ci --prefix tests/web --no-audit --no-fund --silent || skipped "npm could not install playwright-core"
fi

status=0
node tests/web/phone_test.js "$build_dir" "$build_dir/phone-test" || status=$?
[ "$status" -eq 77 ] && skipped "see the line above"
exit "$status"
