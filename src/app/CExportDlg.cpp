#include "CExportDlg.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QColor>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>

#include "render/Bitmap.h"

// Decisions:
// - Kept proportions are those of the image, not of the last values, so
//   that rounding never drifts; the side that follows stays within 1 and
//   the largest side.
// - A transparent image may go to any format: JPEG and BMP draw it over the
//   background colour, which only they enable, and the note says so.
// - Dithering is unticked while it does not apply (SVG); the user's choice
//   comes back with an image format and is what is remembered.
// - The dialog grows when a note needs more room than it has; it never
//   shrinks on its own, so that it does not jump while sizes are typed.
// - A size beyond the largest image greys out OK, and the note says the limit.
// - The remembered choices are written when the dialog is accepted.

namespace lumora {

namespace {

// The formats in the list, by their lumora-render names.
const char* const kFormats[][2] = {{"png", "PNG"}, {"jpg", "JPEG"}, {"bmp", "BMP"}, {"svg", "SVG"}};

const QString kGroup = QStringLiteral("export");

// The fits in the list, in the order of ImageFit's values, by the names they are remembered by.
const char* const kFits[][2] = {{"stretch", QT_TRANSLATE_NOOP("lumora::CExportDlg", "引き伸ばす")},
                                {"cover", QT_TRANSLATE_NOOP("lumora::CExportDlg", "全体を覆う")},
                                {"contain", QT_TRANSLATE_NOOP("lumora::CExportDlg", "内側に収める")}};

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
    connect(m_dither, &QCheckBox::toggled, this, [this](bool on) {
        if (m_dither->isEnabled())
            m_ditherWanted = on;
    });
    connect(m_backgroundButton, &QPushButton::clicked, this, &CExportDlg::ChooseBackground);
    UpdateRules();
}

void CExportDlg::CreateControls()
{
    m_format = new QComboBox(this);
    for (const auto& [name, text] : kFormats)
        m_format->addItem(QString::fromLatin1(text), QString::fromLatin1(name));
    m_width = SideBox(this);
    m_height = SideBox(this);
    auto* size = new QHBoxLayout;
    size->addWidget(m_width);
    size->addWidget(new QLabel(QStringLiteral("×"), this));
    size->addWidget(m_height);
    size->addWidget(new QLabel(tr("ピクセル"), this));
    size->addStretch();
    m_keepProportions = new QCheckBox(tr("縦横比を保持する(&K)"), this);
    m_fit = new QComboBox(this);
    for (const auto& [name, text] : kFits)
        m_fit->addItem(tr(text), QString::fromLatin1(name));
    m_fit->setToolTip(tr("縦横比の違う大きさに絵をどう合わせるか: 引き伸ばすと円は楕円になり、"
                         "覆うとはみ出た部分が切れ、収めると絵の外は端の色で埋まります"));
    m_dither = new QCheckBox(tr("ディザリング(&D)"), this);
    m_dither->setToolTip(tr("隣り合う色を混ぜて、なだらかなグラデーションの縞を目立たなくします"));
    m_quality = new QSpinBox(this);
    m_quality->setRange(JpegWriter::kMinQuality, JpegWriter::kMaxQuality);
    m_backgroundButton = new QPushButton(this);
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
    form->addRow(tr("合わせ方(&T):"), m_fit);
    form->addRow(QString(), m_dither);
    m_qualityLabel = new QLabel(tr("JPEG の品質(&Q):"), this);
    m_qualityLabel->setBuddy(m_quality);
    form->addRow(m_qualityLabel, m_quality);
    m_backgroundLabel = new QLabel(tr("背景色(&G):"), this);
    m_backgroundLabel->setBuddy(m_backgroundButton);
    form->addRow(m_backgroundLabel, m_backgroundButton);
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
    m_format->setCurrentIndex(std::max(0, m_format->findData(settings.value(QStringLiteral("format")).toString())));
    m_keepProportions->setChecked(settings.value(QStringLiteral("keepProportions"), true).toBool());
    m_fit->setCurrentIndex(std::max(0, m_fit->findData(settings.value(QStringLiteral("fit")).toString())));
    m_ditherWanted = settings.value(QStringLiteral("dither"), false).toBool();
    m_dither->setChecked(m_ditherWanted);
    m_quality->setValue(settings.value(QStringLiteral("quality"), JpegWriter::kDefaultQuality).toInt());
    const QColor background(settings.value(QStringLiteral("background")).toString());
    SetBackground(background.isValid() ? background.rgb() & 0xFFFFFFu : 0xFFFFFFu);
}

void CExportDlg::SaveSettings() const
{
    QSettings settings(SettingsFile(), QSettings::IniFormat);
    settings.beginGroup(kGroup);
    settings.setValue(QStringLiteral("format"), m_format->currentData());
    settings.setValue(QStringLiteral("keepProportions"), m_keepProportions->isChecked());
    settings.setValue(QStringLiteral("fit"), m_fit->currentData());
    settings.setValue(QStringLiteral("dither"), m_ditherWanted);
    settings.setValue(QStringLiteral("quality"), m_quality->value());
    settings.setValue(QStringLiteral("background"), QColor::fromRgb(m_background).name());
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
    choice.settings.background = m_background;
    choice.width = m_width->value();
    choice.height = m_height->value();
    choice.fit = ImageFit(m_fit->currentIndex());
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
    const bool flattened = m_request.transparent && !format.KeepsAlpha();
    ShowDithering(!format.IsSvg());
    m_fit->setEnabled(!m_keepProportions->isChecked());
    m_quality->setEnabled(format.image == ImageFormat::Jpeg);
    m_qualityLabel->setEnabled(m_quality->isEnabled());
    m_backgroundButton->setEnabled(flattened);
    m_backgroundLabel->setEnabled(flattened);
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(fits);
    if (!fits)
        m_note->setText(tr("大きすぎます。幅 × 高さは %1 ピクセルまでです。")
                            .arg(QLocale(QLocale::Japanese).toString(qlonglong(Bitmap::kMaxPixels))));
    else if (flattened)
        m_note->setText(tr("透明な部分は背景色の上に描きます。"));
    else
        m_note->clear();
    m_note->setVisible(!m_note->text().isEmpty());
    GrowToFit();
}

void CExportDlg::ShowDithering(bool applies)
{
    m_dither->setEnabled(applies);
    m_dither->setChecked(applies && m_ditherWanted);
}

void CExportDlg::SetBackground(uint32_t rgb)
{
    m_background = rgb & 0xFFFFFFu;
    const QColor color = QColor::fromRgb(m_background);
    QPixmap swatch(m_backgroundButton->iconSize());
    swatch.fill(color);
    m_backgroundButton->setIcon(QIcon(swatch));
    m_backgroundButton->setText(color.name(QColor::HexRgb).toUpper());
}

void CExportDlg::ChooseBackground()
{
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(m_background), this, tr("背景色"));
    if (chosen.isValid())
        SetBackground(chosen.rgb());
}

void CExportDlg::GrowToFit()
{
    // Before the dialog is shown its first size is made to fit anyway.
    if (!isVisible())
        return;
    QLayout* form = layout();
    form->activate();
    const int needed =
        form->hasHeightForWidth() ? form->totalHeightForWidth(width()) : form->totalMinimumSize().height();
    if (height() < needed)
        resize(width(), needed);
}

}  // namespace lumora
