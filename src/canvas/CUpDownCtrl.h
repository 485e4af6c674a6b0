#pragma once

#include <QWidget>

class QToolButton;

namespace lumora {

// A pair of arrow buttons, one above the other, without an edit field. Each
// click (and each auto-repeat while a button is held) reports one step.
class CUpDownCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CUpDownCtrl(QWidget* parent = nullptr);

    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

signals:
    // +1 for the up arrow, -1 for the down arrow.
    void Step(int delta);

private:
    QToolButton* m_up;
    QToolButton* m_down;
};

}  // namespace lumora
