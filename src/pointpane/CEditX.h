#pragma once

#include <QLineEdit>

namespace lumora {

// The point editor pane's text field: a single-line edit that tells its
// owner when it loses the focus, and through which the owner writes text
// and reads and restores the selection of the focus memo.
class CEditX : public QLineEdit {
    Q_OBJECT
public:
    explicit CEditX(QWidget* parent = nullptr);

    // Writes text that the owner formatted, not the user; a text already
    // shown is left alone with its caret.
    virtual void SetWindowTextInternal(const QString& text);

    // Selection as character positions, start <= end; both the caret
    // position when nothing is selected.
    void GetSel(int& start, int& end) const;
    // Selects start..end (the caret at end) and scrolls the caret into view.
    void SetSel(int start, int end);

signals:
    // The focus went elsewhere (not to a popup such as the field's own
    // context menu).
    void FocusLost();

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace lumora
