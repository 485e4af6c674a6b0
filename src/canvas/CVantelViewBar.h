#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include <QWidget>

class QComboBox;
class QDoubleSpinBox;

namespace lumora {

class CUpDownCtrl;
class CVantelView;

// The bar above the canvas: the zoom box ("等倍", "自動" or a typed percent),
// the up-down that steps the zoom, the background pattern box, the box of
// the project's interpolation method, the spread box and, for the freeform
// shape, its falloff.
class CVantelViewBar : public QWidget {
    Q_OBJECT
public:
    explicit CVantelViewBar(CVantelView& view, QWidget* parent = nullptr);

    // As wide as the boxes like in one line, but never wider than the view
    // gives: a group of a label and its box that does not fit on the line
    // moves under the others, and the bar grows as tall as its lines.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The height the groups take at width, so that a layout gives the bar
    // its height for a new width in the same pass as the width.
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    // Writes text into the zoom box without taking it as typed.
    void ShowZoomText(const QString& text);

    QComboBox* ZoomCombo() const { return m_zoomCombo; }
    CUpDownCtrl* ZoomSpin() const { return m_zoomSpin; }
    QComboBox* PatternCombo() const { return m_patternCombo; }
    QComboBox* InterpolationCombo() const { return m_interpolationCombo; }
    QComboBox* SpreadCombo() const { return m_spreadCombo; }
    QDoubleSpinBox* FalloffSpin() const { return m_falloffSpin; }

    // Shows the current snapshot's method in its box.
    void ShowInterpolation();
    // Shows the current snapshot's spread in its box, greyed out where the
    // shape has no outside to choose for (and Pad for the conic).
    void ShowSpread();
    // Shows the freeform shape's falloff, and its field only while that
    // shape is drawn.
    void ShowFalloff();

    // Text to number as the C run-time reads it: leading blanks skipped, the
    // longest valid prefix used, 0 when there is none.
    static double ParseNumber(const QString& text);

signals:
    // "等倍" or "自動" was chosen and the zoom set; the number replaces the
    // item's text once the combo box has finished (connect queued).
    void ZoomItemChosen();
    // A background pattern was chosen and stored in the patterns.
    void BackgroundChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnZoomTextChanged(const QString& text);
    void OnZoomItemChosen(int index);
    void OnZoomStep(int delta);
    void OnPatternChosen(int index);
    void OnInterpolationChosen(int index);
    void OnSpreadChosen(int index);
    void OnFalloffChanged(double value);
    // A label and its boxes, kept together on one line, gap pixels after
    // the group before it on the same line.
    void AddGroup(std::initializer_list<QWidget*> widgets, int gap);
    // Places the groups left to right within width, wrapping where the next
    // does not fit (only when place); returns the height they take.
    int ArrangeGroups(int width, bool place) const;

    CVantelView& m_view;
    int32_t m_updating = 0;  // above 0 while the canvas writes the zoom box
    QComboBox* m_zoomCombo;
    CUpDownCtrl* m_zoomSpin;
    QComboBox* m_patternCombo;
    QComboBox* m_interpolationCombo;
    QComboBox* m_spreadCombo;
    QDoubleSpinBox* m_falloffSpin;
    QWidget* m_falloffGroup = nullptr;
    struct Group {
        QWidget* widget;
        int gap;
    };
    std::vector<Group> m_groups;
};

}  // namespace lumora
