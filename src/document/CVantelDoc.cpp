/*
 * Keeps the gradient document's edit history and turns each command into an edit of it. Every
 * one-shot edit goes through ApplyEdit: OpenEdit clears the stored focus window, asks every view
 * to store its focus and opens a history entry, the change runs on that entry, then the other
 * views are told with a hint and the modified flag and caption are refreshed. A continuous edit
 * opens the entry in BeginContinuousEdit and finishes in EndContinuousEdit, and undo and redo stay
 * disabled in between. The Can and Checked queries read the current state for command updates.
 */
#include "CVantelDoc.h"

#include <algorithm>

#include "IDocView.h"
#include "model/StartingGradient.h"

namespace lumora {

namespace {

// Moves the focus off the first focused point when it is selected (to the
// next unselected one, wrapping), then removes every selected point.
void DeleteSelected(CVantelData& data)
{
    std::vector<GradientPoint>& points = data.m_points;
    const auto focused = std::find_if(points.begin(), points.end(),
                                      [](const GradientPoint& p) { return (p.flags & GPF_FOCUSED) != 0; });
    // Only a focused point that is about to be deleted hands its focus on; if every point is
    // selected, the loop finds no target and no point keeps the focus.
    if (focused != points.end() && (focused->flags & GPF_SELECTED)) {
        focused->flags &= ~GPF_FOCUSED;
        const size_t n = points.size();
        const size_t start = size_t(focused - points.begin());
        // Example: with points 0..3, point 2 focused, and points 2 and 3 selected, offsets 1 and 2
        // visit 3 and then 0, so point 0 gets the focus.
        for (size_t offset = 1; offset < n; ++offset) {
            GradientPoint& next = points[(start + offset) % n];
            if (!(next.flags & GPF_SELECTED)) {
                next.flags |= GPF_FOCUSED;
                break;
            }
        }
    }
    // The focus moves before removal, so the index arithmetic above sees the full list.
    data.ErasePointsIf([](const GradientPoint& p) { return (p.flags & GPF_SELECTED) != 0; });
}

bool IsPointIndex(const CVantelData& data, int32_t index)
{
    // Negative indices are rejected before the cast to size_t, which would turn them into huge
    // values.
    return index >= 0 && size_t(index) < data.m_points.size();
}

}  // namespace

CVantelDoc::CVantelDoc(IDocumentUi& ui) : CDocumentBase(ui)
{
    // Runs the same reset as a new document, so m_history exists before any GetCurrent call.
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
    // With no current data no entry is opened and null is returned; ApplyEdit and
    // BeginContinuousEdit then do nothing.
    if (!current)
        return nullptr;
    // The focus window is cleared and each view stores its focus before BeginEdit, so the focus is
    // recorded against the state being left.
    current->m_focusWnd = nullptr;
    ForEachView([](IDocView& view) { view.OnStoreFocus(); });
    return m_history->BeginEdit();
}

void CVantelDoc::ApplyEdit(IDocView* sender, UpdateHint hint, const Change& change, bool sizeEdit)
{
    const std::shared_ptr<CVantelData> data = OpenEdit();
    if (!data)
        return;
    // Only size edits that have a sender bracket the change with OnEditBegin and OnEditEnd on that
    // view.
    const bool tellSender = sizeEdit && sender;
    if (tellSender)
        sender->OnEditBegin();
    change(*data);
    if (tellSender)
        sender->OnEditEnd();
    // UpdateAllViews skips the sender; the edits here other than size edits pass null, so every
    // view is told.
    UpdateAllViews(sender, hint);
    // The modified flag follows m_history->IsModified() rather than simply being set to true.
    RefreshModified();
}

void CVantelDoc::BeginContinuousEdit(IDocView* view)
{
    // If no entry could be opened, the flag stays false and the view gets no OnEditBegin;
    // EndContinuousEdit still clears the flag and notifies.
    if (!OpenEdit())
        return;
    m_continuousEditOpen = true;
    if (view)
        view->OnEditBegin();
}

void CVantelDoc::EndContinuousEdit(IDocView* view, UpdateHint hint)
{
    // Clearing the flag first re-enables undo and redo before the views react to the update.
    m_continuousEditOpen = false;
    if (view)
        view->OnEditEnd();
    UpdateAllViews(view, hint);
    RefreshModified();
}

void CVantelDoc::SetLiveSize(IDocView* sender, int32_t width, int32_t height)
{
    // The live size stays outside the history: an equal size sends nothing, and a change is
    // broadcast with HINT_LIVE_SIZE without opening an entry or touching the modified flag.
    if (m_liveSize.width == width && m_liveSize.height == height)
        return;
    m_liveSize = {width, height};
    UpdateAllViews(sender, HINT_LIVE_SIZE);
}

void CVantelDoc::RefreshModified()
{
    SetModifiedFlag(m_history->IsModified());
    // The unchanged title is set again only for its TitleChanged notice, so the caption picks up
    // the new modified flag.
    SetTitle(GetTitle());
}

// ---- Edit operations ----

void CVantelDoc::SetPointPosition(int32_t index, float position)
{
    const auto current = GetCurrent();
    // An invalid index returns before ApplyEdit, so no history entry is opened.
    if (!current || !IsPointIndex(*current, index))
        return;
    ApplyEdit(nullptr, HINT_POINTS, [&](CVantelData& d) {
        d.m_points[size_t(index)].position = position;
        // Moving a point can change its order, so the points are re-sorted together with their
        // segment shapes.
        d.SortPointsWithSegments();
    });
}

void CVantelDoc::InsertPoints(int32_t selectedCount, int32_t itemCount)
{
    ApplyEdit(nullptr, HINT_ALL, [&](CVantelData& d) {
        std::vector<GradientPoint>& pts = d.m_points;
        // Each selected point is duplicated in place; walking backwards means an insertion at i
        // never shifts the points still to be visited.
        if (selectedCount != 0) {
            for (size_t i = pts.size(); i-- > 0;) {
                if (!(pts[i].flags & GPF_SELECTED))
                    continue;
                GradientPoint copy = pts[i];
                // The copy never takes the focus, so the focus is not duplicated.
                copy.flags &= ~GPF_FOCUSED;
                // The new segment keeps the original point's curve but takes the default midpoint.
                d.InsertPoint(i, copy, {SegmentShape::kDefaultMidpoint, d.Segment(i).curve});
            }
        } else if (itemCount == 0) {
            d.InsertPoint(pts.size(), {0.0f, 0xFFFFFFFFu, GPF_FOCUSED | GPF_SELECTED}, {});
        }
    });
}

void CVantelDoc::DeleteSelectedPoints()
{
    ApplyEdit(nullptr, HINT_POINTS, [](CVantelData& d) { DeleteSelected(d); });
}

void CVantelDoc::ReversePoints(int32_t itemCount)
{
    ApplyEdit(nullptr, HINT_POINTS, [&](CVantelData& d) {
        // Only the first itemCount points are mirrored, with the count clamped to 0..size; for
        // example, positions 10 and 70 become 90 and 30.
        const size_t n = std::min(size_t(std::max(itemCount, 0)), d.m_points.size());
        // The reversed segments are read from the unchanged order and applied again once the
        // mirrored points are sorted.
        const std::vector<SegmentShape> segments = d.ReversedSegments();
        for (size_t i = 0; i < n; ++i)
            d.m_points[i].position = 100.0f - d.m_points[i].position;
        SortPoints(d.m_points);
        d.SetSortedSegments(segments);
    });
}

void CVantelDoc::AddPoint(float position, uint32_t color)
{
    ApplyEdit(nullptr, HINT_POINTS, [&](CVantelData& d) {
        // The shape is taken before the flags are cleared and the point is inserted.
        const SegmentShape shape = d.ShapeOfNewPointAt(position);
        for (GradientPoint& p : d.m_points)
            p.flags = 0;
        d.InsertPoint(d.m_points.size(), {position, color, GPF_FOCUSED | GPF_SELECTED}, shape);
        d.SortPointsWithSegments();
        // The handler runs inside the edit, after sorting, while the history entry is still open.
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
        // The selection is reduced to this one point, so DeleteSelected removes exactly it and
        // passes its focus on; for example, deleting index 2 of 3 points focuses index 0.
        for (GradientPoint& p : d.m_points)
            p.flags = 0;
        d.m_points[size_t(index)].flags = GPF_FOCUSED | GPF_SELECTED;
        DeleteSelected(d);
    });
}

void CVantelDoc::SetImageWidth(IDocView* sender, int32_t width)
{
    // Passing the sender and sizeEdit brackets the sending view with OnEditBegin and OnEditEnd and
    // leaves it out of the HINT_SIZE update.
    ApplyEdit(sender, HINT_SIZE, [&](CVantelData& d) { d.m_width = width; }, true);
}

void CVantelDoc::SetImageHeight(IDocView* sender, int32_t height)
{
    ApplyEdit(sender, HINT_SIZE, [&](CVantelData& d) { d.m_height = height; }, true);
}

UpdateHint CVantelDoc::ShapeChangeHint(GradientShape next) const
{
    const auto current = GetCurrent();
    const bool wasFreeform = current && current->DrawnShape() == GradientShape::Freeform;
    // For example, Freeform to Spiral gives HINT_GEOMETRY | HINT_POINTS, while OfType to Spiral
    // gives HINT_GEOMETRY alone.
    return wasFreeform || next == GradientShape::Freeform ? UpdateHint(HINT_GEOMETRY | HINT_POINTS) : HINT_GEOMETRY;
}

void CVantelDoc::ChangeGradientType(GradientType type)
{
    // The hint is computed as an argument, before ApplyEdit opens the entry, so it compares
    // against the shape being left.
    ApplyEdit(nullptr, ShapeChangeHint(GradientShape::OfType), [&](CVantelData& d) {
        d.m_type = type;
        d.m_shape = GradientShape::OfType;
    });
}

void CVantelDoc::ChangeShape(GradientShape shape)
{
    ApplyEdit(nullptr, ShapeChangeHint(shape), [&](CVantelData& d) {
        if (shape == GradientShape::Freeform)
            PlaceAlongLineIfUnplaced(d);
        // Choosing any shape also sets the type to Radial.
        d.m_type = Radial;
        d.m_shape = shape;
    });
}

void CVantelDoc::ChangeSpread(Spread spread)
{
    const auto current = GetCurrent();
    // An unchanged value returns early, so picking the spread already in use opens no history
    // entry; the same holds for interpolation below.
    if (!current || current->m_spread == spread)
        return;
    ApplyEdit(nullptr, HINT_GEOMETRY, [&](CVantelData& d) { d.m_spread = spread; });
}

void CVantelDoc::ChangeInterpolation(Interpolation method)
{
    const auto current = GetCurrent();
    if (!current || current->m_interpolation == method)
        return;
    ApplyEdit(nullptr, HINT_POINTS, [&](CVantelData& d) { d.m_interpolation = method; });
}

void CVantelDoc::ResetEllipse()
{
    ApplyEdit(nullptr, HINT_GEOMETRY, [](CVantelData& d) {
        // Resetting the ellipse also resets the centre, whereas ResetCenter resets only the
        // centre.
        d.m_ellipse = RectF{};
        d.m_center = PointF{};
    });
}

void CVantelDoc::ResetCenter()
{
    ApplyEdit(nullptr, HINT_GEOMETRY, [](CVantelData& d) { d.m_center = PointF{}; });
}

void CVantelDoc::ReverseSpiralWinding()
{
    if (!CanReverseWinding())
        return;
    // Negates GetTurnLength() rather than m_turnLength itself and stores the result.
    ApplyEdit(nullptr, HINT_GEOMETRY, [](CVantelData& d) { d.m_turnLength = -d.GetTurnLength(); });
}

// ---- Undo and redo ----

void CVantelDoc::OnEditUndo()
{
    // CanUndo also refuses while a continuous edit is open.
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
    // Views store their focus before the move and restore it after the update, so each view
    // restores focus once it shows the new state.
    ForEachView([](IDocView& view) { view.OnStoreFocus(); });
    move(*m_history);
    // Null sender: every view gets HINT_ALL, because any part of the data may differ between
    // history states.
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
    // Returns -1 when there is no current data.
    return current ? int32_t(current->m_type) : -1;
}

Interpolation CVantelDoc::CheckedInterpolation() const
{
    const auto current = GetCurrent();
    return current ? current->m_interpolation : Interpolation::Standard;
}

bool CVantelDoc::CanResetGeometry() const
{
    const auto current = GetCurrent();
    // Tests DrawnShape, not m_shape: geometry reset is offered only for Radial when the drawn
    // shape is not Freeform.
    return current && current->m_type == Radial && current->DrawnShape() != GradientShape::Freeform;
}

GradientShape CVantelDoc::CheckedShape() const
{
    const auto current = GetCurrent();
    return current ? current->DrawnShape() : GradientShape::OfType;
}

Spread CVantelDoc::CheckedSpread() const
{
    const auto current = GetCurrent();
    return current ? current->m_spread : Spread::Default;
}

bool CVantelDoc::CanChangeSpread() const
{
    const auto current = GetCurrent();
    // Spread is offered only for the Radial type when the drawn shape is neither Spiral nor
    // Freeform.
    return current && current->m_type == Radial && current->DrawnShape() != GradientShape::Spiral &&
           current->DrawnShape() != GradientShape::Freeform;
}

bool CVantelDoc::CanReverseWinding() const
{
    const auto current = GetCurrent();
    return current && current->DrawnShape() == GradientShape::Spiral;
}

// ---- Framework hooks ----

void CVantelDoc::DeleteContents()
{
    // A new history object replaces the old one, and any open continuous edit is abandoned.
    m_history = std::make_shared<CUndoBuffer>();
    m_continuousEditOpen = false;
    m_history->Reset();
    // The starting points are written straight into the fresh current state, not through an edit,
    // so no entry is opened for them.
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
    // If SaveModified returns false, the document is left as it is and the views are not updated.
    if (!SaveModified())
        return false;
    OnNewDocument();
    // OnNewDocument tells no view, so this update is what makes the views show the reset data.
    UpdateAllViews(nullptr, HINT_ALL);
    return true;
}

void CVantelDoc::Serialize(CArchive& ar)
{
    // With no current data, nothing is read or written.
    if (const auto current = GetCurrent())
        current->Serialize(ar);
}

}  // namespace lumora
