#!/usr/bin/env bash
# The manual page describes every command kevris-cli's --help lists (both come from kevris-cli's
# own table of commands): each under COMMANDS as .B NAME, or in a .BR list of names.
#   manual_page_test.sh KEVRIS_CLI MANUAL_PAGE
set -euo pipefail
cli=$1
page=$2
commands=$("$cli" --help | sed -n '/^Commands:/,/^$/p' | sed -n 's/^  \([a-z]\+\) .*/\1/p')
[[ -n $commands ]] || { echo "FAIL: --help lists no commands"; exit 1; }
section=$(sed -n '/^\.SH COMMANDS/,/^\.SH /p' "$page")
failures=0
for command in $commands; do
  if grep -qE "^\.B $command\$|^\.BR (.* )?\"?,? ?\"? ?$command( |\$)|^\.BR $command " <<<"$section"; then
    echo "ok   $command"
  else
    echo "FAIL $command: not under COMMANDS in $page"
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))
