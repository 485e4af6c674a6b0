#include <QComboBox>

#include "AppTestSupport.h"
#include "canvas/CVantelView.h"
#include "canvas/CVantelViewBar.h"
#include "colorctrls/CXColorSampleCtrl.h"
#include "document/CBackgroundPatterns.h"
#include "pointpane/CCPointView.h"

using namespace lumora;

// The pattern chosen in the view bar reaches the point editor pane: its
// colour sample shows a transparent colour over the new pattern.
TEST_F(AppTest, ChosenPatternShowsInThePanesColourSample)
{
    ASSERT_TRUE(Start());
    Doc().GetCurrent()->m_points[0].color = 0x00FFFFFFu;  // the selected point, fully transparent
    Doc().UpdateAllViews(nullptr, HINT_ALL);
    CVantelView& view = *Frame().GradientView();
    const auto sampleCorner = [&] { return Frame().PointPane()->Sample()->grab().toImage().pixel(0, 0); };
    const uint32_t dark = PatternColorToArgb(view.Patterns().Patterns()[2]->color1);
    ASSERT_NE(sampleCorner(), dark);

    QComboBox* box = view.Bar().PatternCombo();
    box->setCurrentIndex(2);
    emit box->activated(2);
    EXPECT_EQ(sampleCorner(), dark);
}
