#pragma once

#include <QCursor>
#include <QPixmap>

namespace lumora {

// The gradient bar's cursors: the arrow, and three drawn here at 1x and 2x
// device pixel ratio: add (an upward arrow with a plus sign, hot spot
// (10, 5)), move (two vertical bars between left and right arrows, hot spot
// (9, 8)) and copy (move with a plus sign, hot spot (9, 8)).
class CGradBarCursors {
public:
    enum Kind { ARROW, ADD, MOVE, COPY };

    CGradBarCursors();

    // The cursor of kind for a screen of the given device pixel ratio.
    const QCursor& For(Kind kind, qreal devicePixelRatio) const;
    // The picture of a drawn cursor: 32 x 32 logical pixels at scale 1 or 2.
    static QPixmap Picture(Kind kind, int scale);

private:
    QCursor m_arrow;
    QCursor m_drawn[3][2];  // ADD, MOVE, COPY at scale 1 and 2
};

}  // namespace lumora
