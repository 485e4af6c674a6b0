#pragma once

#include <QDialog>
#include <QString>

#include "document/IDocumentUi.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QSpinBox;

namespace lumora {

// The export dialog "エクスポート": format, width x height (the image's size
// to start with, optionally kept in proportion), dithering for the image
// formats and the JPEG quality. It remembers the format, the proportions
// box, dithering and quality between runs when accepted.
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
    QCheckBox* DitherBox() const { return m_dither; }
    QSpinBox* QualityBox() const { return m_quality; }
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

    IDocumentUi::ExportRequest m_request;
    QComboBox* m_format = nullptr;
    QSpinBox* m_width = nullptr;
    QSpinBox* m_height = nullptr;
    QCheckBox* m_keepProportions = nullptr;
    QCheckBox* m_dither = nullptr;
    QLabel* m_qualityLabel = nullptr;
    QSpinBox* m_quality = nullptr;
    QLabel* m_note = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    bool m_following = false;  // while one side sets the other
};

}  // namespace lumora
