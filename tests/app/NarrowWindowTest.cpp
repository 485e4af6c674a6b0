/*
 * Starts the application once per interface language, shows the main frame and narrows it step by
 * step from 1280 to 640 pixels at a height of 700. At each width it walks every label and combo
 * box among the view bar's descendants. It checks that each lies wholly inside the bar's rectangle
 * and that each label is at least as wide as its size hint. Last, it checks that the canvas is
 * still taller than 200 pixels.
 */
#include <QComboBox>
#include <QLabel>

#include "AppTestSupport.h"
#include "app/UiLanguage.h"
#include "canvas/CVantelCtrl.h"
#include "canvas/CVantelView.h"
#include "canvas/CVantelViewBar.h"

using namespace lumora;

// Down to 640 pixels wide, in both languages, every label and box of the
// view bar is shown whole: what does not fit on a line moves under it, and
// the canvas keeps the rest of the view.
TEST_F(AppTest, NarrowWindowsKeepTheViewBarsTextsWhole)
{
    for (const UiLanguage language : {UiLanguage::Japanese, UiLanguage::English}) {
        // Drops the application from the last language before starting again in the next one.
        m_app.reset();
        ASSERT_TRUE(Start({QStringLiteral("lumora")}, language));
        Frame().show();
        for (const int width : {1280, 760, 700, 640}) {
            SCOPED_TRACE(std::string(language == UiLanguage::Japanese ? "Japanese" : "English") + " at " +
                         std::to_string(width));
            Frame().resize(width, 700);
            QApplication::processEvents();
            // A second round, so that layout work posted while the first round ran is also done
            // before anything is measured.
            QApplication::processEvents();
            const CVantelViewBar& bar = Frame().GradientView()->Bar();
            const QRect inside = bar.rect();
            for (QWidget* widget : bar.findChildren<QWidget*>()) {
                if (!qobject_cast<QLabel*>(widget) && !qobject_cast<QComboBox*>(widget))
                    continue;
                // mapTo walks up the parent chain, so a widget nested in a sub-layout is still
                // compared with the bar's own rectangle.
                const QRect shown(widget->mapTo(&bar, QPoint(0, 0)), widget->size());
                EXPECT_TRUE(inside.contains(shown)) << widget->metaObject()->className() << " "
                                                    << (qobject_cast<QLabel*>(widget) ? qobject_cast<QLabel*>(widget)->text().toStdString() : "")
                                                    << " at " << shown.x() << ", " << shown.y() << " in a bar of "
                                                    << inside.width() << " x " << inside.height();
                if (auto* label = qobject_cast<QLabel*>(widget)) {
                    // A label narrower than its size hint would cut its text, even while it lies
                    // inside the bar.
                    EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
                }
            }
            EXPECT_GT(Frame().GradientView()->Canvas().height(), 200) << "the canvas keeps its room";
        }
    }
}
