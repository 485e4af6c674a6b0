#pragma once

#include <functional>

#include <QObject>
#include <QString>

class QMimeData;
class QWidget;

namespace lumora {

// Files dropped anywhere on a window: a drag that carries a local file is
// accepted as a copy over every widget of the window (other drags go to the
// widgets as usual), and the first such file goes to `open` once the drop
// is over, so that the drag's source is not kept waiting while prompts and
// messages are shown.
class CFileDropFilter : public QObject {
    Q_OBJECT
public:
    CFileDropFilter(QWidget& window, std::function<void(const QString&)> open);
    ~CFileDropFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The first local file the data names; empty for none.
    static QString DroppedFile(const QMimeData* data);

    QWidget& m_window;
    std::function<void(const QString&)> m_open;
};

}  // namespace lumora
