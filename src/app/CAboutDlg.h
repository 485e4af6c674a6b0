#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace lumora {

// The about box: name, version with build width, maker's notice, "OK" and
// "ホームページ".
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    QLabel* VersionLabel() const { return m_version; }
    QPushButton* HomePageButton() const { return m_homePage; }

signals:
    // "ホームページ" was pressed; the box stays open.
    void HomePageRequested();

private:
    // Completes the version line: "Version " + APP_VERSION + " NNビット版".
    void OnInitDialog();

    QLabel* m_version;
    QPushButton* m_homePage = nullptr;
};

}  // namespace lumora
