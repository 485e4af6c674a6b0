// lumora-render: renders a project file to an image without a window.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/FileName.h"
#include "document/ImageFormat.h"
#include "model/AtomicFile.h"
#include "model/Bitmap.h"
#include "model/CVantelData.h"
#include "model/ProjectFile.h"
#include "model/StartingGradient.h"

using namespace lumora;

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "Usage: lumora-render PROJECT.vantelproj OUTPUT\n"
    "Renders a Lumora project file to an image, without a window.\n"
    "\n"
    "The extension of OUTPUT picks the format: .png, .jpg, .jpeg or .bmp\n"
    "(letter case ignored). A gradient with transparency can be written only\n"
    "as PNG. An existing OUTPUT is replaced only when the new image was\n"
    "written completely.\n"
    "\n"
    "Options:\n"
    "  -h, --help  show this help and exit\n"
    "\n"
    "Exit status: 0 on success, 1 when rendering or writing failed,\n"
    "2 for wrong arguments.\n";

int Fail(const std::string& message)
{
    std::fprintf(stderr, "lumora-render: %s\n", message.c_str());
    return kExitFailure;
}

// Length of the valid UTF-8 sequence at text[i] that is no control
// character (C1 controls U+0080..U+009F included), or 0.
size_t PrintableUtf8Length(std::string_view text, size_t i)
{
    const auto byte = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    const unsigned lead = byte(i);
    const auto continuation = [&](size_t k) { return (byte(k) & 0xC0u) == 0x80u; };
    if (lead >= 0x20 && lead < 0x7F)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF && continuation(i + 1))
        return lead == 0xC2 && byte(i + 1) < 0xA0 ? 0 : 2;
    if (lead >= 0xE0 && lead <= 0xEF && continuation(i + 1) && continuation(i + 2)) {
        const unsigned second = byte(i + 1);
        const bool overlong = lead == 0xE0 && second < 0xA0;
        const bool surrogate = lead == 0xED && second >= 0xA0;
        return overlong || surrogate ? 0 : 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4 && continuation(i + 1) && continuation(i + 2) && continuation(i + 3)) {
        const unsigned second = byte(i + 1);
        const bool outOfRange = (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90);
        return outOfRange ? 0 : 4;
    }
    return 0;
}

// A file name in quotes, safe to print on a terminal: control characters,
// bytes that are no valid UTF-8 and the backslash itself are written as
// escapes (\n, \t, \xHH, \\), so a name cannot move the cursor or change
// the terminal's state.
std::string Quoted(const std::string& path)
{
    std::string out = "'";
    for (size_t i = 0; i < path.size();) {
        const size_t length = path[i] == '\\' ? 0 : PrintableUtf8Length(path, i);
        if (length > 0) {
            out.append(path, i, length);
            i += length;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(path[i++]);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out + "'";
}

// Loads the project; a file of 0 bytes gives the starting gradient.
std::optional<std::string> LoadProject(const std::string& path, CVantelData& data)
{
    if (!FileName::EndsWithNoCase(path, ".vantelproj"))
        return Quoted(path) + " is not a project file: its name must end in .vantelproj";
    data.m_points = StartingGradient::Points();
    switch (ProjectFile::Load(path, data)) {
    case ProjectFile::LoadResult::Ok:
    case ProjectFile::LoadResult::Empty:
        return std::nullopt;
    case ProjectFile::LoadResult::CannotOpen:
        return "cannot open " + Quoted(path) + ": " + (errno == EINVAL ? "not a regular file" : std::strerror(errno));
    case ProjectFile::LoadResult::OutOfMemory:
        return "not enough memory to read " + Quoted(path);
    case ProjectFile::LoadResult::FormatError:
        break;
    }
    return Quoted(path) + " is not a valid project file (truncated or corrupt)";
}

std::optional<std::string> WriteImage(const Bitmap& bitmap, ImageFormat format, const std::string& path)
{
    if (AtomicFile::IsWriteProtected(path))
        return "cannot write " + Quoted(path) + ": the file is write-protected";
    errno = 0;
    if (WriteImageFile(bitmap, format, path))
        return std::nullopt;
    const int error = errno;
    return "cannot write " + Quoted(path) + (error ? std::string(": ") + std::strerror(error) : std::string());
}

int Render(const std::string& input, const std::string& output)
{
    const std::string extension = FileName::SplitExtension(output).extension;
    const std::optional<ImageFormat> format = ImageFormatFromExtension(extension);
    if (!format)
        return Fail("cannot write " + Quoted(output) + ": unknown image format " +
                    (extension.empty() ? "(no extension)" : Quoted(extension)) +
                    "; use .png, .jpg, .jpeg or .bmp");

    CVantelData data;
    if (const auto error = LoadProject(input, data))
        return Fail(*error);
    if (data.HasTransparency() && *format != ImageFormat::Png)
        return Fail("the gradient has transparency, which only PNG keeps; name the output .png");

    const std::shared_ptr<Bitmap> bitmap = data.Render();
    if (!bitmap)
        return Fail("cannot render an image of " + std::to_string(data.m_width) + " x " +
                    std::to_string(data.m_height) + " pixels: the size is empty or too large");
    if (const auto error = WriteImage(*bitmap, *format, output))
        return Fail(*error);
    return 0;
}

int Usage(const std::string& problem)
{
    std::fprintf(stderr, "lumora-render: %s\n%s", problem.c_str(), kUsage);
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsEnded && (arg == "-h" || arg == "--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!optionsEnded && arg == "--")
            optionsEnded = true;
        else if (!optionsEnded && arg.size() > 1 && arg[0] == '-')
            return Usage("unknown option " + Quoted(std::string(arg)));
        else
            files.emplace_back(arg);
    }
    if (files.size() != 2)
        return Usage("expected a project file and an output file, got " + std::to_string(files.size()) +
                     " argument" + (files.size() == 1 ? "" : "s"));
    return Render(files[0], files[1]);
}
