# Sourced by the scripts that run the real window: starts an X server of their own and cleans
# up, by process id, everything they started.
#   source xvfb-session.sh; xvfb_start; ...; app_pid=$!   (cleanup runs on exit)
# Sets DISPLAY, and `work`, a scratch folder removed at the end. `check` counts in `failures`;
# `xvfb_finish` stops the program and fails with its log ($work/kevris.log) if a check failed.

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
wm_pid=""
xvfb_cleanup() {
  if [[ -n $app_pid ]]; then kill "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null; fi
  if [[ -n $wm_pid ]]; then kill "$wm_pid" 2>/dev/null; wait "$wm_pid" 2>/dev/null; fi
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap xvfb_cleanup EXIT

xvfb_start() {  # xvfb_start [WIDTHxHEIGHT], 1280x1024 by default
  for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
  done
  # A free display number, chosen by Xvfb and told through the pipe.
  local display_fd display_number
  exec {display_fd}<> <(:)
  # -noreset: a server that resets when its last client leaves refuses the next one meanwhile.
  Xvfb -displayfd "$display_fd" -screen 0 "${1:-1280x1024}x24" -dpi 96 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  read -r -t 20 display_number <&"$display_fd"
  exec {display_fd}>&-
  export DISPLAY=":$display_number" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work"
  unset WAYLAND_DISPLAY
}

# A window manager that frames the windows as a desktop does (title bar, borders), running
# once it has claimed the screen.
xvfb_window_manager() {
  command -v openbox >/dev/null || { echo "missing openbox" >&2; exit 1; }
  openbox --sm-disable >"$work/wm.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return
    sleep 0.1
  done
  echo "the window manager did not start" >&2
  exit 1
}

failures=0
check() {  # check NAME EXPECTED ACTUAL
  if [[ $2 == "$3" ]]; then
    echo "ok   $1"
  else
    echo "FAIL $1: expected [$2], got [$3]"
    failures=$((failures + 1))
  fi
}

xvfb_finish() {
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
  if ((failures)); then
    cat "$work/kevris.log" >&2
    exit 1
  fi
}
