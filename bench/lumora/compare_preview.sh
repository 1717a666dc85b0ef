#!/bin/sh
# lumora's live preview as a user runs it, measured from outside: the program started headless
# on the test camera, its CPU time (the nanoseconds its threads ran, from
# /proc/PID/task/*/schedstat) over a stretch of preview after it has settled, for each build
# given, the builds taking turns.
#
#   compare_preview.sh [-s WIDTHxHEIGHT] SECONDS ROUNDS BUILD_DIR...
#   e.g. compare_preview.sh 10 5 base/build build
#        compare_preview.sh -s 640x480 10 5 base/build build
# (at least five rounds are run whatever ROUNDS says).
# Without -s the picture is the 352 x 288 lumora asks for when it starts. Nothing of the machine
# or of the program's settings picks another size at start, so for -s the running program is
# given it the way its size commands do: gdb (attached once, before the measured stretch) sends
# the capture window WM_CAP_SET_VIDEOFORMAT and has the "Live Video" window fit the new
# picture. Each run checks that the camera took the size.
# Prints ms of CPU per second for each run, then each build's median over the rounds with its
# spread (lowest and highest round), and the ratio of each build to the first, round by round;
# there is no goal, the builds are set beside each other. Never fails on slowness.
set -eu
size=
if [ "${1:-}" = -s ]; then
  size=$2
  shift 2
  command -v gdb >/dev/null || { echo "-s needs gdb (apt-get install gdb)" >&2; exit 1; }
fi
seconds=$1
rounds=$2
[ "$rounds" -ge 5 ] || rounds=5
shift 2
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{n += $1} END {printf "%.0f", n}'; }
key_of() { echo "runs_$(echo "$1" | md5sum | cut -c1-8)"; }

# Gives the running program $1 the picture size $size; prints the width the camera then has.
resize() {
  w=${size%x*}
  h=${size#*x}
  gdb -p "$1" -batch -nx -ex 'set language c++' \
    -ex 'set $h = (char*)calloc(1, 44)' \
    -ex 'set *(int*)($h + 0) = 40' \
    -ex "set *(int*)(\$h + 4) = $w" \
    -ex "set *(int*)(\$h + 8) = $h" \
    -ex 'set *(short*)($h + 12) = 1' \
    -ex 'set *(short*)($h + 14) = 24' \
    -ex 'call (long)SendMessageA(g_hCapWnd, 0x400 + 45, 44, (long)$h)' \
    -ex 'call g_pLiveVideoWnd->FitToVideo(true)' \
    -ex 'call (void)free($h)' \
    -ex 'printf "width %d height %d\n", g_curFormat.width, g_curFormat.height' 2>/dev/null |
    awk '/^width/ {print $2 "x" $4}'
}

for build in "$@"; do eval "$(key_of "$build")="; done
round=0
while [ "$round" -lt "$rounds" ]; do
  round=$((round + 1))
  for build in "$@"; do
    root=$(mktemp -d)
    W32_ROOT=$root W32_DISPLAY=headless W32_CAPTURE=testcam W32_AUDIO=none \
      "$build/lumora/lumora" >/dev/null 2>&1 &
    pid=$!
    sleep 2
    if [ -n "$size" ]; then
      got=$(resize $pid)
      if [ "$got" != "$size" ]; then
        echo "round $round  $build: the camera shows ${got:-nothing}, not $size" >&2
        kill $pid 2>/dev/null || true
        exit 1
      fi
      sleep 2
    fi
    a=$(cpu_ns $pid)
    sleep "$seconds"
    b=$(cpu_ns $pid)
    kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    rm -rf "$root"
    ms=$(awk -v a="$a" -v b="$b" -v s="$seconds" 'BEGIN{printf "%.2f", (b - a) / 1e6 / s}')
    key=$(key_of "$build")
    eval "$key=\"\$$key $ms\""
    echo "round $round  $build: $ms ms CPU per second${size:+ at $size}"
  done
done
median_of() { tr ' ' '\n' | grep . | sort -n | awk '{v[NR] = $1}
  END {printf "%.3f %.3f %.3f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, v[1], v[NR]}'; }
eval "first=\$$(key_of "$1")"
for build in "$@"; do
  eval "runs=\$$(key_of "$build")"
  set -- $(echo "$runs" | median_of)
  echo "$build: $1 ms CPU per second (median of $rounds rounds; spread $2 .. $3)"
  ratios=$(awk -v a="$runs" -v b="$first" 'BEGIN {n = split(a, x, " "); split(b, y, " ")
    for (i = 1; i <= n; ++i) if (y[i] > 0) printf "%s ", x[i] / y[i]}')
  set -- $(echo "$ratios" | median_of)
  echo "  ratio to the first build: $1x (rounds $2 .. $3); goal: none (builds compared)"
done
