#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include "CGradBarCursors.h"
#include "document/Notifications.h"

namespace lumora {

class CBackgroundPatterns;
class CVantelData;

// The gradient bar: a strip of the snapshot's gradient, at most 301 pixels
// wide, with a small triangle under it for each point. Pressing a marker
// selects its point, dragging moves (with Ctrl copies) the selected points, a
// press on the strip away from the markers adds a point, a right click on a
// marker deletes its point. A diamond under each segment marks its midpoint:
// dragging it moves the midpoint along the segment, a double click puts it
// back to the middle. With the focus on the bar the keys work on the
// focused point (KeyPoint): Left and Right move it by 0.1 % (Shift: 1 %),
// Delete removes it, Insert adds a point half-way along the segment after
// it, Tab and Shift+Tab go from marker to marker and then on to the next
// control. The bar changes nothing itself: it reports what the user did
// through its signals (direct connections), and the owner hands it the new
// snapshot with SetData. In the freeform shape, whose points have places
// instead of positions, the bar lists them (ListMode): the strip shows their
// colours in list order as equal bands, each marker under its band; a press
// on a band or marker selects, Left and Right select the neighbour, and
// nothing moves, copies or adds a point.
class CGradBarCtrl : public QWidget {
    Q_OBJECT
public:
    // The bar reads the current background pattern from `patterns` when it
    // paints; the host calls update() on the bar when the pattern changes.
    explicit CGradBarCtrl(const CBackgroundPatterns& patterns, QWidget* parent = nullptr);

    // Shows the points of data: rebuilds the strip and repaints.
    void SetData(std::shared_ptr<const CVantelData> data);

    // Percent 0..100 of client column x on the strip, -100 off the strip.
    float PositionAt(int x) const;
    // Index of the point nearest to x whose marker is within 4 pixels, among
    // the selected or the unselected points; the first in list order on a
    // tie; -1 for none.
    int FindMarker(int x, bool selected) const;
    // The marker under x, selected ones first; -1 for none.
    int MarkerAt(int x) const;
    // The point whose segment's midpoint diamond is under the client point
    // (in the band below the strip, where no marker is hit); -1 for none.
    int MidpointAt(QPoint point) const;
    // Client column of the midpoint diamond of the segment from point index.
    double MidpointCentre(int index) const;
    // The point the keys work on: the only selected one, else the focused
    // one (GPF_FOCUSED), else the first; -1 without points.
    int KeyPoint() const;

    // The document was replaced (new/open) during a press or drag: drop the
    // press and the grab without sending DragEnd and without writing anywhere.
    void AbandonDrag();

    // Where the strip lies in the client area (its width may be 0 or less).
    QRect StripRect() const { return m_stripRect; }
    // ARGB of the strip at client column x, opaque black where there is none.
    uint32_t StripColorAt(int x) const;
    const CGradBarCursors& Cursors() const { return m_cursors; }

    QSize sizeHint() const override;

signals:
    void Select(int index);                          // GBN_SELECT
    void DragBegin(int index);                       // GBN_DRAG_BEGIN
    void DragMove(const lumora::GradBarDrag& drag);  // GBN_DRAG_MOVE
    void DragEnd();                                  // GBN_DRAG_END
    void Add(const lumora::GradBarNewPoint& point);  // GBN_ADD
    void Delete(int index);                          // GBN_DELETE
    void Status(const QString& text);                // GBN_STATUS; empty text clears
    // A midpoint diamond: dragged (the midpoint as a fraction of the segment,
    // 0.01..0.99) or double-clicked.
    void MidpointDragBegin(int index);
    void MidpointDragMove(int index, float midpoint);
    void MidpointDragEnd();
    void MidpointReset(int index);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The bar lists the points instead of placing them by position.
    bool ListMode() const;
    // Where the bar shows point index, in percent of the strip: its
    // position, or in ListMode the middle of its band.
    float BarPosition(size_t index) const;
    // In ListMode, the point whose band holds client column x; -1 off the strip.
    int BandAt(int x) const;

    // Coordinate conversions of the strip.
    float XToPosition(int x) const;
    float PositionToOffset(float position) const;
    double MarkerCentre(float position) const;
    float MarkerLeft(float position) const;
    bool CanHit() const;

    void RebuildStrip();
    void DescribeSelection();
    void DrawChecker(QPainter& painter) const;
    void BlendStrip(QImage& frame) const;
    void DrawMarkers(QPainter& painter) const;
    // The focus frame around the key point's marker, or the strip without
    // points; shown while the keyboard has the focus here (m_keyFocus).
    void DrawKeyFocus(QPainter& painter) const;

    // Midpoint diamonds (CGradBarCtrl_Midpoints.cpp).
    // m_segmentEnds from the points.
    void RebuildMidpoints();
    // The segment from point index: its end point's index, -1 for none or
    // for a segment too narrow to show a diamond.
    int SegmentEnd(int index) const;
    void DrawMidpoints(QPainter& painter) const;
    bool OnMidpointPress(QPoint point);
    // During a midpoint press: true when it took the move.
    bool OnMidpointMove(int x);
    bool OnMidpointRelease();
    // The status text of a midpoint (a fraction of its segment).
    QString MidpointText(float midpoint) const;

    void OnLeftButtonDown(QPoint point, bool ctrl);
    void OnRightButtonDown(QPoint point);
    void UpdateMouse(bool ctrl, int x);
    void OnCtrlKey(bool down);
    void OnLeftButtonUp();
    void CancelMode();

    // Keys (CGradBarCtrl_Keys.cpp): true when the key was an editing key.
    bool OnEditKey(const QKeyEvent& event);
    // Moves the key point by delta percent; a run of moves is one drag.
    void MoveKeyPoint(float delta);
    void EndKeyMove();
    void InsertAfterKeyPoint();

    const CBackgroundPatterns& m_patterns;
    QRect m_stripRect;
    QImage m_markerNormal;
    QImage m_markerSelected;
    std::shared_ptr<const CVantelData> m_data;
    QImage m_strip;  // straight ARGB, the strip's size
    bool m_stripHasAlpha = false;
    CGradBarCursors m_cursors;

    QPoint m_lastMouse;
    bool m_pressed = false;   // a marker was pressed and the button is still down
    QPoint m_downPoint;
    int m_pressIndex = 0;     // the pressed point, -1 after a press that hit no marker
    bool m_dragging = false;  // the pressed marker moved 4 pixels or more
    bool m_copy = false;      // Ctrl held at the press or pressed since: a drag copies
    std::vector<int> m_segmentEnds;   // SegmentEnd of each point
    int m_midpointIndex = -1;         // the pressed diamond's segment start, -1 for none
    bool m_midpointDragging = false;  // the pressed diamond moved 4 pixels or more
    bool m_keyMoving = false; // Left or Right moved the key point since DragBegin
    bool m_keyFocus = false;  // the focus came, or was used, by the keyboard: it shows
};

}  // namespace lumora
