#!/bin/sh
# lumora's live preview as a user runs it, measured from outside: the program started headless
# on the test camera (it shows 352 x 288), its CPU time (the nanoseconds its threads ran, from
# /proc/PID/task/*/schedstat) over a stretch of preview after it has settled, for each build
# given, the builds taking turns.
#
#   compare_preview.sh SECONDS ROUNDS BUILD_DIR...     e.g. compare_preview.sh 10 3 base/build build
# Prints ms of CPU per second for each run and the best of each build; never fails on slowness.
set -eu
seconds=$1
rounds=$2
shift 2
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{n += $1} END {printf "%.0f", n}'; }
for build in "$@"; do eval "best_$(echo "$build" | md5sum | cut -c1-8)=999999"; done
round=0
while [ "$round" -lt "$rounds" ]; do
  round=$((round + 1))
  for build in "$@"; do
    root=$(mktemp -d)
    W32_ROOT=$root W32_DISPLAY=headless W32_CAPTURE=testcam W32_AUDIO=none \
      "$build/lumora/lumora" >/dev/null 2>&1 &
    pid=$!
    sleep 2
    a=$(cpu_ns $pid)
    sleep "$seconds"
    b=$(cpu_ns $pid)
    kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    rm -rf "$root"
    ms=$(awk -v a="$a" -v b="$b" -v s="$seconds" 'BEGIN{printf "%.2f", (b - a) / 1e6 / s}')
    key=best_$(echo "$build" | md5sum | cut -c1-8)
    eval "cur=\$$key"
    better=$(awk -v m="$ms" -v c="$cur" 'BEGIN{print (m < c) ? 1 : 0}')
    [ "$better" = 1 ] && eval "$key=$ms"
    echo "round $round  $build: $ms ms CPU per second"
  done
done
for build in "$@"; do
  key=best_$(echo "$build" | md5sum | cut -c1-8)
  eval "echo \"best  $build: \$$key ms CPU per second\""
done
