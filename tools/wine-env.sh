#!/usr/bin/env bash
# Runs a command inside a private Wine session: its own Wine prefix (made once,
# then reused), a Japanese locale (code page 932) and its own Xvfb display.
#
#   tools/wine-env.sh <command> [args...]
#
# The command sees WINEPREFIX, DISPLAY, LOCPATH, LANG and WINEDEBUG set, and
# TOMARIGI_WINE_SESSION=1. The display and the prefix's wineserver are stopped
# afterwards. With TOMARIGI_USE_DISPLAY=1 the caller's $DISPLAY is used
# instead of a private one. With TOMARIGI_WINE_DPI=<n> (96 by default) the
# session's screen has that many dots per inch, in a prefix of its own.
# Sessions on the same prefix are serialised with a lock, so two test runs
# never share a wineserver on different displays.
set -euo pipefail

cache_dir="${TOMARIGI_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tomarigi}"
dpi="${TOMARIGI_WINE_DPI:-96}"
default_prefix="$cache_dir/wineprefix"
[ "$dpi" = 96 ] || default_prefix="$cache_dir/wineprefix-dpi$dpi"
prefix="${TOMARIGI_WINEPREFIX:-$default_prefix}"
locale_dir="$cache_dir/locale"
# Bump when the prefix set-up below changes, so old prefixes are rebuilt.
prefix_version=3

mkdir -p "$cache_dir"
# One lock per prefix: sessions on different prefixes run side by side.
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9

export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export TOMARIGI_WINE_SESSION=1

if [ ! -d "$locale_dir/ja_JP.UTF-8" ]; then
  mkdir -p "$locale_dir"
  localedef -i ja_JP -f UTF-8 "$locale_dir/ja_JP.UTF-8" >/dev/null 2>&1 || true
  [ -d "$locale_dir/ja_JP.UTF-8" ] || { echo "wine-env: localedef ja_JP.UTF-8 failed" >&2; exit 1; }
fi
# Wine takes each process's ANSI code page from its Unix locale: ja_JP gives 932.
export LOCPATH="$locale_dir"
{ export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8; } 2>/dev/null  # bash itself may not find it

xvfb_pid=""
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" >/dev/null 2>&1 || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -f "${fifo:-}"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ "${TOMARIGI_USE_DISPLAY:-}" != 1 ]; then
  # Xvfb picks a free display number itself and writes it to the pipe.
  fifo=$(mktemp -u "${TMPDIR:-/tmp}/tomarigi-xvfb.XXXXXX")
  mkfifo "$fifo"
  Xvfb -displayfd 8 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 8>"$fifo" &
  xvfb_pid=$!
  display_number=""
  read -r -t 20 display_number <"$fifo" || true
  [ -n "$display_number" ] || { echo "wine-env: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$display_number"
fi

if [ "$(cat "$prefix/.tomarigi-ready" 2>/dev/null)" != "$prefix_version" ]; then
  echo "wine-env: preparing the Wine prefix in $prefix (once)" >&2
  rm -rf "$prefix"
  wineboot -i >/dev/null 2>&1
  wineserver -w
  mkdir -p "$prefix/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
  reg() { wine reg add "$@" /f >/dev/null 2>&1; }
  subst='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
  reg "$subst" /v 'ＭＳ Ｐゴシック' /d IPAPGothic
  reg "$subst" /v 'MS PGothic' /d IPAPGothic
  reg "$subst" /v 'MS UI Gothic' /d IPAPGothic
  reg "$subst" /v 'ＭＳ ゴシック' /d IPAGothic
  reg "$subst" /v 'MS Gothic' /d IPAGothic
  reg "$subst" /v 'ＭＳ 明朝' /d IPAMincho
  reg "$subst" /v 'MS Mincho' /d IPAMincho
  reg 'HKCU\Software\Wine\X11 Driver' /v Managed /d N
  reg 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N
  wineserver -w
  echo "$prefix_version" >"$prefix/.tomarigi-ready"
fi

# One Wine session for the whole command, booted before the command starts.
# Debian's wineserver wrapper passes -p0, so by default the server ends
# whenever the last program exits (between two test programs, between two test
# classes) and the next program to start boots a new session while it starts:
# wineboot --init, services.exe with rpcss and plugplay, winemenubuilder, and
# the desktop process with the first window; a program that starts while the
# previous session is still shutting down joins that one. Helper programs the
# tests start (notepad) then race that work. A persistent server (ended by
# `wineserver -k` on exit) and a first program run here give every program of
# the command the same session, already booted: `wine cmd /c exit` returns
# once wineboot has set up the session and started its services.
#
# The screen's scale has to be in the registry before the session boots: the
# desktop process takes it once, as it starts, and a session whose desktop
# and programs disagree on it places other programs' windows at the wrong
# scale. A new prefix (or one last used at another scale) gets it in a short
# session of its own first.
logpixels=$(awk '/^\[/ { desktop = ($0 ~ /^\[Control Panel\\\\Desktop\]/) }
                 desktop && /^"LogPixels"=/ { sub(/^"LogPixels"=/, ""); print }' \
              "$prefix/user.reg" 2>/dev/null)
if [ "$logpixels" != "$(printf 'dword:%08x' "$dpi")" ]; then
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  wineserver -w
fi
wineserver -p
wine cmd /c exit >/dev/null 2>&1 || { echo "wine-env: the Wine session did not start" >&2; exit 1; }

set +e
"$@"
status=$?
set -e
exit "$status"
