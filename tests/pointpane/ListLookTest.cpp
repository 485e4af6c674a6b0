#include <algorithm>
#include <cstdlib>

#include <QFontInfo>
#include <QHeaderView>
#include <QScrollBar>

#include "PaneFixture.h"
#include "pointpane/CPointListDelegate.h"

using namespace lumora;

namespace {

// The application's font in one family while it lives, as the desktop's
// font sets it before any window is made.
class AppFontFamily {
public:
    explicit AppFontFamily(const char* family) : m_oldFont(QApplication::font())
    {
        QFont font = m_oldFont;
        font.setFamilies({QString::fromUtf8(family)});
        QApplication::setFont(font);
    }
    ~AppFontFamily() { QApplication::setFont(m_oldFont); }

private:
    QFont m_oldFont;
};

// The pane alone in a window, made in a font of the family.
class PaneInFont {
public:
    explicit PaneInFont(const char* family) : m_font(family)
    {
        m_doc.OnNewDocument();
        m_pane = new CCPointView(m_doc, m_patterns, &m_host);
        auto* layout = new QHBoxLayout(&m_host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_pane);
        m_doc.AddView(m_pane);
        m_host.show();
    }
    ~PaneInFont()
    {
        m_doc.RemoveView(m_pane);
        delete m_pane;
    }

    CCPointView& Pane() { return *m_pane; }
    void SetPoints(const std::vector<GradientPoint>& points)
    {
        m_doc.GetCurrent()->m_points = points;
        m_doc.UpdateAllViews(nullptr, HINT_ALL);
        // The rows now, then the scroll bars, which follow their ranges
        // at the next turn of the event loop.
        m_pane->PointList()->doItemsLayout();
        QCoreApplication::processEvents();
    }

private:
    AppFontFamily m_font;
    SilentUi m_ui;
    CVantelDoc m_doc{m_ui};
    CBackgroundPatterns m_patterns;
    QWidget m_host;
    CCPointView* m_pane = nullptr;
};

// Largest difference of one channel.
int Contrast(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

}  // namespace

// The widest texts show whole, without a horizontal scroll bar, in a
// Japanese font (whose average character is wider than its figures) and in
// a Latin one; also once a vertical scroll bar takes its share.
TEST(ListLookTest, ColumnsShowTheWidestTextsWithoutAHorizontalScrollBar)
{
    const struct {
        const char* family;
        int points;
    } cases[] = {
        {.family = "Noto Sans CJK JP", .points = 3},
        {.family = "Noto Sans CJK JP", .points = 40},
        {.family = "DejaVu Sans", .points = 3},
        {.family = "DejaVu Sans", .points = 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.family) + ", " + std::to_string(c.points) + " points");
        PaneInFont window(c.family);
        QTreeWidget* list = window.Pane().PointList();
        ASSERT_EQ(QFontInfo(list->font()).family(), QString::fromUtf8(c.family)) << "font not installed";
        window.SetPoints(std::vector<GradientPoint>(size_t(c.points), GradientPoint{100.0f, 0xFFFFFFFFu, 0}));
        ASSERT_EQ(list->topLevelItem(0)->text(CPointListDelegate::kPositionColumn), QStringLiteral("100.00"));
        ASSERT_EQ(list->topLevelItem(0)->text(CPointListDelegate::kColorColumn), QStringLiteral("255,255,255,255"));
        EXPECT_EQ(list->verticalScrollBar()->isVisible(), c.points > 10);
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
        EXPECT_LE(list->header()->length(), list->viewport()->width());
        for (int column : {CPointListDelegate::kPositionColumn, CPointListDelegate::kColorColumn}) {
            // What the view's own delegate asks for the cells' texts.
            const QAbstractItemView* view = list;
            EXPECT_LE(view->sizeHintForColumn(column), list->columnWidth(column)) << "cells of column " << column;
            EXPECT_LE(list->header()->sectionSizeHint(column), list->columnWidth(column)) << "heading " << column;
        }
        EXPECT_GT(list->columnWidth(CPointListDelegate::kSwatchColumn), 0);
    }
}

class SwatchLookTest : public PaneFixture {};

// The selected and current row of a focused list, and a white swatch on a
// white row: inside its frame each swatch has exactly its colour, and the
// frame stands out from the row around it.
TEST_F(SwatchLookTest, SwatchesHaveTheirExactColourInAFrameThatShowsOnEveryRow)
{
    constexpr uint32_t kPink = 0xFFFFE0DDu;
    SetPoints({{0.0f, kPink, GPF_FOCUSED | GPF_SELECTED}, {50.0f, 0xFFFFFFFFu, 0}, {100.0f, 0xFF000000u, 0}});
    List()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(List()->hasFocus());
    const QImage shown = List()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const struct {
        const char* row;
        uint32_t color;
    } cases[] = {{.row = "selected", .color = kPink}, {.row = "white", .color = 0xFFFFFFFFu},
                 {.row = "black", .color = 0xFF000000u}};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(cases[row].row);
        const QRect cell = List()->visualRect(List()->model()->index(row, CPointListDelegate::kSwatchColumn));
        const QPoint centre = cell.center();
        EXPECT_EQ(shown.pixel(centre), cases[row].color);
        // From the row's background at the cell's edge in to the centre,
        // across the middle and down from the top: something stands out
        // from the row, a white swatch on a white row too.
        const QRgb rowColor = shown.pixel(cell.left(), centre.y());
        const auto framed = [&](QPoint from, QPoint step) {
            for (QPoint p = from; p != centre; p += step) {
                if (Contrast(shown.pixel(p), rowColor) >= 96)
                    return true;
            }
            return false;
        };
        EXPECT_TRUE(framed({cell.left(), centre.y()}, {1, 0})) << "left";
        EXPECT_TRUE(framed({centre.x(), cell.top()}, {0, 1})) << "top";
    }
}
