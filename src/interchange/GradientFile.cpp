#include "GradientFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

#include "CssGradientReader.h"
#include "ImportError.h"
#include "platform/FileName.h"

namespace lumora {

namespace {

// The whole file, refused past kMaxBytes and when it is no regular file
// (a FIFO or device could be endless).
std::string Contents(const std::string& path)
{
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
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
        text.append(buffer, n);
        if (int64_t(text.size()) > GradientFile::kMaxBytes)
            throw ImportError("the file is larger than " + std::to_string(GradientFile::kMaxBytes) +
                              " bytes, more than a gradient needs");
    }
    if (std::ferror(file.get()))
        throw ImportError(std::string("cannot read: ") + std::strerror(errno));
    return text;
}

}  // namespace

bool GradientFile::IsGradientFileName(const std::string& path)
{
    return FileName::EndsWithNoCase(path, ".css");
}

ImportedGradient GradientFile::Read(const std::string& path, const Request& request)
{
    if (!IsGradientFileName(path))
        throw ImportError("not a gradient file: its name must end in .css");
    return CssGradientReader::Read(Contents(path), request.width, request.height);
}

}  // namespace lumora
