#include "CVantelDoc.h"

#include <algorithm>

#include "FileName.h"
#include "IDocView.h"
#include "IDocumentUi.h"
#include "ImageFormat.h"
#include "PrivateTempFolder.h"
#include "model/Bitmap.h"
#include "model/BlendOver.h"
#include "model/ProjectFile.h"
#include "model/StartingGradient.h"

namespace lumora {

namespace {

// Moves the focus off the first focused point when it is selected (to the
// next unselected one, wrapping), then removes every selected point.
void DeleteSelected(std::vector<GradientPoint>& points)
{
    const auto focused = std::find_if(points.begin(), points.end(),
                                      [](const GradientPoint& p) { return (p.flags & GPF_FOCUSED) != 0; });
    if (focused != points.end() && (focused->flags & GPF_SELECTED)) {
        focused->flags &= ~GPF_FOCUSED;
        const size_t n = points.size();
        const size_t start = size_t(focused - points.begin());
        for (size_t offset = 1; offset < n; ++offset) {
            GradientPoint& next = points[(start + offset) % n];
            if (!(next.flags & GPF_SELECTED)) {
                next.flags |= GPF_FOCUSED;
                break;
            }
        }
    }
    std::erase_if(points, [](const GradientPoint& p) { return (p.flags & GPF_SELECTED) != 0; });
}

bool IsPointIndex(const CVantelData& data, int32_t index)
{
    return index >= 0 && size_t(index) < data.m_points.size();
}

}  // namespace

CVantelDoc::CVantelDoc(IDocumentUi& ui) : CDocumentBase(ui)
{
    DeleteContents();
}

std::shared_ptr<CVantelData> CVantelDoc::GetCurrent() const
{
    return m_history->GetCurrent();
}

// ---- Edit protocol ----

std::shared_ptr<CVantelData> CVantelDoc::OpenEdit()
{
    const std::shared_ptr<CVantelData> current = GetCurrent();
    if (!current)
        return nullptr;
    current->m_focusWnd = nullptr;
    ForEachView([](IDocView& view) { view.OnStoreFocus(); });
    return m_history->BeginEdit();
}

void CVantelDoc::ApplyEdit(IDocView* sender, UpdateHint hint, const Change& change, bool sizeEdit)
{
    const std::shared_ptr<CVantelData> data = OpenEdit();
    if (!data)
        return;
    const bool tellSender = sizeEdit && sender;
    if (tellSender)
        sender->OnEditBegin();
    change(*data);
    if (tellSender)
        sender->OnEditEnd();
    UpdateAllViews(sender, hint);
    RefreshModified();
}

void CVantelDoc::BeginContinuousEdit(IDocView* view)
{
    if (!OpenEdit())
        return;
    m_continuousEditOpen = true;
    if (view)
        view->OnEditBegin();
}

void CVantelDoc::EndContinuousEdit(IDocView* view, UpdateHint hint)
{
    m_continuousEditOpen = false;
    if (view)
        view->OnEditEnd();
    UpdateAllViews(view, hint);
    RefreshModified();
}

void CVantelDoc::RefreshModified()
{
    SetModifiedFlag(m_history->IsModified());
    SetTitle(GetTitle());
}

// ---- Edit operations ----

void CVantelDoc::SetPointPosition(int32_t index, float position)
{
    const auto current = GetCurrent();
    if (!current || !IsPointIndex(*current, index))
        return;
    ApplyEdit(nullptr, HINT_POINTS, [&](CVantelData& d) {
        d.m_points[size_t(index)].position = position;
        SortPoints(d.m_points);
    });
}

void CVantelDoc::InsertPoints(int32_t selectedCount, int32_t itemCount)
{
    ApplyEdit(nullptr, HINT_ALL, [&](CVantelData& d) {
        std::vector<GradientPoint>& pts = d.m_points;
        if (selectedCount != 0) {
            for (size_t i = pts.size(); i-- > 0;) {
                if (!(pts[i].flags & GPF_SELECTED))
                    continue;
                GradientPoint copy = pts[i];
                copy.flags &= ~GPF_FOCUSED;
                pts.insert(pts.begin() + ptrdiff_t(i), copy);
            }
        } else if (itemCount == 0) {
            pts.push_back({0.0f, 0xFFFFFFFFu, GPF_FOCUSED | GPF_SELECTED});
        }
    });
}

void CVantelDoc::DeleteSelectedPoints()
{
    ApplyEdit(nullptr, HINT_POINTS, [](CVantelData& d) { DeleteSelected(d.m_points); });
}

void CVantelDoc::ReversePoints(int32_t itemCount)
{
    ApplyEdit(nullptr, HINT_POINTS, [&](CVantelData& d) {
        const size_t n = std::min(size_t(std::max(itemCount, 0)), d.m_points.size());
        for (size_t i = 0; i < n; ++i)
            d.m_points[i].position = 100.0f - d.m_points[i].position;
        SortPoints(d.m_points);
    });
}

void CVantelDoc::AddPoint(float position, uint32_t color)
{
    ApplyEdit(nullptr, HINT_POINTS, [&](CVantelData& d) {
        for (GradientPoint& p : d.m_points)
            p.flags = 0;
        d.m_points.push_back({position, color, GPF_FOCUSED | GPF_SELECTED});
        SortPoints(d.m_points);
        if (m_pointAddedHandler)
            m_pointAddedHandler();
    });
}

void CVantelDoc::DeletePoint(int32_t index)
{
    const auto current = GetCurrent();
    if (!current || !IsPointIndex(*current, index))
        return;
    ApplyEdit(nullptr, HINT_POINTS, [&](CVantelData& d) {
        for (GradientPoint& p : d.m_points)
            p.flags = 0;
        d.m_points[size_t(index)].flags = GPF_FOCUSED | GPF_SELECTED;
        DeleteSelected(d.m_points);
    });
}

void CVantelDoc::SetImageWidth(IDocView* sender, int32_t width)
{
    ApplyEdit(sender, HINT_SIZE, [&](CVantelData& d) { d.m_width = width; }, true);
}

void CVantelDoc::SetImageHeight(IDocView* sender, int32_t height)
{
    ApplyEdit(sender, HINT_SIZE, [&](CVantelData& d) { d.m_height = height; }, true);
}

void CVantelDoc::ChangeGradientType(GradientType type)
{
    ApplyEdit(nullptr, HINT_GEOMETRY, [&](CVantelData& d) { d.m_type = type; });
}

void CVantelDoc::ResetEllipse()
{
    ApplyEdit(nullptr, HINT_GEOMETRY, [](CVantelData& d) {
        d.m_ellipse = RectF{};
        d.m_center = PointF{};
    });
}

void CVantelDoc::ResetCenter()
{
    ApplyEdit(nullptr, HINT_GEOMETRY, [](CVantelData& d) { d.m_center = PointF{}; });
}

// ---- Undo and redo ----

void CVantelDoc::OnEditUndo()
{
    if (CanUndo())
        MoveInHistory([](CUndoBuffer& h) { h.Undo(); });
}

void CVantelDoc::OnEditRedo()
{
    if (CanRedo())
        MoveInHistory([](CUndoBuffer& h) { h.Redo(); });
}

void CVantelDoc::MoveInHistory(const std::function<void(CUndoBuffer&)>& move)
{
    GetCurrent()->m_focusWnd = nullptr;
    ForEachView([](IDocView& view) { view.OnStoreFocus(); });
    move(*m_history);
    UpdateAllViews(nullptr, HINT_ALL);
    RefreshModified();
    ForEachView([](IDocView& view) { view.OnRestoreFocus(); });
}

// ---- Command-update rules ----

bool CVantelDoc::CanUndo() const
{
    return !m_continuousEditOpen && m_history->CanUndo();
}

bool CVantelDoc::CanRedo() const
{
    return !m_continuousEditOpen && m_history->CanRedo();
}

int32_t CVantelDoc::CheckedGradientType() const
{
    const auto current = GetCurrent();
    return current ? int32_t(current->m_type) : -1;
}

bool CVantelDoc::CanResetGeometry() const
{
    const auto current = GetCurrent();
    return current && current->m_type == Radial;
}

// ---- Framework hooks ----

void CVantelDoc::DeleteContents()
{
    m_history = std::make_shared<CUndoBuffer>();
    m_continuousEditOpen = false;
    m_history->Reset();
    m_history->GetCurrent()->m_points = StartingGradient::Points();
}

bool CVantelDoc::OnNewDocument()
{
    DeleteContents();
    ClearPathName();
    SetModifiedFlag(false);
    SetTitle(kUntitled);
    return true;
}

bool CVantelDoc::OnFileNew()
{
    if (!SaveModified())
        return false;
    OnNewDocument();
    UpdateAllViews(nullptr, HINT_ALL);
    return true;
}

bool CVantelDoc::OpenDocumentFile(const std::string& path)
{
    return SaveModified() && OnOpenDocument(path);
}

void CVantelDoc::Serialize(CArchive& ar)
{
    if (const auto current = GetCurrent())
        current->Serialize(ar);
}

// ---- Saving ----

bool CVantelDoc::SaveModified()
{
    if (!IsModified())
        return true;
    switch (Ui().AskSaveChanges(kMsgSaveChanges)) {
    case IDocumentUi::SaveChangesAnswer::Yes:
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
    FileName::Split name = FileName::SplitExtension(FileName::DropExtension(GetPathName()));
    const bool acceptable = transparent ? FileName::EqualsNoCase(name.extension, ".png")
                                        : ImageFormatFromExtension(name.extension).has_value();
    if (!acceptable) {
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
    const std::string extension = proposed.extension.empty() ? std::string("png") : proposed.extension.substr(1);
    IDocumentUi::SaveDialogRequest request;
    request.initialPath = proposed.stem + proposed.extension;
    request.defaultExtension = transparent ? std::string("png") : extension;
    request.filters = SaveFilters(transparent);
    request.filterIndex = transparent ? 1 : FilterIndexFor(extension);
    const std::optional<std::string> chosen = Ui().AskSaveFileName(request);
    if (!chosen)
        return std::nullopt;
    FileName::Split name = FileName::SplitExtension(*chosen);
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
    const bool imageWritten = WriteImageFile(bitmap, *format, imagePath);
    Ui().EndWaitCursor();
    if (!imageWritten)
        Ui().ShowWarning(kMsgImageNotSaved);
    const std::string projectPath = imagePath + kProjectExtension;
    if (!ProjectFile::Save(projectPath, data)) {
        Ui().ShowWarning(kMsgProjectNotSaved);
        return false;
    }
    // An open gesture goes on changing the snapshot just written: the
    // document stays modified.
    if (!m_continuousEditOpen)
        m_history->MarkSaved();
    SetPathName(projectPath);
    RefreshModified();
    return imageWritten;
}

std::vector<IDocumentUi::FileFilter> CVantelDoc::SaveFilters(bool transparent)
{
    const IDocumentUi::FileFilter png{"pngファイル (*.png)", {"*.png"}};
    const IDocumentUi::FileFilter all{"すべてのファイル (*.*)", {"*.*"}};
    if (transparent)
        return {png, all};
    return {png, {"jpgファイル (*.jpg;*.jpeg)", {"*.jpg", "*.jpeg"}}, {"bmpファイル (*.bmp)", {"*.bmp"}}, all};
}

int CVantelDoc::FilterIndexFor(const std::string& extension)
{
    if (FileName::EqualsNoCase(extension, "png"))
        return 1;
    if (FileName::EqualsNoCase(extension, "jpg") || FileName::EqualsNoCase(extension, "jpeg"))
        return 2;
    if (FileName::EqualsNoCase(extension, "bmp"))
        return 3;
    return 4;
}

// ---- Opening ----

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

// ---- Clipboard ----

void CVantelDoc::OnEditCopy()
{
    const std::shared_ptr<CVantelData> data = GetCurrent();
    if (!data || data->m_width <= 0 || data->m_height <= 0)
        return;
    const std::shared_ptr<const Bitmap> rendered = data->Render();
    if (!rendered)
        return;
    const std::shared_ptr<const Bitmap> picture = WhiteBacked(rendered);
    const std::string pngFile = WriteTempPng(rendered);
    if (picture || !pngFile.empty())
        Ui().PlaceOnClipboard(picture, pngFile.empty() ? nullptr : &pngFile);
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
    for (size_t i = 0, n = source->PixelCount(); i < n; ++i)
        dst[i] = BlendOver(src[i], 0xFFFFFFFFu);
    return result;
}

std::string CVantelDoc::WriteTempPng(const std::shared_ptr<const Bitmap>& source)
{
    // Always 32 bits with alpha: an opaque gradient is written as having one.
    const std::shared_ptr<const Bitmap> argb = Bitmap::WithAlphaChannel(source);
    const std::string path = PrivateTempFolder::GetTempImagePath();
    // The folder is private: a link found there is not the user's to follow.
    if (!argb || path.empty() || !WriteImageFile(*argb, ImageFormat::Png, path, AtomicFile::Links::Replace))
        return std::string();
    return path;
}

}  // namespace lumora
