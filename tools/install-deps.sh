#!/bin/sh
# Installs what building, running and testing Lumora needs (Debian 12, as root).
set -e
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
    build-essential cmake ninja-build pkg-config \
    qt6-base-dev qt6-tools-dev qt6-l10n-tools libgl-dev libx11-dev libhwy-dev zlib1g-dev libdeflate-dev libpugixml-dev libpng-dev libjpeg-dev \
    libgtest-dev libgmock-dev libbenchmark-dev \
    clang libclang-rt-14-dev libfuzzer-14-dev \
    fonts-noto-cjk qt6-translations-l10n xvfb xauth x11-utils imagemagick python3 python3-pil \
    openbox xdotool xclip desktop-file-utils appstream shared-mime-info librsvg2-bin dpkg-dev file \
    chromium
