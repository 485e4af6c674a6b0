/*
 * Brings gradients in from files and from clipboard CSS, and writes the points out as a GIMP
 * gradient file. ImportFile reads through ReadImport at the current image size, then either
 * replaces the points in one history step (ReplacePoints) or, after SaveModified, starts a new
 * untitled document from the import (StartFromImport). OnEditPasteCss sends text that holds a
 * gradient to PasteCssGradient and anything else to PasteCssColor; an ImportError from any reader
 * ends as a warning. ShowImportDone words the status bar for all three, adding the reader's
 * notices when there are any.
 */
#include "CVantelDoc.h"

#include <algorithm>
#include <cerrno>

#include "DocMessages.h"
#include "gradlib/GradientTransfer.h"
#include "interchange/CssColorReader.h"
#include "interchange/CssGradientReader.h"
#include "interchange/GgrWriter.h"
#include "interchange/GradientFile.h"
#include "interchange/ImportError.h"
#include "platform/AtomicFile.h"

// Gradients come in at the image's size: a CSS gradient is drawn on an
// element of that size, and an SVG without a viewport of its own fills it.
// Replacing the points brings the segment curves and the interpolation
// method along, since together they make the colours between the points;
// the shape, geometry and size stay the document's own.

namespace lumora {

namespace {

std::string JoinNotices(const std::vector<std::string>& notices)
{
    std::string joined;
    // Notices are joined with "; " and no separator before the first: {"a", "b"} gives "a; b".
    for (const std::string& notice : notices)
        joined += (joined.empty() ? "" : "; ") + notice;
    return joined;
}

// The first point focused and selected, the others neither, as a new
// project starts.
void SelectFirstPoint(std::vector<GradientPoint>& points)
{
    for (GradientPoint& point : points)
        point.flags = 0;
    if (!points.empty())
        points.front().flags = GPF_FOCUSED | GPF_SELECTED;
}

std::string LastPart(const std::string& path)
{
    // With no slash, rfind gives npos and npos + 1 wraps to 0, so the whole string comes back.
    return path.substr(path.rfind('/') + 1);
}

}  // namespace

CVantelDoc::ImportOutcome CVantelDoc::ImportFile(const std::string& path)
{
    const std::optional<ImportedGradient> imported = ReadImport(path);
    if (!imported)
        return ImportOutcome::Unchanged;
    const auto current = GetCurrent();
    IDocumentUi::ImportTarget target = IDocumentUi::ImportTarget::ReplacePoints;
    // With no points there is nothing to lose, so the points are replaced without asking.
    if (current && !current->m_points.empty())
        target = Ui().AskImportTarget();
    ImportOutcome outcome = ImportOutcome::Unchanged;
    if (target == IDocumentUi::ImportTarget::ReplacePoints) {
        ReplacePoints(imported->data);
        outcome = ImportOutcome::PointsReplaced;
    } else if (target == IDocumentUi::ImportTarget::NewDocument && SaveModified()) {
        StartFromImport(imported->data);
        outcome = ImportOutcome::NewDocument;
    }
    if (outcome != ImportOutcome::Unchanged)
        ShowImportDone(kDoneImported, kDoneImportedNotice, {LastPart(path)}, imported->notices);
    return outcome;
}

std::optional<ImportedGradient> CVantelDoc::ReadImport(const std::string& path)
{
    const auto current = GetCurrent();
    GradientFile::Request request;
    // Without a snapshot, the size of a default-constructed CVantelData is used.
    request.width = current ? current->m_width : CVantelData().m_width;
    request.height = current ? current->m_height : CVantelData().m_height;
    try {
        const std::vector<std::string> names = GradientFile::GradientNames(path);
        if (names.size() > 1) {
            const std::optional<size_t> chosen = Ui().AskGradientChoice(names);
            // A cancelled or out-of-range choice stops the import without a message.
            if (!chosen || *chosen >= names.size())
                return std::nullopt;
            request.svgId = names[*chosen];
        }
        Ui().BeginWaitCursor();
        std::optional<ImportedGradient> imported;
        try {
            imported = GradientFile::Read(path, request);
        } catch (const ImportError&) {
            Ui().EndWaitCursor();
            throw;
        }
        Ui().EndWaitCursor();
        return imported;
    } catch (const ImportError& error) {
        Ui().ShowFileWarning(kMsgImportFailed, path, error.Located());
    }
    return std::nullopt;
}

void CVantelDoc::StartFromImport(const CVantelData& imported)
{
    DeleteContents();
    CVantelData& data = *GetCurrent();
    // The whole imported gradient replaces the snapshot left by DeleteContents, size included,
    // with no history step.
    data = imported;
    SelectFirstPoint(data.m_points);
    ClearPathName();
    SetModifiedFlag(false);
    SetTitle(kUntitled);
    UpdateAllViews(nullptr, HINT_ALL);
}

void CVantelDoc::ReplacePoints(const CVantelData& from)
{
    ApplyEdit(nullptr, HINT_ALL, [&](CVantelData& d) {
        GradientTransfer::Apply(d, from, false);
        // The interpolation method is copied as well, since it shapes the colours between the
        // points.
        d.m_interpolation = from.m_interpolation;
    });
}

// ---- Paste ----

void CVantelDoc::OnEditPasteCss()
{
    const std::string text = Ui().ClipboardText();
    // Text that is empty or only whitespace counts as no text at all.
    if (text.find_first_not_of(" \t\r\n\f") == std::string::npos) {
        Ui().ShowFileWarning(kMsgPasteCssFailed, "", kMsgPasteCssNoText);
        return;
    }
    try {
        if (CssGradientReader::HoldsGradient(text))
            PasteCssGradient(text);
        else
            PasteCssColor(text);
    } catch (const ImportError& error) {
        Ui().ShowFileWarning(kMsgPasteCssFailed, "", error.Located());
    }
}

void CVantelDoc::PasteCssGradient(std::string_view text)
{
    const auto current = GetCurrent();
    if (!current)
        return;
    const ImportedGradient imported = CssGradientReader::Read(text, current->m_width, current->m_height);
    ApplyEdit(nullptr, HINT_ALL, [&](CVantelData& d) {
        // The image size is saved before the assignment and written back after it, so a pasted
        // gradient keeps the document's size.
        const int32_t width = d.m_width;
        const int32_t height = d.m_height;
        d = imported.data;
        d.m_width = width;
        d.m_height = height;
        SelectFirstPoint(d.m_points);
    });
    ShowImportDone(kDonePastedCss, kDonePastedCssNotice, {}, imported.notices);
}

void CVantelDoc::PasteCssColor(std::string_view text)
{
    std::vector<std::string> notices;
    // The colour is read before anything else is checked, so text that is not a colour ends as an
    // ImportError in OnEditPasteCss.
    const uint32_t color = CssColorReader::Read(text, notices);
    const auto current = GetCurrent();
    if (!current)
        return;
    const bool anySelected = std::any_of(current->m_points.begin(), current->m_points.end(),
                                         [](const GradientPoint& p) { return (p.flags & GPF_SELECTED) != 0; });
    // With no selected point there is nowhere to put the colour: a warning, and no history step.
    if (!anySelected) {
        Ui().ShowWarning(kMsgPasteNeedsSelection);
        return;
    }
    ApplyEdit(nullptr, HINT_POINTS, [&](CVantelData& d) {
        for (GradientPoint& point : d.m_points) {
            if (point.flags & GPF_SELECTED)
                point.color = color;
        }
    });
    ShowImportDone(kDonePastedCss, kDonePastedCssNotice, {}, notices);
}

void CVantelDoc::ShowImportDone(const char* done, const char* withNotice, std::vector<std::string> arguments,
                                const std::vector<std::string>& notices)
{
    if (notices.empty()) {
        Ui().ShowDone(done, arguments);
        return;
    }
    // The joined notices become the last argument: an import with notices "a" and "b" gets {file
    // name, "a; b"}.
    arguments.push_back(JoinNotices(notices));
    Ui().ShowDone(withNotice, arguments);
}

// ---- GIMP gradient out ----

void CVantelDoc::OnFileExportGgr()
{
    const std::shared_ptr<CVantelData> data = GetCurrent();
    if (!data)
        return;
    IDocumentUi::SaveDialogRequest request;
    request.untitled = GetPathName().empty();
    const std::string stem =
        request.untitled ? kUntitled : FileName::SplitExtension(FileName::DropExtension(GetPathName())).stem;
    request.initialPath = stem + ".ggr";
    request.defaultExtension = "ggr";
    request.filters = {{kFilterGgr, {"*.ggr"}}};
    const std::optional<std::string> path = Ui().AskSaveFileName(request);
    if (!path)
        return;
    const FileName::Split chosen = FileName::SplitExtension(*path);
    // The comparison ignores case, so ".GGR" passes as well.
    if (!FileName::EqualsNoCase(chosen.extension, ".ggr")) {
        Ui().ShowWarning(kMsgExportNeedsGgr);
        return;
    }
    // The gradient's name inside the file is the chosen file name without its folder and its
    // extension.
    const std::string text = GgrWriter::Write(*data, LastPart(chosen.stem));
    // errno is cleared so that the logged reason comes from this write and not from an earlier
    // call; when no step sets it, 0 is logged.
    errno = 0;
    AtomicFile file(*path);
    // Open, Write and Commit run in order and the first failure stops the chain.
    if (!(file.Open() && file.Write(text.data(), text.size()) && file.Commit())) {
        LogWriteFailure(*path, errno);
        Ui().ShowWarning(kMsgGgrNotSaved);
        return;
    }
    Ui().ShowDone(kDoneWrittenGgr, {LastPart(*path)});
}

}  // namespace lumora
