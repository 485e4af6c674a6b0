#include "ProjectExport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "CliMessage.h"
#include "document/CssWriter.h"
#include "document/FileName.h"
#include "document/SvgWriter.h"
#include "model/AtomicFile.h"
#include "model/Bitmap.h"
#include "model/CVantelData.h"
#include "model/GradientRenderer.h"
#include "model/ProjectFile.h"
#include "model/StartingGradient.h"

namespace lumora {

namespace {

constexpr const char* kStandardOutput = "-";

constexpr auto Quoted = &CliMessage::Quoted;

std::string Where(const std::string& output)
{
    return output == kStandardOutput ? std::string("standard output") : Quoted(output);
}

// The failure to write output, with the system's reason when there is one.
std::string CannotWrite(const std::string& output, int error)
{
    return "cannot write " + Where(output) + (error ? std::string(": ") + std::strerror(error) : std::string());
}

// What an output is when it is of a kind that is never written, else nullptr.
const char* RefusedKind(AtomicFile::Kind kind)
{
    switch (kind) {
    case AtomicFile::Kind::Folder:
        return "a folder";
    case AtomicFile::Kind::BlockDevice:
        return "a block device";
    case AtomicFile::Kind::Socket:
        return "a socket";
    case AtomicFile::Kind::File:
    case AtomicFile::Kind::Stream:
        break;
    }
    return nullptr;
}

// Runs encode on standard output or on the output file: atomically, or
// straight into a device or FIFO.
template <class Encode>
std::optional<std::string> WriteTo(const std::string& output, const Encode& encode)
{
    errno = 0;
    if (output == kStandardOutput) {
        if (encode(stdout) && std::fflush(stdout) == 0 && !std::ferror(stdout))
            return std::nullopt;
        return CannotWrite(output, errno);
    }
    if (AtomicFile::IsWriteProtected(output))
        return "cannot write " + Quoted(output) + ": the file is write-protected";
    AtomicFile file(output);
    if (!file.Open()) {
        if (const char* kind = RefusedKind(file.Found()))
            return "cannot write " + Quoted(output) + ": it is " + kind;
        return CannotWrite(output, errno);
    }
    if (encode(file.Stream()) && file.Commit())
        return std::nullopt;
    return CannotWrite(output, errno);
}

// "W x H pixels" of the project's image.
std::string SizeText(const CVantelData& data)
{
    return std::to_string(data.m_width) + " x " + std::to_string(data.m_height) + " pixels";
}

// SVG and CSS draw at the image's size, as the image formats do: none for
// an empty image.
std::optional<std::string> RequireImage(const std::string& project, const CVantelData& data)
{
    if (data.m_width > 0 && data.m_height > 0)
        return std::nullopt;
    return "cannot render " + Quoted(project) + ": an image of " + SizeText(data) + " is empty";
}

}  // namespace

// Loads the project with --interpolation applied; a file of 0 bytes gives
// the starting gradient.
std::optional<std::string> ProjectExport::Load(const std::string& project, CVantelData& data) const
{
    if (!FileName::EndsWithNoCase(project, ".vantelproj"))
        return Quoted(project) + " is not a project file: its name must end in .vantelproj";
    data.m_points = StartingGradient::Points();
    switch (ProjectFile::Load(project, data)) {
    case ProjectFile::LoadResult::Ok:
    case ProjectFile::LoadResult::Empty:
        break;
    case ProjectFile::LoadResult::CannotOpen:
        return "cannot open " + Quoted(project) + ": " + (errno == EINVAL ? "not a regular file" : std::strerror(errno));
    case ProjectFile::LoadResult::OutOfMemory:
        return "not enough memory to read " + Quoted(project);
    case ProjectFile::LoadResult::FormatError:
        return Quoted(project) + " is not a valid project file (truncated or corrupt)";
    }
    if (m_options.interpolation)
        data.m_interpolation = *m_options.interpolation;
    if (!m_options.size)
        return std::nullopt;
    if (data.m_width <= 0 || data.m_height <= 0)
        return "cannot scale " + Quoted(project) + ": its size of " + SizeText(data) + " is empty";
    data = data.ScaledTo(m_options.size->width, m_options.size->height);
    return std::nullopt;
}

std::optional<std::string> ProjectExport::Write(const std::string& project, const std::string& output) const
{
    const std::string extension = FileName::SplitExtension(output).extension;
    const std::optional<OutputFormat> format =
        m_options.format ? m_options.format : OutputFormat::FromExtension(extension);
    if (!format)
        return "cannot write " + Quoted(output) + ": unknown image format " +
               (extension.empty() ? "(no extension)" : Quoted(extension)) + "; use .png, .jpg, .jpeg, .bmp or .svg";
    if (m_options.quality && format->image != ImageFormat::Jpeg)
        return "cannot write " + Where(output) + ": --quality applies to JPEG only";

    CVantelData data;
    if (auto error = Load(project, data))
        return error;
    if (data.HasTransparency() && !format->KeepsAlpha())
        return Quoted(project) + " has transparency, which only PNG and SVG keep; write " +
               (m_options.outDir.empty() ? "a .png output" : "--format png");
    if (format->IsSvg()) {
        if (auto error = RequireImage(project, data))
            return error;
        const std::string svg = SvgWriter::Document(data);
        return WriteTo(output, [&svg](FILE* out) { return std::fputs(svg.c_str(), out) >= 0; });
    }
    if (output == kStandardOutput && isatty(STDOUT_FILENO))
        return "will not write image data to a terminal; redirect standard output";
    return WriteImage(project, data, *format, output);
}

std::optional<std::string> ProjectExport::WriteImage(const std::string& project, const CVantelData& data,
                                                     const OutputFormat& format, const std::string& output) const
{
    const GradientRenderer::Quantize quantize =
        m_options.dither ? GradientRenderer::Quantize::Dither : GradientRenderer::Quantize::Round;
    const std::shared_ptr<Bitmap> bitmap = GradientRenderer(data).Render(quantize);
    if (!bitmap)
        return "cannot render " + Quoted(project) + ": an image of " + SizeText(data) + " is empty or too large";
    const int quality = m_options.quality.value_or(JpegWriter::kDefaultQuality);
    return WriteTo(output, [&](FILE* out) { return lumora::WriteImage(*bitmap, *format.image, out, quality); });
}

std::optional<std::string> ProjectExport::PrintCss(const std::string& project) const
{
    CVantelData data;
    if (auto error = Load(project, data))
        return error;
    if (auto error = RequireImage(project, data))
        return error;
    const CssWriter::Result css = CssWriter::Background(data);
    if (css.value.empty())
        return "CSS cannot draw " + Quoted(project) + " exactly: " + css.problem + "; use --svg";
    std::printf("%s\n", css.value.c_str());
    return std::fflush(stdout) == 0 ? std::nullopt : std::optional<std::string>(CannotWrite(kStandardOutput, errno));
}

}  // namespace lumora
