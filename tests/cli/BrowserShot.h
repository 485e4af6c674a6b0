#pragma once

// Headless Chromium screenshots of a page, and comparing their pixels with
// lumora-render's PNGs.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cli/CliHarness.h"

namespace cli {

inline int Channel(uint32_t argb, int c) { return int((argb >> (8 * c)) & 0xFF); }

// Straight ARGB over opaque white, rounded: what a page shows.
inline uint32_t OverWhite(uint32_t argb)
{
    const int a = Channel(argb, 3);
    uint32_t out = 0xFF000000u;
    for (int c = 0; c < 3; ++c)
        out |= uint32_t((Channel(argb, c) * a + 255 * (255 - a) + 127) / 255) << (8 * c);
    return out;
}

// The largest difference of the colour channels, in levels.
inline int Difference(uint32_t a, uint32_t b)
{
    int worst = 0;
    for (int c = 0; c < 3; ++c)
        worst = std::max(worst, std::abs(Channel(a, c) - Channel(b, c)));
    return worst;
}

inline bool HaveChromium() { return std::system("command -v chromium >/dev/null 2>&1") == 0; }

// Runs headless Chromium on page, writing shot.png of width x height and
// chromium.log; false when it did not run to the end.
inline bool Screenshot(const ScratchDir& dir, const std::string& page, int width, int height)
{
    const std::string command =
        "timeout 120 chromium --headless=new --no-sandbox --disable-gpu --hide-scrollbars "
        "--force-device-scale-factor=1 --force-color-profile=srgb --user-data-dir=" +
        ShellQuote(dir.Path("profile")) + " --window-size=" + std::to_string(width) + "," + std::to_string(height) +
        " --screenshot=" + ShellQuote(dir.Path("shot.png")) + " " + ShellQuote("file://" + dir.Path(page)) +
        " >" + ShellQuote(dir.Path("chromium.log")) + " 2>&1";
    return std::system(command.c_str()) == 0;
}

}  // namespace cli
