#!/bin/sh
# Builds Lumora twice (optimised, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test in both builds; then builds
# the libFuzzer target with clang and replays its seed corpus.
set -e
cd "$(dirname "$0")/.."
tools/build.sh build/release -DCMAKE_BUILD_TYPE=Release
tools/build.sh build/asan -DCMAKE_BUILD_TYPE=Debug -DLUMORA_SANITIZE=ON -DLUMORA_BUILD_BENCH=OFF
tools/build.sh build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORA_FUZZ=ON \
    -DLUMORA_BUILD_GUI=OFF -DLUMORA_BUILD_TESTS=OFF -DLUMORA_BUILD_BENCH=OFF
status=0
(cd build/release && ctest --output-on-failure -j "$(nproc)") || status=1
(cd build/asan && ctest --output-on-failure -j "$(nproc)") || status=1
(cd build/fuzz && ctest --output-on-failure) || status=1
exit $status
