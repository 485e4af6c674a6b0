/*
 * Puts the current gradient on the clipboard as a rendered picture, as CSS text or as an SVG
 * document. The picture path renders the current snapshot, then makes two forms from it: a
 * white-backed bitmap (WhiteBacked) and a 32-bit PNG in a private temporary folder (WriteTempPng),
 * and hands the clipboard whichever of them exist. The CSS and SVG paths go through their writers;
 * when a writer cannot express the gradient, a warning gives the reason and the clipboard is left
 * alone.
 */
#include "CVantelDoc.h"

#include "DocMessages.h"
#include "imageio/CssWriter.h"
#include "imageio/ImageFormat.h"
#include "imageio/SvgWriter.h"
#include "platform/PrivateTempFolder.h"
#include "render/Bitmap.h"
#include "render/BlendOver.h"

namespace lumora {

void CVantelDoc::OnEditCopy()
{
    const std::shared_ptr<CVantelData> data = GetCurrent();
    // An image with no width or no height cannot be rendered, so nothing is copied and nothing is
    // said.
    if (!data || data->m_width <= 0 || data->m_height <= 0)
        return;
    const std::shared_ptr<const Bitmap> rendered = data->Render();
    if (!rendered)
        return;
    const std::shared_ptr<const Bitmap> picture = WhiteBacked(rendered);
    const std::string pngFile = WriteTempPng(rendered);
    // Either form is enough on its own; the copy stops quietly only when the white-backed bitmap
    // and the PNG file both failed.
    if (!picture && pngFile.empty())
        return;
    // The PNG path goes as a null pointer when its write failed, so only the bitmap is offered.
    Ui().PlaceOnClipboard(picture, pngFile.empty() ? nullptr : &pngFile);
    Ui().ShowDone(kDoneCopiedImage, {std::to_string(data->m_width), std::to_string(data->m_height)});
}

void CVantelDoc::OnEditCopyCss()
{
    const std::shared_ptr<CVantelData> data = GetCurrent();
    if (!data)
        return;
    const CssWriter::Result css = CssWriter::Background(*data);
    if (!css.value.empty()) {
        Ui().PlaceTextOnClipboard(css.value, "");
        Ui().ShowDone(kDoneCopiedCss, {});
        return;
    }
    // An empty value means the writer refused; its kind picks the warning, and any kind not listed
    // here gets the general not-exact message.
    const char* message = kMsgCssNotExact;
    if (css.kind == CssWriter::Problem::CenterAway)
        message = kMsgCssCenterAway;
    else if (css.kind == CssWriter::Problem::AlphaWithColor)
        message = kMsgCssAlphaWithColor;
    else if (css.kind == CssWriter::Problem::NoSuchShape)
        message = CssNoShapeMessage(data->DrawnShape());
    Ui().ShowWarning(message);
}

void CVantelDoc::OnEditCopySvg()
{
    const std::shared_ptr<CVantelData> data = GetCurrent();
    if (!data)
        return;
    if (!SvgWriter::CanDraw(*data)) {
        Ui().ShowWarning(SvgNoShapeMessage(data->DrawnShape()));
        return;
    }
    Ui().PlaceTextOnClipboard(SvgWriter::Document(*data), "image/svg+xml");
    Ui().ShowDone(kDoneCopiedSvg, {});
}

// An opaque rendering is its own white-backed picture: no copy is made of it.
std::shared_ptr<const Bitmap> CVantelDoc::WhiteBacked(const std::shared_ptr<const Bitmap>& source)
{
    if (!source->HasAlpha())
        return source;
    const std::shared_ptr<Bitmap> result = Bitmap::Create(source->Width(), source->Height(), false);
    if (!result)
        return nullptr;
    const uint32_t* src = source->Pixels();
    uint32_t* dst = result->Pixels();
    // Each pixel is blended over opaque white, so the copy has the rendering's colours with its
    // transparency flattened away.
    for (size_t i = 0, n = source->PixelCount(); i < n; ++i)
        dst[i] = BlendOver(src[i], 0xFFFFFFFFu);
    return result;
}

std::string CVantelDoc::WriteTempPng(const std::shared_ptr<const Bitmap>& source)
{
    // Always 32 bits with alpha: an opaque gradient is written as having one.
    const std::shared_ptr<const Bitmap> argb = Bitmap::WithAlphaChannel(source);
    const std::string path = PrivateTempFolder::GetTempImagePath();
    // The folder is private: a link found there is not the user's to follow,
    // nor a device or FIFO to write into.
    if (!argb || path.empty() || !WriteImageFile(*argb, ImageFormat::Png, path, AtomicFile::Links::Replace))
        return std::string();
    return path;
}

}  // namespace lumora
