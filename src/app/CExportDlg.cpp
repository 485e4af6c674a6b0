#include "CExportDlg.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStandardPaths>

#include "render/Bitmap.h"

// Decisions:
// - Kept proportions are those of the image, not of the last values, so
//   that rounding never drifts; the side that follows stays within 1 and
//   the largest side.
// - A transparent image offers only the formats that keep transparency;
//   the others stay in the list, greyed, and the note says why.
// - A size beyond the largest image greys out OK, and the note says the limit.
// - The remembered choices are written when the dialog is accepted; a
//   remembered format the image cannot take falls back to PNG.

namespace lumora {

namespace {

// The formats in the list, by their lumora-render names.
const char* const kFormats[][2] = {{"png", "PNG"}, {"jpg", "JPEG"}, {"bmp", "BMP"}, {"svg", "SVG"}};

const QString kGroup = QStringLiteral("export");

// The format of a list entry's data.
OutputFormat FormatNamed(const QVariant& name)
{
    return *OutputFormat::FromName(name.toString().toStdString());
}

QSpinBox* SideBox(QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(1, Bitmap::kMaxSide);
    box->setGroupSeparatorShown(false);
    return box;
}

}  // namespace

CExportDlg::CExportDlg(const IDocumentUi::ExportRequest& request, QWidget* parent)
    : QDialog(parent), m_request(request)
{
    setWindowTitle(tr("エクスポート"));
    CreateControls();
    m_width->setValue(std::clamp(request.width, 1, Bitmap::kMaxSide));
    m_height->setValue(std::clamp(request.height, 1, Bitmap::kMaxSide));
    LoadSettings();
    connect(m_format, &QComboBox::currentIndexChanged, this, &CExportDlg::UpdateRules);
    connect(m_width, &QSpinBox::valueChanged, this, [this] { OnSideChanged(m_width); });
    connect(m_height, &QSpinBox::valueChanged, this, [this] { OnSideChanged(m_height); });
    connect(m_keepProportions, &QCheckBox::toggled, this, [this] { OnSideChanged(m_width); });
    UpdateRules();
}

void CExportDlg::CreateControls()
{
    m_format = new QComboBox(this);
    for (const auto& [name, text] : kFormats)
        m_format->addItem(QString::fromLatin1(text), QString::fromLatin1(name));
    if (m_request.transparent) {
        auto* model = qobject_cast<QStandardItemModel*>(m_format->model());
        for (int i = 0; i < m_format->count(); ++i) {
            model->item(i)->setEnabled(FormatNamed(m_format->itemData(i)).KeepsAlpha());
        }
    }
    m_width = SideBox(this);
    m_height = SideBox(this);
    auto* size = new QHBoxLayout;
    size->addWidget(m_width);
    size->addWidget(new QLabel(QStringLiteral("×"), this));
    size->addWidget(m_height);
    size->addWidget(new QLabel(tr("ピクセル"), this));
    size->addStretch();
    m_keepProportions = new QCheckBox(tr("縦横比を保持する(&K)"), this);
    m_dither = new QCheckBox(tr("ディザリング(&D)"), this);
    m_dither->setToolTip(tr("隣り合う色を混ぜて、なだらかなグラデーションの縞を目立たなくします"));
    m_quality = new QSpinBox(this);
    m_quality->setRange(JpegWriter::kMinQuality, JpegWriter::kMaxQuality);
    m_note = new QLabel(this);
    m_note->setWordWrap(true);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    m_buttons->button(QDialogButtonBox::Cancel)->setText(tr("キャンセル"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CExportDlg::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &CExportDlg::reject);

    auto* form = new QFormLayout(this);
    form->addRow(tr("形式(&F):"), m_format);
    form->addRow(tr("大きさ(&S):"), size);
    form->addRow(QString(), m_keepProportions);
    form->addRow(QString(), m_dither);
    m_qualityLabel = new QLabel(tr("JPEG の品質(&Q):"), this);
    m_qualityLabel->setBuddy(m_quality);
    form->addRow(m_qualityLabel, m_quality);
    form->addRow(m_note);
    form->addRow(m_buttons);
    qobject_cast<QLabel*>(form->labelForField(size))->setBuddy(m_width);
}

QString CExportDlg::SettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Lumora/Lumora.conf");
}

void CExportDlg::LoadSettings()
{
    QSettings settings(SettingsFile(), QSettings::IniFormat);
    settings.beginGroup(kGroup);
    const int format = m_format->findData(settings.value(QStringLiteral("format")).toString());
    const auto* model = qobject_cast<QStandardItemModel*>(m_format->model());
    m_format->setCurrentIndex(format >= 0 && model->item(format)->isEnabled() ? format : 0);
    m_keepProportions->setChecked(settings.value(QStringLiteral("keepProportions"), true).toBool());
    m_dither->setChecked(settings.value(QStringLiteral("dither"), false).toBool());
    m_quality->setValue(settings.value(QStringLiteral("quality"), JpegWriter::kDefaultQuality).toInt());
}

void CExportDlg::SaveSettings() const
{
    QSettings settings(SettingsFile(), QSettings::IniFormat);
    settings.beginGroup(kGroup);
    settings.setValue(QStringLiteral("format"), m_format->currentData());
    settings.setValue(QStringLiteral("keepProportions"), m_keepProportions->isChecked());
    settings.setValue(QStringLiteral("dither"), m_dither->isChecked());
    settings.setValue(QStringLiteral("quality"), m_quality->value());
}

void CExportDlg::accept()
{
    SaveSettings();
    QDialog::accept();
}

IDocumentUi::ExportChoice CExportDlg::Choice() const
{
    IDocumentUi::ExportChoice choice;
    choice.settings.format = FormatNamed(m_format->currentData());
    choice.settings.dither = m_dither->isChecked();
    choice.settings.quality = m_quality->value();
    choice.width = m_width->value();
    choice.height = m_height->value();
    return choice;
}

void CExportDlg::OnSideChanged(QSpinBox* changed)
{
    if (m_keepProportions->isChecked() && !m_following) {
        const bool widthChanged = changed == m_width;
        QSpinBox* other = widthChanged ? m_height : m_width;
        const double ratio = widthChanged ? double(m_request.height) / double(m_request.width)
                                          : double(m_request.width) / double(m_request.height);
        const double follows = std::clamp(std::round(changed->value() * ratio), 1.0, double(Bitmap::kMaxSide));
        m_following = true;
        other->setValue(int(follows));
        m_following = false;
    }
    UpdateRules();
}

void CExportDlg::UpdateRules()
{
    const OutputFormat format = FormatNamed(m_format->currentData());
    const bool fits = Bitmap::FitsLimits(m_width->value(), m_height->value());
    m_dither->setEnabled(!format.IsSvg());
    m_quality->setEnabled(format.image == ImageFormat::Jpeg);
    m_qualityLabel->setEnabled(m_quality->isEnabled());
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(fits);
    if (!fits)
        m_note->setText(tr("大きすぎます。幅 × 高さは %1 ピクセルまでです。")
                            .arg(QLocale(QLocale::Japanese).toString(qlonglong(Bitmap::kMaxPixels))));
    else if (m_request.transparent)
        m_note->setText(tr("透明な部分があるため、透明度を保てる PNG か SVG で書き出します。"));
    else
        m_note->clear();
    m_note->setVisible(!m_note->text().isEmpty());
}

}  // namespace lumora
