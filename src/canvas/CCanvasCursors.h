#pragma once

#include <QCursor>

#include "HitCode.h"
#include "model/GradientType.h"

namespace lumora {

// The canvas's seven cursors: the arrow, a cross-hair for drawing, the four
// sizing cursors and the move cursor.
class CCanvasCursors {
public:
    CCanvasCursors();

    // The cursor shown over hit (an int, so that values outside the codes
    // are accepted) for a gradient of the given type.
    const QCursor& ForHit(int32_t hit, GradientType type) const;
    const QCursor& CrossHair() const { return m_cross; }

    // The cross-hair's picture: 32 x 32, hot spot (9, 9).
    static QPixmap CrossHairPixmap();

private:
    QCursor m_arrow;
    QCursor m_cross;
    QCursor m_sizeNS;
    QCursor m_sizeNESW;
    QCursor m_sizeWE;
    QCursor m_sizeNWSE;
    QCursor m_move;
};

}  // namespace lumora
