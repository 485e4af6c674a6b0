#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTreeWidget>

#include "canvas/CVantelCtrl.h"
#include "canvas/CVantelView.h"
#include "colorctrls/CColorPickerCtrl.h"
#include "colorctrls/CLightnessPickerCtrl.h"
#include "colorctrls/CXColorSampleCtrl.h"
#include "document/CBackgroundPatterns.h"
#include "document/CVantelDoc.h"
#include "document/SilentUi.h"
#include "model/CVantelData.h"
#include "model/GradientPoint.h"
#include "pointpane/CCPointView.h"
#include "pointpane/CEditX.h"
#include "pointpane/CGradBarCtrl.h"

// Point flags the pane tests expect: selected, and focused as well.
inline constexpr uint32_t kSel = lumora::GPF_SELECTED;
inline constexpr uint32_t kFocSel = lumora::GPF_FOCUSED | lumora::GPF_SELECTED;

// The point editor pane beside a gradient view in an active top-level
// window, both views of a new document, as the main frame holds them.
class PaneFixture : public ::testing::Test {
protected:
    using Id = lumora::CCPointView::ControlId;

    PaneFixture()
    {
        doc.OnNewDocument();
        auto* layout = new QHBoxLayout(&host);
        pane = new lumora::CCPointView(doc, patterns, &host);
        view = new lumora::CVantelView(doc, patterns, &host);
        layout->addWidget(pane);
        layout->addWidget(view, 1);
        doc.AddView(pane);
        doc.AddView(view);
        host.resize(1200, 900);
        host.show();
        host.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&host));
    }

    ~PaneFixture() override
    {
        doc.RemoveView(view);
        doc.RemoveView(pane);
    }

    std::shared_ptr<lumora::CVantelData> Data() { return doc.GetCurrent(); }
    int HistorySize() const { return doc.History().Size(); }
    uint32_t ColorOf(size_t i) { return Data()->m_points.at(i).color; }
    lumora::CEditX* Field(Id id) { return pane->Field(id); }
    QTreeWidget* List() { return pane->PointList(); }

    // A new document, as the application starts one.
    void Restart()
    {
        doc.OnNewDocument();
        pane->OnInitialUpdate();
        view->OnInitialUpdate();
    }

    // Replaces the points of the current snapshot and lets the views show
    // them, as an opened document would.
    void SetPoints(const std::vector<lumora::GradientPoint>& points)
    {
        Data()->m_points = points;
        doc.UpdateAllViews(nullptr, lumora::HINT_ALL);
    }
    // The starting gradient with only point `index` selected and focused.
    void SelectOnly(int index)
    {
        auto points = Data()->m_points;
        for (size_t i = 0; i < points.size(); ++i)
            points[i].flags = int(i) == index ? lumora::GPF_FOCUSED | lumora::GPF_SELECTED : 0;
        SetPoints(points);
    }
    std::vector<float> Positions()
    {
        std::vector<float> positions;
        for (const auto& p : Data()->m_points)
            positions.push_back(p.position);
        return positions;
    }
    std::vector<uint32_t> Flags()
    {
        std::vector<uint32_t> flags;
        for (const auto& p : Data()->m_points)
            flags.push_back(p.flags);
        return flags;
    }

    // Replaces the field's whole text by typing `text` into it.
    void Type(lumora::CEditX* field, const QString& text)
    {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
    }
    // Moves the focus out of the pane's fields.
    void LeaveField() { List()->setFocus(Qt::OtherFocusReason); }

    static void SendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                          Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, mods);
        QApplication::sendEvent(widget, &event);
    }
    // Press, moves through `path`, release: a left-button drag.
    static void Drag(QWidget* widget, const std::vector<QPoint>& path, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        SendMouse(widget, QEvent::MouseButtonPress, path.front(), Qt::LeftButton, Qt::LeftButton, mods);
        for (size_t i = 1; i < path.size(); ++i)
            SendMouse(widget, QEvent::MouseMove, path[i], Qt::NoButton, Qt::LeftButton, mods);
        SendMouse(widget, QEvent::MouseButtonRelease, path.back(), Qt::LeftButton, Qt::NoButton, mods);
    }

    // Centre of the opacity slider's handle.
    QPoint SliderHandleCentre()
    {
        QSlider* slider = pane->OpacitySlider();
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        option.sliderValue = slider->value();
        option.singleStep = slider->singleStep();
        option.pageStep = slider->pageStep();
        return slider->style()
            ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
            .center();
    }

    // The bar's column at the centre of the marker of point `index`.
    int MarkerX(int index)
    {
        lumora::CGradBarCtrl* bar = pane->GradBar();
        int first = -1;
        int last = -1;
        for (int x = 0; x < bar->width(); ++x) {
            if (bar->MarkerAt(x) == index) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        EXPECT_GE(first, 0) << "no marker for point " << index;
        return (first + last) / 2;
    }

    SilentUi ui;
    lumora::CVantelDoc doc{ui};
    lumora::CBackgroundPatterns patterns;
    QWidget host;
    lumora::CCPointView* pane = nullptr;
    lumora::CVantelView* view = nullptr;
};
