#!/usr/bin/env bash
# Times audenc, twolame and FFmpeg's mp2 encoder on the same 60 s stereo WAV at 224 kbit/s, one
# after the other in each of five rounds, and prints the best wall time of each as a multiple of
# real time and audenc's ratio to the other two. Every encoder runs as its own process, file to
# file, so start-up and file I/O count alike; audenc's in-process figure is printed as well.
#
#   compare.sh [path/to/bench_audenc]
set -euo pipefail

bench=${1:-bench_audenc}
seconds=60
rounds=5
for tool in twolame ffmpeg; do
  command -v "$tool" >/dev/null || { echo "$tool not found" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" write-wav "$work/in.wav" "$seconds"

now() { date +%s%N; }
best_audenc=0 best_twolame=0 best_ffmpeg=0
keep_best() {  # name elapsed_ns
  local var="best_$1"
  if [[ ${!var} -eq 0 || $2 -lt ${!var} ]]; then printf -v "$var" '%s' "$2"; fi
}

for ((r = 0; r < rounds; r++)); do
  t0=$(now); "$bench" encode "$work/in.wav" "$work/audenc.mp2" >/dev/null; t1=$(now)
  keep_best audenc $((t1 - t0))
  t0=$(now); twolame --quiet -b 224 "$work/in.wav" "$work/twolame.mp2"; t1=$(now)
  keep_best twolame $((t1 - t0))
  t0=$(now); ffmpeg -nostdin -v error -y -i "$work/in.wav" -c:a mp2 -b:a 224k "$work/ffmpeg.mp2"; t1=$(now)
  keep_best ffmpeg $((t1 - t0))
done

"$bench" encode "$work/in.wav" "$work/audenc.mp2" "$rounds"
awk -v s="$seconds" -v a="$best_audenc" -v t="$best_twolame" -v f="$best_ffmpeg" 'BEGIN {
  printf "%-28s %10s %12s\n", "encoder (224 kbit/s stereo)", "wall s", "x real time"
  printf "%-28s %10.4f %12.1f\n", "audenc", a / 1e9, s * 1e9 / a
  printf "%-28s %10.4f %12.1f\n", "twolame -b 224", t / 1e9, s * 1e9 / t
  printf "%-28s %10.4f %12.1f\n", "ffmpeg -c:a mp2 -b:a 224k", f / 1e9, s * 1e9 / f
  printf "audenc / twolame: %.2f\n", t / a
  printf "audenc / ffmpeg:  %.2f\n", f / a
}'
