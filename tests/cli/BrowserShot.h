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

// CSS backgrounds in boxes laid out in rows on one white page, for one
// Chromium screenshot of them all.
class BoxPage {
public:
    struct Place {
        int left, top;
    };

    // A box of width x height with background css, right of the row's last.
    Place Add(int width, int height, const std::string& css)
    {
        const Place place{m_left, m_top};
        m_divs += "<div style=\"left:" + std::to_string(m_left) + "px;top:" + std::to_string(m_top) +
                  "px;width:" + std::to_string(width) + "px;height:" + std::to_string(height) +
                  "px;background:" + css + "\"></div>\n";
        m_left += width;
        m_rowHeight = std::max(m_rowHeight, height);
        return place;
    }
    // The next box starts a row under the tallest of this one.
    void EndRow()
    {
        m_width = std::max(m_width, m_left);
        m_top += m_rowHeight;
        m_left = m_rowHeight = 0;
    }
    int Width() const { return m_width; }
    // Writes page.html and its screenshot shot.png (see Screenshot).
    bool Shoot(const ScratchDir& dir) const
    {
        WriteAll(dir.Path("page.html"),
                 "<!DOCTYPE html><html><head><style>html,body{margin:0;padding:0;background:#fff}"
                 "div{position:absolute;display:block}</style></head><body>\n" +
                     m_divs + "</body></html>\n");
        return Screenshot(dir, "page.html", m_width, m_top);
    }

private:
    std::string m_divs;
    int m_left = 0, m_top = 0, m_rowHeight = 0, m_width = 0;
};

}  // namespace cli
