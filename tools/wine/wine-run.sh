#!/usr/bin/env bash
# Runs one Windows program under Wine on an X server of its own, and exits with its exit code.
#
#   wine-run.sh PROGRAM.exe [ARGUMENTS...]
#
# CMake uses it as CMAKE_CROSSCOMPILING_EMULATOR, so CTest runs Windows tests through it.
#
# Wine prefix: $SUITE_WINEPREFIX when set; otherwise "wineprefix" in the build folder, the
# nearest folder above the program that holds CMakeCache.txt; otherwise "wineprefix" next to the
# program. Under a chroot's Wine or at another LogPixels the name gets both, so no prefix is
# shared between two Wines or two scalings: wineprefix-0 becomes wineprefix10-144-0 under
# SUITE_WINE_ROOT at 144, wineprefix-120-0 on the host's Wine at 120. The first run boots the
# prefix (wineboot -i) and sets its LogPixels. Runs on one prefix take turns (flock on
# PREFIX.lock): they share one wineserver, which must not outlive the X server it was started on.
#
# Environment:
#   SUITE_WINEPREFIX         the prefix to use (see above)
#   SUITE_WINE_TIMEOUT       seconds the program may run before it is killed (default 270);
#                            the runner then exits with 124
#   SUITE_WINE_LOCK_TIMEOUT  seconds to wait for another run on the same prefix (default 900)
#   SUITE_WINE_SCREEN        Xvfb screen, WxHxDEPTH (default 1280x1024x24)
#   SUITE_WINE_MONITORS      several monitors instead of one screen: Xorg with the dummy driver,
#                            laid out by xrandr. Comma-separated WxH+X+Y in Windows desktop
#                            coordinates, "*" after the primary one (default: the first), which
#                            must sit at 0,0. Example: "1024x768+0+0*,1280x1024-1280+0"
#   SUITE_WINE_KEEP_X_LOG    when set, the X server log is copied to this file
#   SUITE_WINE_ROOT          a chroot holding another Wine (scripts/wine10-root.sh makes one with
#                            Wine 10); unset or empty: the host's Wine. Only Wine itself runs in
#                            the chroot (tools/wine/in-root.sh); the X server stays the host's.
#   SUITE_WINE_LOGPIXELS     the prefix's display scaling as Windows' LogPixels (default 96,
#                            100 %; 144 is 150 %)
#   WINEDEBUG                passed on when set; default -all
# The program gets DISPLAY, WINEPREFIX and SUITE_X_DISPLAY (the X display, e.g. for
# `import -window root shot.png`).
set -uo pipefail

self_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
readonly self_dir
readonly first_display=100
readonly last_display=599
readonly x_ready_seconds=20
readonly wineserver_wait_seconds=60

log() { echo "wine-run: $*" >&2; }

if [[ $# -lt 1 ]]; then
  echo "usage: wine-run.sh PROGRAM.exe [ARGUMENTS...]" >&2
  exit 2
fi
if [[ ! -f "$1" ]]; then
  log "no such program: $1"
  exit 2
fi
program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
shift

find_prefix() {
  if [[ -n "${SUITE_WINEPREFIX:-}" ]]; then
    echo "$SUITE_WINEPREFIX"
    return
  fi
  local dir
  dir="$(dirname "$program")"
  while [[ "$dir" != "/" ]]; do
    if [[ -f "$dir/CMakeCache.txt" ]]; then
      echo "$dir/wineprefix"
      return
    fi
    dir="$(dirname "$dir")"
  done
  echo "$(dirname "$program")/wineprefix"
}

readonly logpixels="${SUITE_WINE_LOGPIXELS:-96}"
if [[ ! "$logpixels" =~ ^[1-9][0-9]{1,2}$ ]]; then
  log "SUITE_WINE_LOGPIXELS must be a DPI from 10 to 999, not '$logpixels'"
  exit 2
fi

# Runs Wine's commands inside the chroot when there is one. The clone (the builds, the native
# touchrig, the rigs), and the program's and the current folder when outside it, are mounted at
# their own paths there; only those, so that nothing of the chroot's own is hidden.
in_root=()
runtime=""
if [[ -n "${SUITE_WINE_ROOT:-}" ]]; then
  # Only a chroot made whole by the current recipe, never one half made or outdated.
  maker="$self_dir/../../scripts/wine10-root.sh"
  if ! SUITE_WINE10_ROOT="$SUITE_WINE_ROOT" bash "$maker" --check; then
    log "no complete Wine 10 chroot at $SUITE_WINE_ROOT (make it with scripts/wine10-root.sh)"
    exit 125
  fi
  runtime=10
  clone="$(cd "$self_dir/../.." && pwd)"
  binds="$clone"
  for folder in "$PWD" "$(dirname "$program")"; do
    [[ "$folder/" == "$clone/"* ]] || binds+=":$folder"
  done
  export SUITE_WINE_ROOT_BINDS="${SUITE_WINE_ROOT_BINDS:+$SUITE_WINE_ROOT_BINDS:}$binds"
  in_root=("$self_dir/in-root.sh" "$SUITE_WINE_ROOT" "$PWD")
fi

prefix="$(find_prefix)"
if [[ -n "$runtime" || "$logpixels" != 96 ]]; then
  prefix_name="$(basename "$prefix")"
  if [[ "$prefix_name" == wineprefix* ]]; then
    prefix_name="wineprefix${runtime}-${logpixels}${prefix_name#wineprefix}"
  else
    prefix_name="${prefix_name}-wine${runtime:-host}-${logpixels}"
  fi
  prefix="$(dirname "$prefix")/$prefix_name"
fi
mkdir -p "$(dirname "$prefix")"
prefix="$(cd "$(dirname "$prefix")" && pwd)/$(basename "$prefix")"

work_dir="$(mktemp -d "${TMPDIR:-/tmp}/wine-run.XXXXXX")"
x_pid=""
x_log="$work_dir/x.log"
child_pid=""
wine_started=0
kill_wine=0

export WINEPREFIX="$prefix"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko install prompt, and no menu entries written to the host.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"

stop_wineserver() {
  if [[ $wine_started -eq 0 ]]; then
    return
  fi
  if [[ $kill_wine -eq 0 ]]; then
    # -w lets the prefix's processes end, so the registry is saved.
    timeout "$wineserver_wait_seconds" "${in_root[@]}" wineserver -w && return
    log "wineserver did not end within ${wineserver_wait_seconds} s; killing it"
  fi
  "${in_root[@]}" wineserver -k 2>/dev/null
  timeout 10 "${in_root[@]}" wineserver -w 2>/dev/null
}

cleanup() {
  local rc=$?
  trap - EXIT INT TERM HUP
  if [[ -n "$child_pid" ]] && kill -0 "$child_pid" 2>/dev/null; then
    kill -TERM "$child_pid" 2>/dev/null
    kill_wine=1
  fi
  stop_wineserver
  if [[ -n "$x_pid" ]]; then
    kill -TERM "$x_pid" 2>/dev/null
    wait "$x_pid" 2>/dev/null
  fi
  if [[ -n "${SUITE_WINE_KEEP_X_LOG:-}" && -f "$x_log" ]]; then
    cp "$x_log" "$SUITE_WINE_KEEP_X_LOG"
  fi
  rm -rf "$work_dir"
  exit "$rc"
}
on_signal() {
  kill_wine=1
  exit "$1"
}
trap cleanup EXIT
trap 'on_signal 130' INT
trap 'on_signal 143' TERM
trap 'on_signal 129' HUP

# Runs "$@" in the background and waits, so that a signal to this script is handled at once.
run_waiting() {
  "$@" <&0 &
  child_pid=$!
  wait "$child_pid"
  local rc=$?
  child_pid=""
  return "$rc"
}

# True once display :$1 answers and the server holding it is the process $2.
x_server_ready() {
  local number=$1 pid=$2 lock_pid
  xdpyinfo -display ":$number" >/dev/null 2>&1 || return 1
  lock_pid="$(tr -d ' \n' <"/tmp/.X$number-lock" 2>/dev/null)"
  [[ "$lock_pid" == "$pid" ]]
}

# Starts an X server with "$@" on the first free display; sets x_pid and display.
start_x_server() {
  local number deadline
  for ((number = first_display; number <= last_display; number++)); do
    [[ -e "/tmp/.X$number-lock" ]] && continue
    "$@" ":$number" >"$x_log" 2>&1 &
    x_pid=$!
    deadline=$((SECONDS + x_ready_seconds))
    while kill -0 "$x_pid" 2>/dev/null && ((SECONDS < deadline)); do
      if x_server_ready "$number" "$x_pid"; then
        display=":$number"
        return 0
      fi
      sleep 0.05
    done
    # Lost a race for this display, or the server failed: try the next one.
    kill -TERM "$x_pid" 2>/dev/null
    wait "$x_pid" 2>/dev/null
    x_pid=""
    if grep -q "Server is already active" "$x_log" 2>/dev/null; then
      continue
    fi
    log "X server did not start on :$number:"
    cat "$x_log" >&2
    return 1
  done
  log "no free X display between :$first_display and :$last_display"
  return 1
}

start_xvfb() {
  start_x_server Xvfb -screen 0 "${SUITE_WINE_SCREEN:-1280x1024x24}" -nolisten tcp -noreset
}

# Several monitors: Xorg with the dummy driver, then xrandr places one output per monitor.
start_monitors() {
  local layout=$1
  # shellcheck source=tools/wine/monitor-layout.sh
  source "$self_dir/monitor-layout.sh"
  layout_parse "$layout" || return 1
  layout_xorg_conf "$self_dir/xorg-dummy.conf.in" >"$work_dir/xorg.conf" || return 1
  start_x_server Xorg -config "$work_dir/xorg.conf" -logfile "$x_log" -nolisten tcp -noreset \
    || return 1
  layout_apply "$display" || {
    log "xrandr could not set the layout $layout"
    return 1
  }
}

wine_reg_add() {
  run_waiting "${in_root[@]}" wine reg add "$@" /f >>"$work_dir/wineboot.log" 2>&1
}

boot_prefix() {
  local marker="$prefix/.suite-booted"
  [[ -f "$marker" ]] && return 0
  log "booting Wine prefix $prefix"
  wine_started=1
  # Without a window manager, a managed window makes Wine wait 2 s for every hide or destroy.
  # The dialogs' fonts that Wine lacks get metric-compatible stand-ins, so a fixed-pitch report
  # lines up in screenshots as it does on Windows.
  if ! run_waiting "${in_root[@]}" wineboot -i >"$work_dir/wineboot.log" 2>&1 \
    || ! wine_reg_add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N \
    || ! wine_reg_add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' \
      /d 'Liberation Mono' \
    || ! { [[ "$logpixels" == 96 ]] \
      || wine_reg_add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$logpixels"; } \
    || ! timeout "$wineserver_wait_seconds" "${in_root[@]}" wineserver -w; then
    log "wineboot failed:"
    cat "$work_dir/wineboot.log" >&2
    rm -rf "$prefix"
    return 1
  fi
  touch "$marker"
}

exec 9>"$prefix.lock"
if ! flock -w "${SUITE_WINE_LOCK_TIMEOUT:-900}" 9; then
  log "prefix $prefix stayed busy; giving up"
  exit 125
fi

display=""
if [[ -n "${SUITE_WINE_MONITORS:-}" ]]; then
  start_monitors "$SUITE_WINE_MONITORS" || exit 125
else
  start_xvfb || exit 125
fi
export DISPLAY="$display"
export SUITE_X_DISPLAY="$display"

boot_prefix || exit 125

wine_started=1
time_limit="${SUITE_WINE_TIMEOUT:-270}"
run_waiting timeout --kill-after=5 "$time_limit" "${in_root[@]}" wine "$program" "$@"
rc=$?
if [[ $rc -eq 124 ]]; then
  log "$(basename "$program") did not end within $time_limit s"
  kill_wine=1
fi
exit "$rc"
