// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.
#include "ImageFormat.h"

#include "BmpWriter.h"
#include "JpegWriter.h"
#include "PngWriter.h"
#include "platform/AtomicFile.h"
#include "platform/FileName.h"

namespace lumora {

std::optional<ImageFormat> ImageFormatFromExtension(std::string_view extension)
{
    if (FileName::EqualsNoCase(extension, ".png"))
        return ImageFormat::Png;
    // Both spellings give Jpeg; the caller keeps the extension it passed, so ".jpeg" files are not
    // renamed to ".jpg".
    if (FileName::EqualsNoCase(extension, ".jpg") || FileName::EqualsNoCase(extension, ".jpeg"))
        return ImageFormat::Jpeg;
    if (FileName::EqualsNoCase(extension, ".bmp"))
        return ImageFormat::Bmp;
    return std::nullopt;
}

bool WriteImage(const Bitmap& bitmap, ImageFormat format, FILE* out, int jpegQuality, TaskProgress* progress)
{
    switch (format) {
    case ImageFormat::Png:
        return PngWriter::Write(bitmap, out, progress);
    case ImageFormat::Jpeg:
        return JpegWriter::Write(bitmap, out, jpegQuality, progress);
    case ImageFormat::Bmp:
        return BmpWriter::Write(bitmap, out, progress);
    }
    // Reached only for a value outside the three enumerators, such as an integer cast to
    // ImageFormat.
    return false;
}

bool WriteImageFile(const Bitmap& bitmap, ImageFormat format, const std::string& path, AtomicFile::Links links)
{
    AtomicFile file(path, links);
    // The && chain stops at the first failure, so Commit runs only after Open and the whole encode
    // succeed; JPEG is written at the default quality, and no progress is reported.
    return file.Open() && WriteImage(bitmap, format, file.Stream()) && file.Commit();
}

}  // namespace lumora
