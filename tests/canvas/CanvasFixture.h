#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "canvas/CVantelCtrl.h"
#include "canvas/CVantelView.h"
#include "canvas/CVantelViewBar.h"
#include "document/CBackgroundPatterns.h"
#include "document/CVantelDoc.h"
#include "document/IDocView.h"
#include "document/IDocumentUi.h"
#include "document/SilentUi.h"
#include "model/CVantelData.h"

// Another view of the document (the point editor pane's place): records
// each update with the live size the document holds at that moment.
class RecordingView : public lumora::IDocView {
public:
    struct Update {
        lumora::UpdateHint hint;
        int32_t liveWidth;
        int32_t liveHeight;
    };
    explicit RecordingView(const lumora::CVantelDoc& doc) : m_doc(doc) {}
    void OnUpdate(lumora::IDocView*, lumora::UpdateHint hint) override
    {
        updates.push_back({hint, m_doc.GetLiveSize().width, m_doc.GetLiveSize().height});
    }
    std::vector<Update> updates;

private:
    const lumora::CVantelDoc& m_doc;
};

// A gradient view in a plain top-level window, the document with a second
// view, and helpers that drive the canvas with mouse events.
class CanvasFixture : public ::testing::Test {
protected:
    CanvasFixture()
    {
        doc.OnNewDocument();
        host.resize(2400, 1800);
        view = new lumora::CVantelView(doc, patterns, &host);
        doc.AddView(&pane);
        doc.AddView(view);
        host.show();
        SetClientSize(800, 600);
    }

    ~CanvasFixture() override
    {
        if (view)
            doc.RemoveView(view);
        doc.RemoveView(&pane);
    }

    lumora::CVantelCtrl& Canvas() { return view->Canvas(); }
    lumora::CVantelViewBar& Bar() { return view->Bar(); }
    QWidget* Client() { return Canvas().viewport(); }
    std::shared_ptr<lumora::CVantelData> Data() { return doc.GetCurrent(); }
    int HistorySize() const { return doc.History().Size(); }

    // Sizes the view so that the canvas's client area is w x h.
    void SetClientSize(int w, int h)
    {
        for (int i = 0; i < 3; ++i) {
            const QSize now = Client()->size();
            const QSize next = view->size() + QSize(w - now.width(), h - now.height());
            view->setGeometry(0, 0, next.width(), next.height());
            QApplication::processEvents();
        }
        ASSERT_EQ(Client()->size(), QSize(w, h));
    }

    // Changes the current snapshot in place and lets the views follow, as
    // a fresh document or an undo would.
    template <typename Change>
    void SetUpData(Change change, lumora::UpdateHint hint = lumora::HINT_ALL)
    {
        change(*Data());
        doc.UpdateAllViews(nullptr, hint);
    }

    // The image at 100 %, centred, with the overlay shown.
    void StartAt100()
    {
        view->OnInitialUpdate();
        Hover(1, 1);
    }

    void SendMouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent event(type, QPointF(pos), QPointF(Client()->mapToGlobal(pos)), button, buttons, mods);
        QApplication::sendEvent(Client(), &event);
    }
    void Hover(int x, int y) { SendMouse(QEvent::MouseMove, {x, y}, Qt::NoButton, Qt::NoButton); }
    void Press(int x, int y) { SendMouse(QEvent::MouseButtonPress, {x, y}, Qt::LeftButton, Qt::LeftButton); }
    void DragMove(int x, int y) { SendMouse(QEvent::MouseMove, {x, y}, Qt::NoButton, Qt::LeftButton); }
    void Release(int x, int y) { SendMouse(QEvent::MouseButtonRelease, {x, y}, Qt::LeftButton, Qt::NoButton); }
    void Drag(QPoint from, QPoint to)
    {
        Press(from.x(), from.y());
        DragMove((from.x() + to.x()) / 2, (from.y() + to.y()) / 2);
        DragMove(to.x(), to.y());
        Release(to.x(), to.y());
    }
    void Leave()
    {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(Client(), &event);
    }
    void Wheel(QPoint pos, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        WheelOn(Client(), pos, delta, mods);
    }
    // A wheel turn over `target` at `pos` in its coordinates.
    void WheelOn(QWidget* target, QPoint pos, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWheelEvent event(QPointF(pos), QPointF(target->mapToGlobal(pos)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }

    // What the client area shows now.
    QImage Grab() { return Client()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Client coordinate of the centre of image pixel (i, j).
    QPointF PixelCentre(int i, int j)
    {
        const auto data = Data();
        const lumora::PointF p = Canvas().Viewport().ImageToClient(float(i) - float(data->m_width - 1) * 0.5f,
                                                                   float(j) - float(data->m_height - 1) * 0.5f);
        return QPointF(p.x, p.y);
    }

    SilentUi ui;
    lumora::CVantelDoc doc{ui};
    lumora::CBackgroundPatterns patterns;
    RecordingView pane{doc};
    QWidget host;
    lumora::CVantelView* view = nullptr;
};
