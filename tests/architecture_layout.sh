#!/usr/bin/env bash
# The folders of design/src are the ones docs/architecture.md draws, no more and no fewer.
#   architecture_layout.sh SOURCE_DIR
set -euo pipefail
root=$1
drawn=$(sed -n '/^design\/src\/$/,/^```$/p' "$root/docs/architecture.md" |
  sed -n 's|^  \([a-z_]*\)/ .*|\1|p' | sort)
actual=$(find "$root/design/src" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort)
if [[ $drawn != "$actual" ]]; then
  echo "docs/architecture.md draws [$(echo $drawn)], design/src has [$(echo $actual)]" >&2
  exit 1
fi
echo "ok   design/src: $(echo $actual)"
