#pragma once

// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "JpegWriter.h"
#include "platform/AtomicFile.h"

namespace lumora {

class Bitmap;
class TaskProgress;

// The image formats the save routine writes.
enum class ImageFormat { Png, Jpeg, Bmp };

// ".png" -> Png, ".jpg" and ".jpeg" -> Jpeg, ".bmp" -> Bmp (case of A-Z
// ignored); nullopt for any other extension.
std::optional<ImageFormat> ImageFormatFromExtension(std::string_view extension);

// Encodes the bitmap in the format to out; jpegQuality (1..100) for JPEG.
// False when the writer fails or progress asked to stop.
bool WriteImage(const Bitmap& bitmap, ImageFormat format, FILE* out, int jpegQuality = JpegWriter::kDefaultQuality,
                TaskProgress* progress = nullptr);

// Writes the bitmap to path in the format, atomically: on failure nothing
// is left at path (an existing file stays as it was) and no temporary file
// remains. An existing write-protected target is refused. A symbolic link at
// path is written through unless links says to replace it. A character
// device or FIFO is written straight into; other kinds of file are refused
// (with Links::Replace, everything but a regular file or a link).
bool WriteImageFile(const Bitmap& bitmap, ImageFormat format, const std::string& path,
                    AtomicFile::Links links = AtomicFile::Links::WriteThrough);

}  // namespace lumora
