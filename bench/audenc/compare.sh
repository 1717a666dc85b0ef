#!/usr/bin/env bash
# Times audenc, twolame and FFmpeg's mp2 encoder on the same 60 s stereo WAV at 224 kbit/s, the
# three taking turns in each of the rounds (at least five), and prints each one's median wall
# time with its spread, as a multiple of real time, and audenc's speed against the other two
# with the goal. Every encoder runs as its own process, file to file, so start-up and file I/O
# count alike; audenc's in-process figure is printed as well.
#
#   compare.sh [path/to/bench_audenc] [rounds (default 7)]
set -euo pipefail

bench=${1:-bench_audenc}
rounds=${2:-7}
((rounds >= 5)) || rounds=5
seconds=60
for tool in twolame ffmpeg; do
  command -v "$tool" >/dev/null || { echo "$tool not found" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" write-wav "$work/in.wav" "$seconds"

now() { date +%s%N; }
: >"$work/times"
for ((r = 0; r < rounds; r++)); do
  t0=$(now); "$bench" encode "$work/in.wav" "$work/audenc.mp2" >/dev/null; t1=$(now)
  a=$((t1 - t0))
  t0=$(now); twolame --quiet -b 224 "$work/in.wav" "$work/twolame.mp2"; t1=$(now)
  t=$((t1 - t0))
  t0=$(now); ffmpeg -nostdin -v error -y -i "$work/in.wav" -c:a mp2 -b:a 224k "$work/ffmpeg.mp2"; t1=$(now)
  echo "$a $t $((t1 - t0))" >>"$work/times"
done

"$bench" encode "$work/in.wav" "$work/audenc.mp2" "$rounds"
# Medians and spreads of the three, and the speed ratios taken round by round.
awk -v s="$seconds" '
  { a[NR] = $1; t[NR] = $2; f[NR] = $3; rt[NR] = $2 / $1; rf[NR] = $3 / $1 }
  function sort(x, n,   i, j, v) {
    for (i = 2; i <= n; i++) { v = x[i]; for (j = i - 1; j > 0 && x[j] > v; j--) x[j + 1] = x[j]; x[j + 1] = v }
  }
  function median(x, n) { sort(x, n); return n % 2 ? x[(n + 1) / 2] : (x[n / 2] + x[n / 2 + 1]) / 2 }
  function row(name, x, n,   m) {
    m = median(x, n)
    printf "%-28s %10.4f %12.1f   (spread %.4f .. %.4f s)\n", name, m / 1e9, s * 1e9 / m, x[1] / 1e9, x[n] / 1e9
  }
  END {
    n = NR
    printf "%-28s %10s %12s   median of %d rounds\n", "encoder (224 kbit/s stereo)", "wall s", "x real time", n
    row("audenc", a, n); row("twolame -b 224", t, n); row("ffmpeg -c:a mp2 -b:a 224k", f, n)
    m = median(rt, n); printf "audenc speed / twolame: %.2fx (rounds %.2f .. %.2f)\n", m, rt[1], rt[n]
    m = median(rf, n); printf "audenc speed / ffmpeg:  %.2fx (rounds %.2f .. %.2f); goal: at least 2x\n", m, rf[1], rf[n]
  }' "$work/times"
