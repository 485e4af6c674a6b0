/*
 * Runs the lumora-render binary through the shell from inside a ScratchDir, capturing its exit
 * status, stdout and stderr in an Outcome, and builds the byte layouts of project files and their
 * optional shape block for it to read. Every argument and path handed to std::system passes
 * through ShellQuote first. Tests append ShapeBlock's output after Project's, and Describe reads
 * back the kind and size of the image files a run wrote.
 */
#pragma once

// Runs lumora-render in a scratch folder and builds the project files it reads.

#include <array>
#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

#include "platform/ScratchDir.h"

namespace cli {

// LUMORA_BIN_DIR comes from the build; every run uses this path.
inline const std::string kBinary = std::string(LUMORA_BIN_DIR) + "/lumora-render";

struct Outcome {
    // Stays -1 when the process did not exit normally.
    int status = -1;
    std::string out, err;
};

// Wraps s in single quotes for the shell and turns each ' into '\'' so that it's becomes
// 'it'\''s'.
inline std::string ShellQuote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q.append("'\\''");
        else
            q.push_back(c);
    }
    q.push_back('\'');
    return q;
}

inline Outcome RunRender(const ScratchDir& dir, const std::vector<std::string>& args)
{
    // Capture files sit beside the root, not inside it, so they never show among the folder's
    // entries.
    const std::string outFile = dir.Root().string() + ".out";
    const std::string errFile = dir.Root().string() + ".err";
    // cd comes first, so relative paths in args resolve inside the scratch folder.
    std::string command = "cd " + ShellQuote(dir.Root().string()) + " && " + ShellQuote(kBinary);
    for (const std::string& a : args) {
        command.push_back(' ');
        command.append(ShellQuote(a));
    }
    command.append(" >" + ShellQuote(outFile) + " 2>" + ShellQuote(errFile));
    Outcome o;
    const int raw = std::system(command.c_str());
    // A process ended by a signal leaves -1 instead of a code.
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    o.out = ReadAll(outFile);
    o.err = ReadAll(errFile);
    // Removed after reading, so each run starts with fresh capture files.
    std::remove(outFile.c_str());
    std::remove(errFile.c_str());
    return o;
}

using Points = std::vector<std::pair<float, uint32_t>>;
// Line start and end, ellipse rectangle, centre; -FLT_MAX when unset.
using Geometry = std::array<float, 10>;
// Every field unset.
inline constexpr Geometry kUnset = {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX,
                                    -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};

// A project file: header, then the points as (position, colour); count
// overrides the stored number of points.
inline std::string Project(int32_t width, int32_t height, int32_t type, const Points& points, int32_t count = -2,
                           const Geometry& geometry = kUnset)
{
    // One zero byte, then width, height, type, ten geometry floats and the count, 4 bytes each in
    // host order: 57 bytes before the points.
    std::string s(1, '\0');
    auto put = [&s](const void* p) { s.append(static_cast<const char*>(p), 4); };
    put(&width);
    put(&height);
    put(&type);
    for (const float& v : geometry)
        put(&v);
    // -2 stores the real count; any other value, -1 included, is stored as given.
    const int32_t n = count == -2 ? int32_t(points.size()) : count;
    put(&n);
    for (const auto& [position, color] : points) {
        // Each point is a zero byte, position, ARGB colour and zero flags: 13 bytes.
        s += '\0';
        put(&position);
        put(&color);
        const uint32_t flags = 0;
        put(&flags);
    }
    return s;
}

// The optional block after the points with one shape entry: shape, angle,
// turn length and spread as a project file stores them.
inline std::string ShapeBlock(uint32_t shape, float angle, float turnLength, uint32_t spread)
{
    std::string s = "LMX1SHAP";
    auto put = [&s](const void* p) { s.append(static_cast<const char*>(p), 4); };
    // 16 covers shape, angle, turn length and spread, four bytes each.
    const uint32_t length = 16;
    put(&length);
    put(&shape);
    put(&angle);
    put(&turnLength);
    put(&spread);
    return s;
}

inline const Points kOpaque = {{0.0f, 0xFFFFFFFF}, {100.0f, 0xFF4EC0BB}};
// Its first stop has alpha 0.
inline const Points kTransparent = {{0.0f, 0x00FF0000}, {100.0f, 0xFF0000FF}};

// Kind and size of an image file from its header (an SVG's from its root
// element); "" when unknown.
inline std::string Describe(const std::string& bytes)
{
    auto be32 = [&bytes](size_t at) {
        return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
               uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
    };
    auto le32 = [&bytes](size_t at) {
        uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    // Bytes 16 and 20 hold the IHDR width and height, big-endian; byte 25 is the colour type,
    // where 6 means RGB with alpha.
    if (bytes.size() > 26 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0)
        return std::string(bytes[25] == 6 ? "png-rgba " : "png-rgb ") + std::to_string(be32(16)) + "x" +
               std::to_string(be32(20));
    // BMP keeps its width at 18 and its height at 22, read in host order.
    if (bytes.size() > 54 && bytes.compare(0, 2, "BM") == 0)
        return "bmp " + std::to_string(le32(18)) + "x" + std::to_string(le32(22));
    if (bytes.compare(0, 5, "<?xml") == 0) {
        const size_t w = bytes.find(" width=\"");
        const size_t h = bytes.find(" height=\"");
        if (w == std::string::npos || h == std::string::npos || bytes.find("</svg>\n") == std::string::npos)
            return "";
        // atoi reads the digits after the opening quote, 8 characters after ' width="' and 9 after
        // ' height="'.
        return "svg " + std::to_string(std::atoi(bytes.c_str() + w + 8)) + "x" +
               std::to_string(std::atoi(bytes.c_str() + h + 9));
    }
    // A JPEG starts with FF D8 and ends with FF D9.
    if (bytes.size() > 4 && bytes.compare(0, 2, "\xFF\xD8") == 0 && bytes.compare(bytes.size() - 2, 2, "\xFF\xD9") == 0)
        return "jpeg";
    return "";
}

}  // namespace cli
