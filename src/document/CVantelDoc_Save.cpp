/*
 * Saves the document as a rendered image plus a project file named after it, the image path with
 * the project extension appended. SaveModified and SaveProject lead in. ChooseImageName picks the
 * image name from the current path or through AskImageName's dialog. WriteImageAndProject writes
 * both files and marks the history saved. A picture with transparency must go to PNG; other
 * pictures may also use JPEG or BMP. Failed writes are reported in a message box and logged
 * through WriteLogged.
 */
#include "CVantelDoc.h"

// Decisions:
// - A failed write names its path and the system's reason (errno) in a line
//   on standard error; the message box keeps its fixed text.

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "DocMessages.h"
#include "imageio/ImageFormat.h"
#include "model/ProjectFile.h"
#include "render/Bitmap.h"

namespace lumora {

template <class Write>
bool CVantelDoc::WriteLogged(const std::string& path, const Write& write)
{
    // Clearing errno first means a writer that fails without setting it logs "reason unknown", not
    // an older error.
    errno = 0;
    if (write())
        return true;
    LogWriteFailure(path, errno);
    return false;
}

void CVantelDoc::LogWriteFailure(const std::string& path, int error)
{
    std::fprintf(stderr, "lumora: cannot write \"%s\": %s\n", path.c_str(),
                 error != 0 ? std::strerror(error) : "reason unknown");
}

bool CVantelDoc::SaveModified()
{
    if (!IsModified())
        return true;
    switch (Ui().AskSaveChanges(kMsgSaveChanges)) {
    case IDocumentUi::SaveChangesAnswer::Yes:
        // Cancel in the save dialog makes SaveProject false, so the caller's close or open stops
        // too.
        return SaveProject(false);
    case IDocumentUi::SaveChangesAnswer::No:
        return true;
    case IDocumentUi::SaveChangesAnswer::Cancel:
        break;
    }
    return false;
}

bool CVantelDoc::SaveProject(bool askName)
{
    const std::shared_ptr<CVantelData> data = GetCurrent();
    if (!data)
        return false;
    // Whether transparency exists decides if only PNG is allowed, both for the proposed name and
    // the dialog's filters.
    const bool transparent = data->HasTransparency();
    Ui().BeginWaitCursor();
    const std::shared_ptr<Bitmap> bitmap = data->Render();
    Ui().EndWaitCursor();
    if (!bitmap) {
        Ui().ShowWarning(kMsgCannotRender);
        return false;
    }
    const std::optional<FileName::Split> name = ChooseImageName(transparent, askName);
    return name && WriteImageAndProject(*data, *bitmap, *name);
}

std::optional<FileName::Split> CVantelDoc::ChooseImageName(bool transparent, bool askName)
{
    if (GetPathName().empty())
        return AskImageName(FileName::Split{}, transparent);
    // The path name is the project path, so dropping one extension gives the image name: "a.png"
    // plus the project extension splits into stem "a" and extension ".png".
    FileName::Split name = FileName::SplitExtension(FileName::DropExtension(GetPathName()));
    const bool acceptable = transparent ? FileName::EqualsNoCase(name.extension, ".png")
                                        : ImageFormatFromExtension(name.extension).has_value();
    if (!acceptable) {
        // With askName the dialog follows anyway, so the warning is shown only for a plain save.
        if (!askName)
            Ui().ShowWarning(transparent ? kMsgNeedPng : kMsgNeedImageExtension);
        name.extension = ".png";
        askName = true;
    }
    if (!askName)
        return name;
    return AskImageName(name, transparent);
}

std::optional<FileName::Split> CVantelDoc::AskImageName(const FileName::Split& proposed, bool transparent)
{
    // Dialog extensions carry no dot; ".jpg" becomes "jpg", and no extension proposes "png".
    const std::string extension = proposed.extension.empty() ? std::string("png") : proposed.extension.substr(1);
    IDocumentUi::SaveDialogRequest request;
    request.initialPath = proposed.stem + proposed.extension;
    request.defaultExtension = transparent ? std::string("png") : extension;
    request.filters = SaveFilters(transparent);
    // PNG is the first filter in both lists, so a transparent save always starts on it.
    request.filterIndex = transparent ? 1 : FilterIndexFor(extension);
    const std::optional<std::string> chosen = Ui().AskSaveFileName(request);
    if (!chosen)
        return std::nullopt;
    FileName::Split name = FileName::SplitExtension(*chosen);
    // A name typed with the project extension is taken as the project's name, and the image name
    // is what precedes it.
    if (FileName::EqualsNoCase(name.extension, kProjectExtension))
        name = FileName::SplitExtension(name.stem);
    if (transparent && !FileName::EqualsNoCase(name.extension, ".png")) {
        Ui().ShowWarning(kMsgSaveNeedsPng);
        return std::nullopt;
    }
    return name;
}

bool CVantelDoc::WriteImageAndProject(const CVantelData& data, const Bitmap& bitmap, const FileName::Split& name)
{
    const std::optional<ImageFormat> format = ImageFormatFromExtension(name.extension);
    if (!format) {
        Ui().ShowWarning(kMsgSaveNeedsImageExtension);
        return false;
    }
    const std::string imagePath = name.stem + name.extension;
    Ui().BeginWaitCursor();
    const bool imageWritten = WriteLogged(imagePath, [&] { return WriteImageFile(bitmap, *format, imagePath); });
    Ui().EndWaitCursor();
    // A failed image still lets the project file be written, so the edit is not lost; the result
    // below stays false.
    if (!imageWritten)
        Ui().ShowWarning(kMsgImageNotSaved);
    const std::string projectPath = imagePath + kProjectExtension;
    if (!WriteLogged(projectPath, [&] { return ProjectFile::Save(projectPath, data); })) {
        Ui().ShowWarning(kMsgProjectNotSaved);
        return false;
    }
    // An open gesture goes on changing the snapshot just written: the
    // document stays modified.
    if (!m_continuousEditOpen)
        m_history->MarkSaved();
    SetPathName(projectPath);
    RefreshModified();
    // The project was saved, but the save succeeds only if the image was written too.
    return imageWritten;
}

std::vector<IDocumentUi::FileFilter> CVantelDoc::SaveFilters(bool transparent)
{
    const IDocumentUi::FileFilter png = FormatFilter(ImageFormat::Png);
    const IDocumentUi::FileFilter all{kFilterAllFiles, {"*.*"}};
    if (transparent)
        return {png, all};
    // This order fixes FilterIndexFor's numbers: PNG 1, JPEG 2, BMP 3, all files 4.
    return {png, FormatFilter(ImageFormat::Jpeg), FormatFilter(ImageFormat::Bmp), all};
}

IDocumentUi::FileFilter CVantelDoc::FormatFilter(std::optional<ImageFormat> image)
{
    // No image format stands for SVG, which has a filter but no bitmap writer.
    if (!image)
        return {kFilterSvg, {"*.svg"}};
    switch (*image) {
    case ImageFormat::Jpeg:
        return {kFilterJpeg, {"*.jpg", "*.jpeg"}};
    case ImageFormat::Bmp:
        return {kFilterBmp, {"*.bmp"}};
    case ImageFormat::Png:
        break;
    }
    return {kFilterPng, {"*.png"}};
}

int CVantelDoc::FilterIndexFor(const std::string& extension)
{
    if (FileName::EqualsNoCase(extension, "png"))
        return 1;
    if (FileName::EqualsNoCase(extension, "jpg") || FileName::EqualsNoCase(extension, "jpeg"))
        return 2;
    if (FileName::EqualsNoCase(extension, "bmp"))
        return 3;
    // Any other extension selects the last entry, all files, of the four-entry list.
    return 4;
}

}  // namespace lumora
