#include "CVantelDoc.h"

#include "DocMessages.h"
#include "model/ProjectFile.h"

namespace lumora {

bool CVantelDoc::OpenDocumentFile(const std::string& path)
{
    return SaveModified() && OnOpenDocument(path);
}

bool CVantelDoc::OpenDroppedFile(const std::string& path)
{
    if (!FileName::EndsWithNoCase(path, kProjectExtension)) {
        Ui().ShowWarning(kMsgNotAProject);
        return false;
    }
    return OpenDocumentFile(path);
}

bool CVantelDoc::OnOpenDocument(const std::string& path)
{
    if (!FileName::EndsWithNoCase(path, kProjectExtension)) {
        Ui().ShowWarning(kMsgNotAProject);
        return FailOpen();
    }
    Ui().BeginWaitCursor();
    DeleteContents();
    const ProjectFile::LoadResult result = ProjectFile::Load(path, *GetCurrent());
    Ui().EndWaitCursor();
    if (result != ProjectFile::LoadResult::Ok && result != ProjectFile::LoadResult::Empty) {
        Ui().ShowWarning(kMsgOpenFailed);
        return FailOpen();
    }
    SetModifiedFlag(false);
    SetPathName(path);
    UpdateAllViews(nullptr, HINT_ALL);
    return true;
}

bool CVantelDoc::FailOpen()
{
    SetTitle(kUntitled);
    OnNewDocument();
    UpdateAllViews(nullptr, HINT_ALL);
    return false;
}

}  // namespace lumora
