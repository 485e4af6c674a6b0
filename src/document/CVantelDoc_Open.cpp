/*
 * Opens project files into the document from a menu command, a drop, or the framework.
 * OpenDocumentFile first settles unsaved changes. OpenDroppedFile sends gradient files to the
 * import path and rejects any other name without the project extension. OnOpenDocument clears the
 * document and loads into the current snapshot. A failure shows the reason and goes through
 * FailOpen, which leaves an untitled new document in place of the partly read one.
 */
#include "CVantelDoc.h"

#include <cerrno>
#include <cstring>

#include "DocMessages.h"
#include "interchange/GradientFile.h"
#include "model/ProjectFile.h"

namespace lumora {

namespace {

// The reason of a failed load, read right after it (errno for CannotOpen).
std::string LoadFailureReason(ProjectFile::LoadResult result)
{
    if (result == ProjectFile::LoadResult::OutOfMemory)
        return kReasonNoMemory;
    if (result != ProjectFile::LoadResult::CannotOpen)
        return kReasonNotAProjectFile;
    // CannotOpen is the only result whose cause lies in errno; the other failures map straight to
    // a fixed reason above.
    switch (errno) {
    case ENOENT:
        return kReasonNoSuchFile;
    case EACCES:
    case EPERM:
        return kReasonNoPermission;
    case EISDIR:
    case EINVAL:
        return kReasonNotRegularFile;
    default:
        return std::strerror(errno);
    }
}

}  // namespace

bool CVantelDoc::OpenDocumentFile(const std::string& path)
{
    return SaveModified() && OnOpenDocument(path);
}

bool CVantelDoc::OpenDroppedFile(const std::string& path)
{
    if (GradientFile::IsGradientFileName(path))
        return ImportFile(path) == ImportOutcome::NewDocument;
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
    // Contents are cleared before loading, so a failed load leaves partial data, which FailOpen
    // replaces.
    DeleteContents();
    const ProjectFile::LoadResult result = ProjectFile::Load(path, *GetCurrent());
    // Taken before EndWaitCursor and the warning, since those calls may overwrite errno.
    const std::string reason = LoadFailureReason(result);
    Ui().EndWaitCursor();
    // An Empty result still opens as a valid project.
    if (result != ProjectFile::LoadResult::Ok && result != ProjectFile::LoadResult::Empty) {
        Ui().ShowFileWarning(kMsgOpenFailed, path, reason);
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
