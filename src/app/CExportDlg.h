#pragma once

#include <QDialog>
#include <QString>

#include "document/IDocumentUi.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace lumora {

// The export dialog "エクスポート": format, width x height (the image's size
// to start with, optionally kept in proportion, else fitted as chosen), dithering for the image
// formats, the JPEG quality and, for a transparent image in a format without
// alpha, the background colour. It remembers the format, the proportions
// box, the fit, dithering, quality and background between runs when accepted.
class CExportDlg : public QDialog {
    Q_OBJECT
public:
    CExportDlg(const IDocumentUi::ExportRequest& request, QWidget* parent = nullptr);

    // What the dialog shows; the settings are meaningful once accepted.
    IDocumentUi::ExportChoice Choice() const;

    // Where the remembered choices live: the user's configuration folder.
    static QString SettingsFile();

    QComboBox* FormatBox() const { return m_format; }
    QSpinBox* WidthBox() const { return m_width; }
    QSpinBox* HeightBox() const { return m_height; }
    QCheckBox* KeepProportionsBox() const { return m_keepProportions; }
    // How the picture meets a size of other proportions; enabled while
    // the proportions are not kept.
    QComboBox* FitBox() const { return m_fit; }
    QCheckBox* DitherBox() const { return m_dither; }
    QSpinBox* QualityBox() const { return m_quality; }
    // Shows the background colour; a click opens the colour dialog.
    QPushButton* BackgroundButton() const { return m_backgroundButton; }
    // 0xRRGGBB.
    uint32_t Background() const { return m_background; }
    void SetBackground(uint32_t rgb);
    QLabel* Note() const { return m_note; }
    QDialogButtonBox* Buttons() const { return m_buttons; }

    void accept() override;

private:
    void CreateControls();
    void LoadSettings();
    void SaveSettings() const;
    // The other side follows one that changed while proportions are kept.
    void OnSideChanged(QSpinBox* changed);
    // Enabling of the options and OK, and the note, from the current values.
    void UpdateRules();
    // Dithering shows the user's choice where it applies, unticked elsewhere.
    void ShowDithering(bool applies);
    void ChooseBackground();
    // Taller when the contents need it at the current width.
    void GrowToFit();

    IDocumentUi::ExportRequest m_request;
    QComboBox* m_format = nullptr;
    QSpinBox* m_width = nullptr;
    QSpinBox* m_height = nullptr;
    QCheckBox* m_keepProportions = nullptr;
    QComboBox* m_fit = nullptr;
    QCheckBox* m_dither = nullptr;
    bool m_ditherWanted = false;  // the user's choice, kept while dithering does not apply
    QLabel* m_backgroundLabel = nullptr;
    QPushButton* m_backgroundButton = nullptr;
    uint32_t m_background = 0xFFFFFFu;
    QLabel* m_qualityLabel = nullptr;
    QSpinBox* m_quality = nullptr;
    QLabel* m_note = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    bool m_following = false;  // while one side sets the other
};

}  // namespace lumora
