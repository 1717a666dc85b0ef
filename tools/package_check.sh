#!/usr/bin/env bash
# The Debian package as a user gets it: built by CPack from BUILD (default build/), its
# installed files checked by the desktop's validators and lintian, unpacked into a temporary
# root, and the unpacked program run twice: `lumora --version`, and the desktop entry's Exec
# line on a virtual X server of its own, whose screen must show the test camera's colour bars
# in a window whose WM_CLASS is the entry's StartupWMClass.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}

(cd "$BUILD" && cpack -G DEB >/dev/null 2>&1) || (cd "$BUILD" && cpack -G DEB)
deb=$(ls -t "$BUILD"/kestrane-camera_*.deb | head -n1)
echo "package: $deb"

work=$(mktemp -d)
xvfb_pid=
lumora_pid=
cleanup() {
  if [ -n "$lumora_pid" ]; then kill "$lumora_pid" 2>/dev/null || true; wait "$lumora_pid" || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

root=$work/root
dpkg-deb -x "$deb" "$root"
entry=$root/usr/share/applications/com.kestrane.Lumora.desktop
desktop-file-validate "$entry"
appstreamcli validate --no-net "$root"/usr/share/metainfo/com.kestrane.Lumora.metainfo.xml
# lintian's errors fail the package; its warnings are shown.
lintian "$deb" 2>/dev/null | tee "$work/lintian.txt" || true
if grep -q '^E:' "$work/lintian.txt"; then echo "lintian reports errors"; exit 1; fi
man -l "$root"/usr/share/man/man1/lumora.1.gz 2>&1 >/dev/null | (! grep .) || {
  echo "the man page does not render cleanly"; exit 1; }
for size in 16 24 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/lumora.png
  [ "$(identify -format %wx%h "$icon")" = "${size}x${size}" ] || { echo "bad icon $icon"; exit 1; }
done

export PATH=$root/usr/bin:$PATH HOME=$work/home
unset W32_ROOT XDG_DATA_HOME XDG_CONFIG_HOME
mkdir -p "$HOME"
lumora --version | tee "$work/version.txt"
grep -q '^lumora (Skivra-USB 300) ' "$work/version.txt"

# The entry's command, as a desktop starts it, on a display the server picks free itself.
exec_line=$(sed -n 's/^Exec=//p' "$entry")
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$work/display")
W32_CAPTURE=testcam W32_AUDIO=none $exec_line >"$work/lumora.log" 2>&1 &
lumora_pid=$!
window=
for _ in $(seq 150); do
  window=$(xdotool search --classname "^$wm_class\$" 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no window of class $wm_class"; cat "$work/lumora.log"; exit 1; }
# The bars: how many of the 75 % colours cover a good part of the screen.
bars=0
for _ in $(seq 50); do
  ffmpeg -loglevel error -y -f x11grab -video_size 1024x768 -i "$DISPLAY" -frames:v 1 \
    "$work/screen.png"
  bars=$(convert "$work/screen.png" -format %c histogram:info:- |
    awk '/#BFBF00|#00BFBF|#00BF00|#BF00BF|#BF0000|#0000BF/ && $1+0 > 300 {n++} END {print n+0}')
  [ "$bars" -ge 5 ] && break
  sleep 0.2
done
echo "colour bars on the screen: $bars of 6"
[ "$bars" -ge 5 ] || { cat "$work/lumora.log"; exit 1; }
[ -n "${PACKAGE_SCREEN:-}" ] && cp "$work/screen.png" "$PACKAGE_SCREEN"
echo "package check passed"
