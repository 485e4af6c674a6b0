/*
 * Adds owner-written text that leaves an equal text untouched, selection get and set in character
 * positions, and a focus-lost signal to QLineEdit.
 */
#include "CEditX.h"

#include <algorithm>

#include <QFocusEvent>

namespace lumora {

CEditX::CEditX(QWidget* parent) : QLineEdit(parent) {}

void CEditX::SetWindowTextInternal(const QString& text)
{
    // setText would move the caret to the end, so an equal text is skipped.
    if (text != this->text())
        setText(text);
}

void CEditX::GetSel(int& start, int& end) const
{
    if (hasSelectedText()) {
        start = selectionStart();
        end = selectionEnd();
    } else {
        start = end = cursorPosition();
    }
}

void CEditX::SetSel(int start, int end)
{
    const int length = int(text().size());
    // Clamping keeps stored positions valid after the text got shorter.
    start = std::clamp(start, 0, length);
    end = std::clamp(end, 0, length);
    if (start == end)
        setCursorPosition(end);
    else
        setSelection(start, end - start);
}

void CEditX::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Opening a popup such as the context menu is not reported as leaving.
    if (event->reason() != Qt::PopupFocusReason)
        emit FocusLost();
}

}  // namespace lumora
