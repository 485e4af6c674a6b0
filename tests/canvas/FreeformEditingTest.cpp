#include <QDoubleSpinBox>
#include <QKeyEvent>

#include "CanvasFixture.h"
#include "render/GradientRenderer.h"

using namespace lumora;

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// A 400 x 400 freeform at 100 % in an 800 x 600 client: client (x, y) is the
// centred point (x - 400.5, y - 300.5). A red point at (-100, -50), on client
// (300.5, 250.5), and a blue one at (100, 50), on client (500.5, 350.5).
class FreeformEditingTest : public CanvasFixture {
protected:
    void SetUp() override
    {
        SetUpData([](CVantelData& d) {
            d.m_type = Radial;
            d.m_shape = GradientShape::Freeform;
            d.m_points = {GradientPoint(0.0f, kRed, 0, PointF{-100.0f, -50.0f}),
                          GradientPoint(100.0f, kBlue, 0, PointF{100.0f, 50.0f})};
        });
        StartAt100();
    }
    void Click(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        SendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, mods);
        SendMouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, mods);
    }
    void PressDelete()
    {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(&Canvas(), &key);
    }
    std::vector<bool> Selected()
    {
        std::vector<bool> selected;
        for (const GradientPoint& p : Data()->m_points)
            selected.push_back((p.flags & GPF_SELECTED) != 0);
        return selected;
    }
};

TEST_F(FreeformEditingTest, DraggingAPointMovesItAsOneUndoStepAndSelectsIt)
{
    const int before = HistorySize();
    EXPECT_EQ(Canvas().HitTest(300, 250), HIT_POINT);
    Drag({300, 250}, {350, 280});
    EXPECT_FLOAT_EQ(Data()->m_points[0].place.x, -50.5f);
    EXPECT_FLOAT_EQ(Data()->m_points[0].place.y, -20.5f);
    EXPECT_FLOAT_EQ(Data()->m_points[1].place.x, 100.0f) << "the other point stays";
    EXPECT_EQ(HistorySize(), before + 1);
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false}));
    ASSERT_FALSE(pane.updates.empty());
    EXPECT_EQ(pane.updates.back().hint, HINT_GEOMETRY) << "the list and bar follow";

    doc.OnEditUndo();
    EXPECT_FLOAT_EQ(Data()->m_points[0].place.x, -100.0f);
    EXPECT_FLOAT_EQ(Data()->m_points[0].place.y, -50.0f);
}

// A click on an empty place adds a point there in the picture's colour at
// that place, selected alone; a press that moves before its release adds
// nothing.
TEST_F(FreeformEditingTest, ClickOnAnEmptyPlaceAddsAPointInThePicturesColour)
{
    const int before = HistorySize();
    uint32_t expected = 0;
    const int col = 199 + 30, row = 199 - 20;  // the image pixel under client (430, 280)
    GradientRenderer(*Data()).RenderSamples(&col, 1, &row, 1, &expected, 1);
    EXPECT_EQ(Canvas().HitTest(430, 280), HIT_NONE);
    Click({430, 280});
    ASSERT_EQ(Data()->m_points.size(), 3u);
    const GradientPoint& added = Data()->m_points[2];
    EXPECT_FLOAT_EQ(added.place.x, 29.5f);
    EXPECT_FLOAT_EQ(added.place.y, -20.5f);
    EXPECT_EQ(added.color, expected);
    EXPECT_NE(expected, kRed);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(HistorySize(), before + 1);

    Drag({420, 420}, {440, 440});
    EXPECT_EQ(Data()->m_points.size(), 3u) << "a drag on an empty place adds nothing";
    EXPECT_EQ(HistorySize(), before + 1);

    doc.OnEditUndo();
    EXPECT_EQ(Data()->m_points.size(), 2u);
}

// Clicks select, Ctrl toggles, Delete removes the selected points as one
// undo step; with none selected it does nothing.
TEST_F(FreeformEditingTest, DeleteRemovesTheSelectedPointsAndUndoBringsThemBack)
{
    const int before = HistorySize();
    Click({300, 250});
    Click({500, 350}, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector<bool>{true, true}));
    Click({300, 250}, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true}));
    EXPECT_EQ(HistorySize(), before) << "selecting is no history step";

    PressDelete();
    ASSERT_EQ(Data()->m_points.size(), 1u);
    EXPECT_EQ(Data()->m_points[0].color, kRed);
    EXPECT_EQ(HistorySize(), before + 1);
    PressDelete();
    EXPECT_EQ(HistorySize(), before + 1) << "nothing selected, nothing deleted";

    doc.OnEditUndo();
    ASSERT_EQ(Data()->m_points.size(), 2u);
    EXPECT_FLOAT_EQ(Data()->m_points[1].place.x, 100.0f);
}

// The falloff field shows only for the freeform shape; a new value is one
// undo step.
TEST_F(FreeformEditingTest, FalloffFieldInTheViewBar)
{
    QDoubleSpinBox* field = Bar().FalloffSpin();
    EXPECT_FALSE(field->isHidden() || field->parentWidget()->isHidden());
    EXPECT_DOUBLE_EQ(field->value(), 2.0);
    const int before = HistorySize();
    field->setValue(4.5);
    EXPECT_FLOAT_EQ(Data()->m_falloff, 4.5f);
    EXPECT_EQ(HistorySize(), before + 1);
    doc.OnEditUndo();
    EXPECT_DOUBLE_EQ(field->value(), 2.0);

    doc.ChangeShape(GradientShape::OfType);
    EXPECT_TRUE(field->parentWidget()->isHidden());
}

// Switching to freeform puts the points along the current line; back from
// another shape they come back where they were.
TEST_F(FreeformEditingTest, SwitchingToFreeformPlacesThePointsAlongTheLine)
{
    SetUpData([](CVantelData& d) {
        d.m_type = TopToBottom;
        d.m_shape = GradientShape::OfType;
        for (GradientPoint& p : d.m_points)
            p.place = PointF{};
    });
    doc.ChangeShape(GradientShape::Freeform);
    EXPECT_FLOAT_EQ(Data()->m_points[0].place.y, -200.0f);
    EXPECT_FLOAT_EQ(Data()->m_points[1].place.y, 200.0f);
    EXPECT_FLOAT_EQ(Data()->m_points[1].place.x, 0.0f);

    Drag({400, 100}, {420, 150});
    doc.ChangeShape(GradientShape::Conic);
    doc.ChangeShape(GradientShape::Freeform);
    EXPECT_FLOAT_EQ(Data()->m_points[0].place.x, 19.5f) << "the dragged place is kept";
}

}  // namespace

namespace {

// A selection made in the list reaches the canvas: the selected handle gets
// a dark ring outside its own.
TEST_F(FreeformEditingTest, ListSelectionRepaintsTheHandles)
{
    const auto ringPixel = [this] { return QColor(Grab().pixel(500 + 10, 350)).lightness(); };
    EXPECT_GT(ringPixel(), 60);
    Data()->m_points[1].flags = GPF_SELECTED;
    doc.UpdateAllViews(&pane, HINT_SELECTION);
    EXPECT_LT(ringPixel(), 60);
}

}  // namespace
