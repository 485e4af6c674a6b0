/*
 * Turns one input into lumora-render's output. Write and PrintCss each call Load, which picks a
 * reader from the options and the input's name, then applies the library gradient, --interpolation
 * and --size to what was read. CSS goes through LoadCss, and SVG and GIMP gradients through
 * LoadGradientFile; both share Import, which turns an ImportError into a message. Any other input
 * must be a .vantelproj, read by LoadProject. Write checks the format and its options before
 * reading, then checks the data against the format, and maps each ExportJob result to a message.
 */
#include "ProjectExport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "CliMessage.h"
#include "gradlib/GradientTransfer.h"
#include "imageio/CssWriter.h"
#include "imageio/ExportJob.h"
#include "imageio/VectorExport.h"
#include "interchange/CssGradientReader.h"
#include "interchange/GradientFile.h"
#include "interchange/ImportError.h"
#include "model/CVantelData.h"
#include "model/ProjectFile.h"
#include "model/StartingGradient.h"
#include "platform/FileName.h"

namespace lumora {

namespace {

// The output name that means standard output; Where shows it as the words "standard output"
// instead of quoting it.
constexpr const char* kStandardOutput = "-";

// A pointer to CliMessage::Quoted, so the many messages below can call it without the class name.
constexpr auto Quoted = &CliMessage::Quoted;

std::string Where(const std::string& output)
{
    // Every other output name is quoted, so a name with spaces stays readable in the message.
    return output == kStandardOutput ? std::string("standard output") : Quoted(output);
}

// The failure to write output, with the system's reason when there is one.
std::string CannotWrite(const std::string& output, int error)
{
    // An error of 0 adds nothing, so the message reads just "cannot write" and the place; a
    // non-zero error appends ": " and strerror's text.
    return "cannot write " + Where(output) + (error ? std::string(": ") + std::strerror(error) : std::string());
}

// What an output of a kind that is never written is.
const char* RefusedKind(AtomicFile::Kind kind)
{
    // File and Stream are kinds that are written, so they fall to the generic text after the
    // switch.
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
    return "of a kind that is not written";
}

// "W x H pixels" of the project's image.
std::string SizeText(const CVantelData& data)
{
    // A 0 x 5 image gives "0 x 5 pixels".
    return std::to_string(data.m_width) + " x " + std::to_string(data.m_height) + " pixels";
}

// SVG and CSS draw at the image's size, as the image formats do: none for
// an empty image.
std::optional<std::string> RequireImage(const std::string& project, const CVantelData& data)
{
    // Both sides must be positive. A width of 0 with a height of 400 gives the message ending "an
    // image of 0 x 400 pixels is empty".
    if (data.m_width > 0 && data.m_height > 0)
        return std::nullopt;
    return "cannot render " + Quoted(project) + ": an image of " + SizeText(data) + " is empty";
}

}  // namespace

// CSS is drawn on an element of the --size given, so it is read at that
// size; an SVG or GIMP gradient is read as a project is opened and then
// scaled to --size like one. --interpolation applies to every input.
std::optional<std::string> ProjectExport::Load(const std::string& input, CVantelData& data) const
{
    // CSS is chosen either by --from-css, whose text is read in place of a file, or by a .css name
    // in any letter case.
    const bool css = m_options.fromCss || FileName::EndsWithNoCase(input, ".css");
    // --gradient is refused before reading for any input whose name is not .svg, since only the
    // SVG reader uses the id.
    if (!m_options.gradientId.empty() && !FileName::EndsWithNoCase(input, ".svg"))
        return "cannot read " + Quoted(input) + " with --gradient: it chooses among an SVG file's gradients";
    std::optional<std::string> error;
    // The order decides the reader: CSS wins over the gradient-file test, and anything left over
    // is treated as a project.
    if (css)
        error = LoadCss(input, data);
    else if (GradientFile::IsGradientFileName(input))
        error = LoadGradientFile(input, data);
    else
        error = LoadProject(input, data);
    if (error)
        return error;
    // The library gradient and then --interpolation are applied after reading, so they act on
    // every kind of input, and the option's method overrides the input's own.
    if (m_options.gradient)
        GradientTransfer::Apply(data, *m_options.gradient, false);
    if (m_options.interpolation)
        data.m_interpolation = *m_options.interpolation;
    // CSS was already read at --size, so it is not scaled again. Without --size, every input keeps
    // the size it was read at.
    if (css || !m_options.size)
        return std::nullopt;
    // A zero or negative side is refused here rather than passed to FittedTo.
    if (data.m_width <= 0 || data.m_height <= 0)
        return "cannot scale " + Quoted(input) + ": its size of " + SizeText(data) + " is empty";
    // Without --fit the picture is stretched. A 400 x 400 input with --size 1920x1080 is scaled by
    // 4.8 across and 2.7 down.
    data = data.FittedTo(m_options.size->width, m_options.size->height, m_options.fit.value_or(ImageFit::Stretch));
    return std::nullopt;
}

std::optional<std::string> ProjectExport::LoadCss(const std::string& input, CVantelData& data) const
{
    // CSS is read directly at --size and never goes through FittedTo, so --fit has nothing to act
    // on.
    if (m_options.fit)
        return "cannot read " + Quoted(input) + " with --fit: a CSS gradient is read at the --size given";
    // A default CVantelData gives a new project's size, which is used when --size is absent.
    const CVantelData starting;
    const int32_t width = m_options.size ? m_options.size->width : starting.m_width;
    const int32_t height = m_options.size ? m_options.size->height : starting.m_height;
    // --from-css text goes to CssGradientReader; a .css file goes to GradientFile::Read with an
    // empty gradient id.
    return Import(input, data, [&] {
        return m_options.fromCss ? CssGradientReader::Read(*m_options.fromCss, width, height)
                                 : GradientFile::Read(input, {width, height, ""});
    });
}

std::optional<std::string> ProjectExport::LoadGradientFile(const std::string& input, CVantelData& data) const
{
    // SVG and GIMP files are read at a new project's size, and Load scales them afterwards when
    // --size is given.
    const CVantelData starting;
    return Import(input, data,
                  [&] { return GradientFile::Read(input, {starting.m_width, starting.m_height, m_options.gradientId}); });
}

std::optional<std::string> ProjectExport::Import(const std::string& input, CVantelData& data,
                                                 const std::function<ImportedGradient()>& read)
{
    // data is assigned only after read returns and its notices are printed. When read throws an
    // ImportError, data is left as it was.
    try {
        const ImportedGradient imported = read();
        for (const std::string& notice : imported.notices)
            CliMessage::Print("note: " + Quoted(input) + ": " + notice);
        data = imported.data;
    } catch (const ImportError& error) {
        return "cannot read " + Quoted(input) + ": " + error.Located();
    }
    return std::nullopt;
}

// A file of 0 bytes gives the starting gradient.
std::optional<std::string> ProjectExport::LoadProject(const std::string& project, CVantelData& data) const
{
    // Only a .vantelproj name is read as a project, so an unknown extension fails here with the
    // list of accepted inputs.
    if (!FileName::EndsWithNoCase(project, ".vantelproj"))
        return Quoted(project) +
               " is not a project or gradient file: its name must end in .vantelproj, .css, .svg or .ggr";
    // The points are seeded before loading, so a load that reports Empty still succeeds with the
    // starting gradient.
    data.m_points = StartingGradient::Points();
    switch (ProjectFile::Load(project, data)) {
    case ProjectFile::LoadResult::Ok:
    case ProjectFile::LoadResult::Empty:
        break;
    case ProjectFile::LoadResult::CannotOpen:
        // errno is read right after Load reports CannotOpen. EINVAL is shown as "not a regular
        // file"; any other code is shown through strerror.
        return "cannot open " + Quoted(project) + ": " + (errno == EINVAL ? "not a regular file" : std::strerror(errno));
    case ProjectFile::LoadResult::OutOfMemory:
        return "not enough memory to read " + Quoted(project);
    case ProjectFile::LoadResult::FormatError:
        return Quoted(project) + " is not a valid project file (truncated or corrupt)";
    }
    return std::nullopt;
}

std::optional<std::string> ProjectExport::Write(const std::string& project, const std::string& output) const
{
    const std::string extension = FileName::SplitExtension(output).extension;
    // --format wins over the extension. out.jpeg gives JPEG without --format, and PNG with
    // --format png.
    const std::optional<OutputFormat> format =
        m_options.format ? m_options.format : OutputFormat::FromExtension(extension);
    if (!format)
        return "cannot write " + Quoted(output) + ": unknown image format " +
               (extension.empty() ? "(no extension)" : Quoted(extension)) + "; use .png, .jpg, .jpeg, .bmp or .svg";
    // These option checks come before Load, so a misplaced --quality or --background fails without
    // reading the input.
    if (m_options.quality && format->image != ImageFormat::Jpeg)
        return "cannot write " + Where(output) + ": --quality applies to JPEG only";
    if (m_options.background && format->KeepsAlpha())
        return "cannot write " + Where(output) + ": --background applies to JPEG and BMP only";

    CVantelData data;
    if (auto error = Load(project, data))
        return error;
    // Transparency can only be checked after loading. The hint names --format png in a batch,
    // where output names are made for you, and a .png output otherwise.
    if (data.HasTransparency() && !format->KeepsAlpha() && !m_options.background)
        return Quoted(project) + " has transparency, which only PNG and SVG keep; write " +
               (m_options.outDir.empty() ? "a .png output" : "--format png") + " or give --background";
    // SVG needs a non-empty image here. For the image formats, ExportJob reports an empty image as
    // CannotRender.
    if (format->IsSvg()) {
        if (auto error = RequireImage(project, data))
            return error;
    } else if (output == kStandardOutput && isatty(STDOUT_FILENO)) {
        return "will not write image data to a terminal; redirect standard output";
    }
    // Without --quality the quality is JpegWriter's default. Other formats given --quality were
    // already refused above.
    ExportSettings settings{*format, m_options.dither, m_options.quality.value_or(JpegWriter::kDefaultQuality)};
    if (m_options.background)
        settings.background = *m_options.background;
    const ExportJob job(data, settings);
    // "-" is written to stdout; any other name goes through WriteFile. The outcome carries the
    // kind found and the error code used by the messages below.
    const ExportJob::Outcome outcome = output == kStandardOutput ? job.WriteStream(stdout) : job.WriteFile(output);
    switch (outcome.result) {
    case ExportJob::Result::Written:
        return std::nullopt;
    case ExportJob::Result::CannotRender:
        return "cannot render " + Quoted(project) + ": an image of " + SizeText(data) + " is empty or too large";
    case ExportJob::Result::WriteProtected:
        return "cannot write " + Quoted(output) + ": the file is write-protected";
    case ExportJob::Result::Refused:
        return "cannot write " + Quoted(output) + ": it is " + RefusedKind(outcome.found);
    case ExportJob::Result::NoSvgShape:
        return "cannot write " + Quoted(output) + ": SVG has no " + VectorExport::ShapeName(data) + " gradient";
    // Stopped and CannotWrite share the generic message, with the system's reason when
    // outcome.error is non-zero.
    case ExportJob::Result::Stopped:
    case ExportJob::Result::CannotWrite:
        break;
    }
    return CannotWrite(output, outcome.error);
}

std::optional<std::string> ProjectExport::PrintCss(const std::string& project) const
{
    CVantelData data;
    // Loads just as Write does, but with no format checks. CSS draws at the image's size, so an
    // empty image is refused next.
    if (auto error = Load(project, data))
        return error;
    if (auto error = RequireImage(project, data))
        return error;
    const CssWriter::Result css = CssWriter::Background(data);
    // NoSuchShape means CSS cannot draw the shape at all. An empty value with a problem means no
    // exact CSS exists, and --svg is suggested instead.
    if (css.kind == CssWriter::Problem::NoSuchShape)
        return "CSS cannot draw " + Quoted(project) + ": " + css.problem;
    if (css.value.empty())
        return "CSS cannot draw " + Quoted(project) + " exactly: " + css.problem + "; use --svg";
    std::printf("%s\n", css.value.c_str());
    // The flush shows whether the value reached standard output; when it fails, errno supplies the
    // reason.
    return std::fflush(stdout) == 0 ? std::nullopt : std::optional<std::string>(CannotWrite(kStandardOutput, errno));
}

}  // namespace lumora
