// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.
#include "ExportJob.h"

#include <cerrno>
#include <new>
#include <utility>

#include "SvgWriter.h"
#include "platform/TaskProgress.h"
#include "render/Bitmap.h"
#include "render/BlendOver.h"
#include "render/GradientRenderer.h"

// Decisions:
// - The picture is rendered before the file is touched: a picture that
//   cannot be had leaves no trace, and a write-protected file is reported
//   only for a picture that could be written.
// - A format without alpha gets the picture drawn over the background
//   colour, in place: the bitmap keeps its alpha flag but every pixel is
//   opaque, and those writers take the colour channels only.
// - Progress: rendering counts as a tenth of the whole, encoding as the rest.
//   Measured at 16384 x 16384, rendering took from a fortieth of the time
//   (PNG, the slowest encoder) to a fifth (JPEG, the fastest).

namespace lumora {

namespace {

constexpr double kRenderShare = 0.1;

void DrawOver(Bitmap& bitmap, uint32_t background)
{
    uint32_t* pixels = bitmap.Pixels();
    for (size_t i = 0, n = bitmap.PixelCount(); i < n; ++i)
        pixels[i] = BlendOver(pixels[i], background);
}

}  // namespace

ExportJob::ExportJob(CVantelData data, ExportSettings settings) : m_data(std::move(data)), m_settings(settings) {}

ExportJob::Outcome ExportJob::Failed(TaskProgress* progress, int error)
{
    if (progress && progress->StopRequested())
        return {Result::Stopped, 0};
    return {Result::CannotWrite, error};
}

ExportJob::Outcome ExportJob::Render(TaskProgress* progress, std::shared_ptr<const Bitmap>& bitmap) const
{
    if (m_settings.format.IsSvg())
        return SvgWriter::CanDraw(m_data) ? Outcome{} : Outcome{Result::NoSvgShape, 0};
    if (progress)
        progress->BeginStep(kRenderShare);
    const auto quantize = m_settings.dither ? GradientRenderer::Quantize::Dither : GradientRenderer::Quantize::Round;
    std::shared_ptr<Bitmap> rendered;
    try {
        rendered = GradientRenderer(m_data).Render(quantize, progress);
    } catch (const std::bad_alloc&) {
        // As a bitmap whose memory cannot be had.
    }
    if (rendered && rendered->HasAlpha() && !m_settings.format.KeepsAlpha())
        DrawOver(*rendered, m_settings.background);
    bitmap = std::move(rendered);
    if (bitmap)
        return {};
    if (progress && progress->StopRequested())
        return {Result::Stopped, 0};
    return {Result::CannotRender, 0};
}

bool ExportJob::Encode(const Bitmap* bitmap, FILE* out, TaskProgress* progress) const
{
    if (progress)
        progress->BeginStep(bitmap ? 1.0 - kRenderShare : 1.0);
    if (!bitmap)
        return std::fputs(SvgWriter::Document(m_data).c_str(), out) >= 0;
    return WriteImage(*bitmap, *m_settings.format.image, out, m_settings.quality, progress);
}

ExportJob::Outcome ExportJob::WriteFile(const std::string& path, TaskProgress* progress) const
{
    std::shared_ptr<const Bitmap> bitmap;
    if (const Outcome rendered = Render(progress, bitmap); rendered.result != Result::Written)
        return rendered;
    if (AtomicFile::IsWriteProtected(path))
        return {Result::WriteProtected, EACCES};
    errno = 0;
    AtomicFile file(path);
    if (!file.Open()) {
        if (file.Found() != AtomicFile::Kind::File && file.Found() != AtomicFile::Kind::Stream)
            return {Result::Refused, errno, file.Found()};
        return Failed(progress, errno);
    }
    if (Encode(bitmap.get(), file.Stream(), progress) && file.Commit())
        return {};
    return Failed(progress, errno);
}

ExportJob::Outcome ExportJob::WriteStream(FILE* out, TaskProgress* progress) const
{
    std::shared_ptr<const Bitmap> bitmap;
    if (const Outcome rendered = Render(progress, bitmap); rendered.result != Result::Written)
        return rendered;
    errno = 0;
    if (Encode(bitmap.get(), out, progress) && std::fflush(out) == 0 && !std::ferror(out))
        return {};
    return Failed(progress, errno);
}

}  // namespace lumora
