#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <QScrollArea>

#include "document/IDocView.h"
#include "model/GradientPoint.h"
#include "model/SegmentShape.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QMouseEvent;
class QSlider;
class QTreeWidget;
class QWheelEvent;

namespace lumora {

class CBackgroundPatterns;
class CColorPickerCtrl;
class CEditX;
class CGradBarCtrl;
class CLightnessPickerCtrl;
class CVantelData;
class CVantelDoc;
class CXColorSampleCtrl;
struct GradBarDrag;
struct GradBarNewPoint;
struct PickerNotify;

// The point editor pane, the left-hand side of the main window: the image
// size, the point list, the gradient bar and the colour editors of the one
// selected point. It keeps no gradient of its own: it shows the document's
// current snapshot and hands every change to the document.
//
// The creator adds the pane to the document's views (before the gradient
// view, so that it stores the focus memo first) and removes it before the
// pane goes.
class CCPointView : public QScrollArea, public IDocView {
    Q_OBJECT
public:
    // Control ids of the text fields, the slider and the self-drawn controls.
    enum ControlId : int32_t {
        IDC_WIDTH = 1005,
        IDC_HEIGHT = 1006,
        IDC_ALPHA = 1020,
        IDC_RED = 1021,
        IDC_GREEN = 1022,
        IDC_BLUE = 1025,
        IDC_HUE = 1102,
        IDC_SATURATION = 1103,
        IDC_LIGHTNESS = 1104,
        IDC_HEX = 1106,
        IDC_PICKER = 1105,
        IDC_LIGHTNESS_STRIP = 1107,
        IDC_CSS = 1108,
    };

    // The selection label's texts, shown translated.
    static constexpr const char* kNoSelection = QT_TR_NOOP("(選択されていません)");
    static constexpr const char* kSeveralSelected = QT_TR_NOOP("(複数選択されています)");

    CCPointView(CVantelDoc& doc, const CBackgroundPatterns& patterns, QWidget* parent = nullptr);
    ~CCPointView() override;

    // A new or opened document: drops the pane's own gestures and shows
    // everything again.
    void OnInitialUpdate();
    void OnUpdate(IDocView* sender, UpdateHint hint) override;
    void OnStoreFocus() override;
    void OnRestoreFocus() override;
    // The pane lost the mouse (window deactivated, hidden, going away):
    // closes an open picker, strip or slider edit as one undo step.
    void CancelMode();
    // A new background pattern was chosen: the swatches repaint.
    void OnBackgroundChanged();

    // The width the splitter gives the pane: the whole form and a vertical
    // scroll bar.
    QSize sizeHint() const override;

    // Controls, for the main frame and tests.
    CEditX* Field(ControlId id) const;
    QTreeWidget* PointList() const { return m_list; }
    CGradBarCtrl* GradBar() const { return m_bar; }
    CColorPickerCtrl* Picker() const { return m_picker; }
    CLightnessPickerCtrl* LightnessStrip() const { return m_strip; }
    CXColorSampleCtrl* Sample() const { return m_sample; }
    QSlider* OpacitySlider() const { return m_slider; }
    QLabel* SelectionLabel() const { return m_selectionLabel; }
    CEditX* MidpointField() const { return m_midpointField; }
    QComboBox* CurveBox() const { return m_curveBox; }
    QWidget* Form() const { return m_form; }
    // The context menu of the list, its items enabled by the rules of now.
    std::unique_ptr<QMenu> CreatePointMenu();

signals:
    // Text for the status bar; empty to clear it.
    void StatusText(const QString& text);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The wheel (CCPointView.cpp).
    void ScrollByWheel(const QWheelEvent& wheel);
    bool TakesWheelFromPane(const QObject* watched) const;

    struct ValueField;
    static const ValueField* FindValueField(int32_t id);

    // Layout and refresh (CCPointView.cpp).
    void CreateControls();
    QWidget* CreateSizeRow();
    QWidget* CreatePickerRow();
    QWidget* CreateOpacityRow();
    QWidget* CreateColorRow();
    CEditX* CreateField(ControlId id, int widthInChars);
    // A label showing `text` (a QT_TR_NOOP text or a symbol) translated.
    QLabel* CreateLabel(const char* text);
    void SetTabOrder();
    std::shared_ptr<CVantelData> Current() const;
    void UpdateSelectionEditors();
    // The document changed under a gesture of the pane: the gesture ends
    // without writing anything.
    void AbandonGestures();

    // Point list and gradient bar (CCPointView_List.cpp).
    void SetUpPointList();
    void SizeListColumns();
    void RefillPointList(const CVantelData& data);
    void SetItemState(int row, uint32_t flags);
    uint32_t ItemState(int row) const;
    int SelectedItemCount() const;
    void OnListPress(const QMouseEvent& mouse);
    bool OnListKey(const QKeyEvent& key);
    void OnListItemChanged();
    void OnEndLabelEdit(int row, const QString& text);
    void OnListContextMenu(const QPoint& pos);
    bool CanInsertPoints() const;
    bool CanDeletePoints() const;
    bool CanReversePoints() const;
    void OnInsertPoints();
    void OnDeletePoints();
    void OnReversePoints();
    void ConnectGradBar();
    void OnBarSelect(int index);
    void OnBarDragBegin();
    void OnBarDragMove(const GradBarDrag& drag);
    void OnBarDragEnd();
    void OnBarAdd(const GradBarNewPoint& point);
    void OnBarDelete(int index);
    void OnPointAdded();

    // Colour editors (CCPointView_Color.cpp).
    void ConnectColorEditors();
    void LoadColor();
    void ApplyColor();
    // The colour of the A, R, G and B components.
    uint32_t EditedColor() const;
    void UpdateFromRgb();
    void UpdateFromHls();
    // Hue, saturation and lightness converted from red, green and blue.
    void HlsFromRgb();
    void WriteAllFields();
    void WriteHlsFields();
    void WriteHexField();
    void ReadValueField(int32_t id);
    void WriteValueField(int32_t id);
    void SetPickerChoice();
    void SetSliderPosition(int alpha);
    void OnValueFieldChanged(int32_t id);
    void OnHexFieldChanged();
    // The CSS field: any CSS colour for the selected point, read when the
    // editing ends; shows the colour as #rrggbb or #rrggbbaa.
    void WriteCssField();
    void OnCssFieldEdited();
    void OnSliderValue(int value);
    void OnSliderReleased();
    void OnPickerNotify(int32_t id, const PickerNotify& notify);
    void OpenDragEdit();
    void CloseDragEdit();

    // The selected point's segment (CCPointView_Segment.cpp).
    QWidget* CreateSegmentRow();
    void ConnectSegmentEditors();
    // The point whose segment the editors show: the one selected point when
    // a segment starts at it, else -1.
    int32_t EditedSegment() const;
    void WriteSegmentEditors();
    void OnMidpointFieldChanged();
    void OnCurveChosen(int curve);
    void OnBarMidpointDragBegin(int index);
    void OnBarMidpointDragMove(int index, float midpoint);
    void OnBarMidpointDragEnd();
    void OnBarMidpointReset(int index);
    void OnDistributePoints();

    // Image size fields (CCPointView_Size.cpp).
    void ConnectSizeFields();
    void WriteSizeFields(const CVantelData& data);
    void OnSizeFieldChanged(int32_t id);

    CVantelDoc& m_doc;
    const CBackgroundPatterns& m_patterns;

    CColorPickerCtrl* m_picker = nullptr;
    CLightnessPickerCtrl* m_strip = nullptr;
    CXColorSampleCtrl* m_sample = nullptr;
    CGradBarCtrl* m_bar = nullptr;
    bool m_dragEdit = false;  // a picker, strip or slider drag has its edit open
    int32_t m_hue = 0;
    int32_t m_saturation = 0;
    int32_t m_lightness = 0;
    int32_t m_red = 0;
    int32_t m_green = 0;
    int32_t m_blue = 0;
    int32_t m_alpha = 0;
    uint32_t m_color = 0xFF000000u;
    int32_t m_internalUpdate = 0;
    bool m_initialized = false;
    std::vector<GradientPoint> m_dragPoints;
    std::vector<SegmentShape> m_dragSegments;  // each beside its point of m_dragPoints
    // A gradient-bar drag has its edit open.
    bool m_barDrag = false;
    // A midpoint drag on the gradient bar has its edit open.
    bool m_midpointDrag = false;
    // The rest of a picker, strip or slider gesture whose edit was closed or
    // abandoned early is ignored until the next press.
    bool m_ignoreGesture = false;

    QWidget* m_form = nullptr;
    QSlider* m_slider = nullptr;
    QTreeWidget* m_list = nullptr;
    QLabel* m_selectionLabel = nullptr;
    CEditX* m_midpointField = nullptr;
    QComboBox* m_curveBox = nullptr;
    // Width, height, A, R, G, B, H, S, L, hex, CSS.
    std::array<CEditX*, 11> m_fields{};
    // The 23 controls shown only for exactly one selected point.
    std::vector<QWidget*> m_singleSelection;
};

}  // namespace lumora
