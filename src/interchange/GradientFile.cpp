/*
 * Chooses a reader by the path's extension and hands it the whole file as text, read under a size
 * cap that also depends on the extension: SvgXml::kMaxBytes for SVG, kMaxBytes otherwise. Read
 * checks the name before touching the file, so an unknown extension throws without opening
 * anything. GradientNames reads only SVG files and returns an empty list for the other kinds.
 * Every failure, from the file system or a reader, reaches the caller as ImportError.
 */
#include "GradientFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

#include "CssGradientReader.h"
#include "GgrReader.h"
#include "ImportError.h"
#include "SvgGradientReader.h"
#include "SvgXml.h"
#include "platform/FileName.h"

namespace lumora {

namespace {

bool IsSvg(const std::string& path)
{
    return FileName::EndsWithNoCase(path, ".svg");
}

// The whole file, refused past maxBytes and when it is no regular file
// (a FIFO or device could be endless).
std::string Contents(const std::string& path, int64_t maxBytes)
{
    // stat runs before fopen so that a FIFO or device is refused by its type and is never opened.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        throw ImportError(std::string("cannot open: ") + std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        throw ImportError("cannot open: not a regular file");
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        throw ImportError(std::string("cannot open: ") + std::strerror(errno));
    std::string text;
    char buffer[1 << 14];
    // The size is checked after each 16384-byte chunk, so a file of exactly maxBytes passes. With
    // maxBytes 1 << 20, 64 chunks reach 1048576, which is not over the cap, and the 65th chunk, at
    // 1064960 bytes, throws.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
        text.append(buffer, n);
        if (int64_t(text.size()) > maxBytes)
            throw ImportError("the file is larger than " + std::to_string(maxBytes) +
                              " bytes, more than a gradient needs");
    }
    // fread returns 0 both at end of file and on error; ferror tells them apart so a failed read
    // is not taken for a short file.
    if (std::ferror(file.get()))
        throw ImportError(std::string("cannot read: ") + std::strerror(errno));
    return text;
}

std::string Contents(const std::string& path)
{
    return Contents(path, IsSvg(path) ? int64_t(SvgXml::kMaxBytes) : GradientFile::kMaxBytes);
}

}  // namespace

bool GradientFile::IsGradientFileName(const std::string& path)
{
    return FileName::EndsWithNoCase(path, ".css") || IsSvg(path) || FileName::EndsWithNoCase(path, ".ggr");
}

ImportedGradient GradientFile::Read(const std::string& path, const Request& request)
{
    if (!IsGradientFileName(path))
        throw ImportError("not a gradient file: its name must end in .css, .svg or .ggr");
    const std::string text = Contents(path);
    if (IsSvg(path))
        return SvgGradientReader::Read(text, request.svgId, request.width, request.height);
    if (FileName::EndsWithNoCase(path, ".ggr"))
        return GgrReader::Read(text);
    // Only a .css name can reach this line, because IsGradientFileName has already passed.
    return CssGradientReader::Read(text, request.width, request.height);
}

std::vector<std::string> GradientFile::GradientNames(const std::string& path)
{
    std::vector<std::string> names;
    if (!IsSvg(path))
        return names;
    // The file is read afresh here, under the same SVG cap as Read.
    for (const SvgGradientReader::Entry& entry : SvgGradientReader::List(Contents(path)))
        names.push_back(entry.id);
    return names;
}

}  // namespace lumora
