/*
 * Builds the about box: an icon spanning three rows beside the title, version and notice, with OK
 * and the home-page button centred below. OK accepts, while the home-page button only emits
 * HomePageRequested; the constructor ends by calling OnInitDialog, which completes the version
 * label.
 */
#include "CAboutDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "AppInfo.h"
#include "CIconPainter.h"

namespace lumora {

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent), m_version(new QLabel(QStringLiteral("Version "), this))
{
    setWindowTitle(tr("バージョン情報"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* icon = new QLabel(this);
    icon->setPixmap(CIconPainter::AppIcon().pixmap(QSize(32, 32)));
    icon->setAlignment(Qt::AlignTop);
    auto* name = new QLabel(QString::fromUtf8(APP_TITLE), this);
    auto* notice = new QLabel(tr("Copyright © 2026 Lumora プロジェクト"), this);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    m_homePage = new QPushButton(tr("ホームページ"), this);
    // Only OK is the default, so Enter closes the box rather than requesting the home page.
    m_homePage->setAutoDefault(false);
    m_homePage->setObjectName(QStringLiteral("homePageButton"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_homePage, &QPushButton::clicked, this, &CAboutDlg::HomePageRequested);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(m_homePage);
    buttons->addStretch();

    auto* layout = new QGridLayout(this);
    // SetFixedSize keeps the dialog at the layout's size hint and stops resizing.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setHorizontalSpacing(16);
    layout->addWidget(icon, 0, 0, 3, 1);
    layout->addWidget(name, 0, 1);
    layout->addWidget(m_version, 1, 1);
    layout->addWidget(notice, 2, 1);
    layout->setRowMinimumHeight(3, 8);
    layout->addLayout(buttons, 4, 0, 1, 2);

    OnInitDialog();
}

void CAboutDlg::OnInitDialog()
{
    QString text = m_version->text();
    text += QString::fromUtf8(APP_VERSION);
    // Pointer width gives the build width: 8-byte pointers give "64ビット版".
    text += QLatin1Char(' ') + tr("%1ビット版").arg(int(sizeof(void*) * 8));
    m_version->setText(text);
}

}  // namespace lumora
