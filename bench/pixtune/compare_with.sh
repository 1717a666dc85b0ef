#!/usr/bin/env bash
# Builds the enhancement library of another commit (default: the one before pixtune's threaded
# passes) in a temporary worktree and runs bench_pixtune against it.
#   bench/pixtune/compare_with.sh [COMMIT] [BUILD_DIR (default build)]
set -euo pipefail
cd "$(dirname "$0")/../.."
rev=${1:-$(git log --diff-filter=A --format=%H -1 -- pixtune/src/row_bands.cpp)~1}
build=${2:-build}
work=$(mktemp -d)
trap 'git worktree remove --force "$work/src" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
git worktree add -q --detach "$work/src" "$rev"
cmake -S "$work/src" -B "$work/build" -G Ninja -DW32_BUILD_TESTS=OFF -DW32_BUILD_BENCH=OFF >/dev/null
cmake --build "$work/build" --target pixtune >/dev/null
cmake --build "$build" --target bench_pixtune pixtune_file >/dev/null
"$build/bench/pixtune/bench_pixtune" --reference "$work/build/pixtune/libpixtune.so" "${@:3}"
