#!/bin/sh
# tools/build.sh DIR [CMAKE-OPTIONS...]: configures and builds Lumora into DIR.
set -e
dir=${1:?usage: tools/build.sh DIR [CMAKE-OPTIONS...]}
shift
cd "$(dirname "$0")/.."
cmake -S . -B "$dir" -G Ninja "$@"
cmake --build "$dir" -j "$(nproc)"
