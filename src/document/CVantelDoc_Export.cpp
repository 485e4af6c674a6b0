#include "CVantelDoc.h"

// Decisions:
// - The export works on a copy of the current snapshot, scaled to the chosen
//   size: edits made while it runs do not reach it, and it changes nothing
//   of the document.
// - The dialog's format decides what is written; the chosen name must carry
//   one of that format's extensions (the file dialog adds it to a name that
//   has none), so that a name never says another format than its content.
// - A transparent picture may be written in any format: JPEG and BMP draw
//   it over the background colour chosen in the dialog.
// - An image too small to render is refused before any dialog, and the
//   failures are worded as for saving; a stopped export says nothing.

#include "DocMessages.h"
#include "imageio/SvgWriter.h"
#include "platform/TaskProgress.h"

namespace lumora {

namespace {

// The warning for a chosen name without the format's extension.
const char* NeedsExtension(const OutputFormat& format)
{
    if (!format.image)
        return kMsgExportNeedsSvg;
    switch (*format.image) {
    case ImageFormat::Jpeg:
        return kMsgExportNeedsJpg;
    case ImageFormat::Bmp:
        return kMsgExportNeedsBmp;
    case ImageFormat::Png:
        break;
    }
    return kMsgExportNeedsPng;
}

}  // namespace

void CVantelDoc::OnFileExport()
{
    const std::shared_ptr<CVantelData> data = GetCurrent();
    if (!data)
        return;
    if (data->m_width <= 0 || data->m_height <= 0) {
        Ui().ShowWarning(kMsgCannotRender);
        return;
    }
    const bool transparent = data->HasTransparency();
    const std::optional<IDocumentUi::ExportChoice> choice =
        Ui().AskExportSettings({.width = data->m_width, .height = data->m_height, .transparent = transparent});
    if (!choice)
        return;
    if (choice->settings.format.IsSvg() && !SvgWriter::CanDraw(*data)) {
        Ui().ShowWarning(SvgNoShapeMessage(data->DrawnShape()));
        return;
    }
    const std::optional<std::string> path = AskExportName(choice->settings.format);
    if (!path)
        return;
    const ExportJob job(data->FittedTo(choice->width, choice->height, choice->fit), choice->settings);
    ExportJob::Outcome outcome;
    Ui().RunExport([&](TaskProgress& progress) { outcome = job.WriteFile(*path, &progress); });
    ReportExport(outcome, *path);
    if (outcome.result == ExportJob::Result::Written)
        Ui().ShowDone(kDoneExported, {path->substr(path->rfind('/') + 1), std::to_string(choice->width),
                                      std::to_string(choice->height)});
}

std::optional<std::string> CVantelDoc::AskExportName(const OutputFormat& format)
{
    IDocumentUi::SaveDialogRequest request;
    request.untitled = GetPathName().empty();
    const std::string stem =
        request.untitled ? kUntitled : FileName::SplitExtension(FileName::DropExtension(GetPathName())).stem;
    request.initialPath = stem + format.extension;
    request.defaultExtension = format.extension.substr(1);
    request.filters = {FormatFilter(format.image)};
    const std::optional<std::string> chosen = Ui().AskSaveFileName(request);
    if (!chosen)
        return std::nullopt;
    const std::optional<OutputFormat> named = OutputFormat::FromExtension(FileName::SplitExtension(*chosen).extension);
    if (!named || named->image != format.image) {
        Ui().ShowWarning(NeedsExtension(format));
        return std::nullopt;
    }
    return chosen;
}

void CVantelDoc::ReportExport(const ExportJob::Outcome& outcome, const std::string& path)
{
    switch (outcome.result) {
    case ExportJob::Result::Written:
    case ExportJob::Result::Stopped:
        return;
    case ExportJob::Result::CannotRender:
        Ui().ShowWarning(kMsgCannotRender);
        return;
    case ExportJob::Result::NoSvgShape:
        Ui().ShowWarning(SvgNoShapeMessage(CheckedShape()));
        return;
    case ExportJob::Result::WriteProtected:
    case ExportJob::Result::Refused:
    case ExportJob::Result::CannotWrite:
        LogWriteFailure(path, outcome.error);
        Ui().ShowWarning(kMsgImageNotSaved);
        return;
    }
}

}  // namespace lumora
