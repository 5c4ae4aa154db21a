#!/usr/bin/env bash
# Regenerates docs/screenshot.png: the window after the worked example, under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
make build
tests/e2e/window_e2e.sh build/dev/app/kevris docs/screenshot.png
