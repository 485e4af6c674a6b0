#include "CFileDropFilter.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace lumora {

CFileDropFilter::CFileDropFilter(QWidget& window, std::function<void(const QString&)> open)
    : m_window(window), m_open(std::move(open))
{
    m_window.setAcceptDrops(true);
    qApp->installEventFilter(this);
}

CFileDropFilter::~CFileDropFilter()
{
    qApp->removeEventFilter(this);
}

QString CFileDropFilter::DroppedFile(const QMimeData* data)
{
    if (!data)
        return QString();
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return QString();
}

bool CFileDropFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &m_window)
        return false;
    // A file is taken here, before a field could take its name as text;
    // other drags go on to the widgets.
    auto* drop = static_cast<QDropEvent*>(event);
    const QString file = DroppedFile(drop->mimeData());
    if (file.isEmpty() || !(drop->possibleActions() & Qt::CopyAction))
        return false;
    // A copy, never a move: the source keeps its file.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop)
        QMetaObject::invokeMethod(this, [this, file] { m_open(file); }, Qt::QueuedConnection);
    return true;
}

}  // namespace lumora
