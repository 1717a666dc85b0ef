#!/usr/bin/env bash
# Installs the Debian packages the project needs and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2046
$SUDO apt-get install -y -qq --no-install-recommends $(grep -v '^#' tools/packages.txt) >/dev/null
cmake -S . -B build -G Ninja "$@"
cmake --build build
