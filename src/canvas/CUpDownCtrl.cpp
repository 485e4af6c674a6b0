/*
 * Lays out two fixed-width arrow buttons in a vertical layout without margins and turns each
 * button click into a Step signal of +1 or -1.
 */
#include "CUpDownCtrl.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace lumora {

namespace {

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    // Auto-repeat makes a held button keep emitting clicked. NoFocus leaves the keyboard focus
    // where it was.
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    // Vertically expanding, so the two buttons share the control's height.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    button->setFixedWidth(16);
    button->setIconSize(QSize(7, 7));
    return button;
}

}  // namespace

CUpDownCtrl::CUpDownCtrl(QWidget* parent)
    : QWidget(parent), m_up(MakeArrow(this, Qt::UpArrow)), m_down(MakeArrow(this, Qt::DownArrow))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, [this] { emit Step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { emit Step(-1); });
}

}  // namespace lumora
