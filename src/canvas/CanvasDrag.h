#pragma once

#include <cstdint>

#include "DragMode.h"
#include "HitCode.h"
#include "model/Geometry.h"

namespace lumora {

class CanvasViewport;
class CVantelData;

// A rectangle by its four edges.
struct Edges {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// The ellipse's bounding rectangle and the radial centre on the client.
struct ClientEllipse {
    Edges box;
    PointF centre{0.0f, 0.0f};
};

// The image size a resize drag gives and how far the image centre moves.
struct ResizeResult {
    int32_t width = 0;
    int32_t height = 0;
    PointF shift{0.0f, 0.0f};
};

// The mouse editing of the canvas: what lies under a client point, which
// drag a press starts, and what each movement does to the snapshot. A resize
// drag moves the frame's edges only; the snapshot changes when it is applied.
class CanvasDrag {
public:
    // Where the overlay lies on the client for the viewport and the snapshot.
    Edges ClientFrame(const CanvasViewport& viewport, const CVantelData& data) const;
    static ClientEllipse ClientEllipseOf(const CanvasViewport& viewport, const CVantelData& data);
    // True for the shapes placed by their centre and angle handle (the
    // conic and spiral) rather than by the box.
    static bool HasAngleHandle(const CVantelData& data);
    // The end of the angle handle in image coordinates: from the centre
    // along the angle, as long as the spiral's turn length.
    static PointF AngleHandleEnd(const CVantelData& data);
    HitCode HitTest(const CanvasViewport& viewport, const CVantelData& data, float x, float y) const;
    // The freeform shape's point whose round handle (kPointRadius client
    // pixels) holds the client point, the one drawn last where they
    // overlap; -1 for none or another shape.
    static int PointAt(const CanvasViewport& viewport, const CVantelData& data, float x, float y);
    static constexpr float kPointRadius = 7.0f;

    // A press at a client point: starts the drag for what lies under it
    // (none when nothing there is draggable).
    void Press(const CanvasViewport& viewport, const CVantelData& data, float x, float y);
    // Marks the drag as moved; true on its first movement.
    bool StartMoving();
    // The pointer at image point p; first: the drag's first movement.
    void MoveTo(CVantelData& data, PointF p, bool first);
    // The size the resize drag under way would give.
    ResizeResult PendingResize(const CVantelData& data) const;
    // Writes the resize drag's size to the snapshot, moves the ellipse and
    // centre with the image centre, and puts the frame back on the image.
    ResizeResult ApplyResize(CVantelData& data);
    // Ends the drag; a resize stays pending for ApplyResize.
    void Release() { m_mode = DRAG_NONE; }
    // Ends the drag and puts the frame back where the drag began.
    void Abandon();

    DragMode Mode() const { return m_mode; }
    // The point a DRAG_POINT moves.
    int DraggedPoint() const { return m_point; }
    HitCode PressHit() const { return m_pressHit; }
    bool Moved() const { return m_moved; }

private:
    void ChooseMode(const CVantelData& data);
    static void TurnAngleHandle(CVantelData& data, PointF p);
    void ResizeTo(const CVantelData& data, PointF p);

    DragMode m_mode = DRAG_NONE;
    PointF m_pressPoint{0.0f, 0.0f};
    HitCode m_pressHit = HIT_NONE;
    bool m_moved = false;
    PointF m_anchor{0.0f, 0.0f};  // the corner that stays (DRAG_ELLIPSE_CORNER)
    PointF m_edgeA{0.0f, 0.0f};   // DRAG_ELLIPSE_X, _Y: the opposite edge's ends
    PointF m_edgeB{0.0f, 0.0f};
    int m_point = -1;  // DRAG_POINT: the point's index
    Edges m_frameDelta;  // how far a resize drag has moved each frame edge, in image pixels
};

}  // namespace lumora
