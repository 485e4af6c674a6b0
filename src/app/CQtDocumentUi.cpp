/*
 * Implements the document's IDocumentUi with Qt widgets: file dialogs, message boxes, the wait
 * cursor, the clipboard, the export dialog and runner, and caption updates. Texts from the
 * document arrive untranslated and go through Translated in kDocTextContext, where %1 to %9 are
 * filled from arguments. Each Ask method builds its dialog on the stack, passes it to a Configure
 * step and then reads the result. When m_frame is null, ShowDone and TitleChanged do nothing and
 * dialogs get no parent.
 */
#include "CQtDocumentUi.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include "AppInfo.h"
#include "CExportDlg.h"
#include "CExportRunner.h"
#include "CMainFrame.h"
#include "document/DocMessages.h"
#include "render/Bitmap.h"

namespace lumora {

namespace {

// Marked as the document's file types are: NameFilter translates them all.
constexpr const char* kProjectDescription = DocText("グラデーションプロジェクト(*.vantelproj)");
// The description is translated only when NameFilter builds the filter string.
const IDocumentUi::FileFilter kProjectFilter{kProjectDescription, {"*.vantelproj"}};
const IDocumentUi::FileFilter kAllFilesFilter{kFilterAllFiles, {"*.*"}};
constexpr const char* kGradientFilesDescription = DocText("グラデーション (*.css;*.svg;*.ggr)");
const IDocumentUi::FileFilter kGradientFilesFilter{kGradientFilesDescription, {"*.css", "*.svg", "*.ggr"}};

QString FromPath(const std::string& path)
{
    // The byte path is decoded with the platform's file name encoding. ChosenPath reverses this
    // with encodeName.
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// What every box of the application shares: the title, the icon and the text.
void ConfigureBox(QMessageBox& box, QMessageBox::Icon icon, const std::string& text)
{
    box.setWindowTitle(QString::fromUtf8(APP_TITLE));
    box.setIcon(icon);
    // Plain text, so message text is never interpreted as rich-text markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(CQtDocumentUi::Translated(text));
}

}  // namespace

CQtDocumentUi::~CQtDocumentUi()
{
    // Pops every wait cursor that is still pushed, so none outlives this object.
    while (m_waitDepth > 0)
        EndWaitCursor();
}

// ---- Dialogs and message boxes ----

std::optional<std::string> CQtDocumentUi::AskSaveFileName(const SaveDialogRequest& request)
{
    QFileDialog dialog(DialogParent());
    ConfigureSaveDialog(dialog, request);
    return ChosenPath(dialog);
}

std::optional<std::string> CQtDocumentUi::AskOpenFileName()
{
    QFileDialog dialog(DialogParent());
    ConfigureOpenDialog(dialog);
    return ChosenPath(dialog);
}

std::optional<std::string> CQtDocumentUi::AskImportFileName()
{
    QFileDialog dialog(DialogParent());
    ConfigureImportDialog(dialog);
    return ChosenPath(dialog);
}

std::optional<std::string> CQtDocumentUi::ChosenPath(QFileDialog& dialog)
{
    // A cancelled dialog, or one accepted with no file selected, gives nullopt.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

void CQtDocumentUi::ShowWarning(const std::string& text)
{
    QMessageBox box(DialogParent());
    ConfigureWarningBox(box, text);
    box.exec();
}

void CQtDocumentUi::ShowFileWarning(const std::string& text, const std::string& path, const std::string& reason)
{
    QMessageBox box(DialogParent());
    ConfigureFileWarningBox(box, text, path, reason);
    box.exec();
}

void CQtDocumentUi::ShowDone(const std::string& text, const std::vector<std::string>& arguments)
{
    if (m_frame)
        m_frame->ShowDoneText(Translated(text, arguments));
}

IDocumentUi::SaveChangesAnswer CQtDocumentUi::AskSaveChanges(const std::string& text)
{
    QMessageBox box(DialogParent());
    ConfigureSaveChangesBox(box, text);
    box.exec();
    // Yes and No map to their answers. Any other button, including the escape button used when the
    // box is closed, counts as Cancel.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes:
        return SaveChangesAnswer::Yes;
    case QMessageBox::No:
        return SaveChangesAnswer::No;
    default:
        return SaveChangesAnswer::Cancel;
    }
}

void CQtDocumentUi::ConfigureSaveDialog(QFileDialog& dialog, const SaveDialogRequest& request)
{
    dialog.setWindowTitle(tr("名前を付けて保存"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const FileFilter& filter : request.filters)
        filters << NameFilter(filter);
    dialog.setNameFilters(filters);
    // filterIndex is 1-based. A value of 0 or one past the list selects nothing, and the dialog
    // keeps its first filter.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    if (!request.initialPath.empty()) {
        const QFileInfo initial(FromPath(request.initialPath));
        // A relative path only suggests a file name, and the directory is left unchanged.
        if (initial.isAbsolute())
            dialog.setDirectory(initial.absolutePath());
        QString name = initial.fileName();
        if (request.untitled)
            name.replace(0, QString::fromUtf8(kTitleUntitled).size(), Translated(kTitleUntitled));
        dialog.selectFile(name);
    }
}

void CQtDocumentUi::ConfigureOpenDialog(QFileDialog& dialog)
{
    dialog.setWindowTitle(tr("開く"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({NameFilter(kProjectFilter), NameFilter(kAllFilesFilter)});
}

void CQtDocumentUi::ConfigureImportDialog(QFileDialog& dialog)
{
    dialog.setWindowTitle(tr("インポート"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({NameFilter(kGradientFilesFilter), NameFilter(kAllFilesFilter)});
}

IDocumentUi::ImportTarget CQtDocumentUi::AskImportTarget()
{
    QMessageBox box(DialogParent());
    QPushButton* newDocument = nullptr;
    QPushButton* replacePoints = nullptr;
    ConfigureImportTargetBox(box, newDocument, replacePoints);
    box.exec();
    // Both choice buttons have the accept role, so they are told apart by pointer. Escape and any
    // other way of closing give Cancel.
    if (box.clickedButton() == newDocument)
        return ImportTarget::NewDocument;
    if (box.clickedButton() == replacePoints)
        return ImportTarget::ReplacePoints;
    return ImportTarget::Cancel;
}

void CQtDocumentUi::ConfigureImportTargetBox(QMessageBox& box, QPushButton*& newDocument,
                                             QPushButton*& replacePoints)
{
    // The text set here is replaced by the next line, so only the title and icon matter.
    ConfigureBox(box, QMessageBox::Question, "");
    box.setText(tr("読み込んだグラデーションを新しいドキュメントで開きますか、今のドキュメントのポイントと置き換えますか？"));
    newDocument = box.addButton(tr("新しいドキュメント(&N)"), QMessageBox::AcceptRole);
    replacePoints = box.addButton(tr("ポイントを置き換える(&R)"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel)->setText(tr("キャンセル"));
    box.setDefaultButton(newDocument);
    box.setEscapeButton(QMessageBox::Cancel);
}

std::optional<size_t> CQtDocumentUi::AskGradientChoice(const std::vector<std::string>& names)
{
    QStringList items;
    for (const std::string& name : names)
        items << QString::fromStdString(name);
    bool chosen = false;
    const QString item = QInputDialog::getItem(DialogParent(), QString::fromUtf8(APP_TITLE),
                                               tr("読み込むグラデーションを選んでください:"), items, 0, false,
                                               &chosen);
    if (!chosen)
        return std::nullopt;
    // The list is not editable, so the item is always one of the names. With duplicate names,
    // indexOf returns the first match.
    return size_t(items.indexOf(item));
}

void CQtDocumentUi::ConfigureWarningBox(QMessageBox& box, const std::string& text)
{
    ConfigureBox(box, QMessageBox::Warning, text);
    box.setStandardButtons(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
}

void CQtDocumentUi::ConfigureFileWarningBox(QMessageBox& box, const std::string& text, const std::string& path,
                                            const std::string& reason)
{
    ConfigureWarningBox(box, text);
    const QString name = QFileInfo(FromPath(path)).fileName();
    // For example, the path "/a/b.css" adds "b.css: " before the reason. An empty path adds the
    // reason alone.
    const QString where = path.empty() ? QString() : name + QStringLiteral(": ");
    box.setText(box.text() + QStringLiteral("\n\n") + where + Translated(reason));
}

void CQtDocumentUi::ConfigureSaveChangesBox(QMessageBox& box, const std::string& text)
{
    ConfigureBox(box, QMessageBox::Question, text);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.button(QMessageBox::Yes)->setText(tr("はい(&Y)"));
    box.button(QMessageBox::No)->setText(tr("いいえ(&N)"));
    box.button(QMessageBox::Cancel)->setText(tr("キャンセル"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
}

QString CQtDocumentUi::NameFilter(const FileFilter& filter)
{
    QStringList patterns;
    for (const std::string& pattern : filter.patterns)
        patterns << (pattern == "*.*" ? QStringLiteral("*") : QString::fromStdString(pattern));
    const QString list = patterns.join(QLatin1Char(' '));
    const QString description = Translated(filter.description);
    const qsizetype open = description.lastIndexOf(QLatin1Char('('));
    // When the translated description already ends with a parenthesised list, that list is
    // replaced. For example, "Gradients (*.css;*.svg)" becomes "Gradients (*.css *.svg)";
    // otherwise " (patterns)" is appended.
    if (open >= 0 && description.endsWith(QLatin1Char(')')))
        return description.left(open + 1) + list + QLatin1Char(')');
    return description + QStringLiteral(" (") + list + QLatin1Char(')');
}

QString CQtDocumentUi::Translated(const std::string& docText)
{
    return QCoreApplication::translate(kDocTextContext, docText.c_str());
}

QString CQtDocumentUi::Translated(const std::string& docText, const std::vector<std::string>& arguments)
{
    const QString pattern = Translated(docText);
    QString text;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // index is the digit after a '%', minus one. "%1" gives 0, while "%0", a non-digit or a
        // '%' at the very end gives a negative value.
        const qsizetype index = i + 1 < pattern.size() ? pattern[i + 1].digitValue() - 1 : -1;
        // A placeholder with no matching argument, such as "%3" with two arguments, is kept
        // literally.
        if (pattern[i] == QLatin1Char('%') && index >= 0 && size_t(index) < arguments.size()) {
            text += QString::fromStdString(arguments[size_t(index)]);
            // Skips the digit that was just consumed.
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

QWidget* CQtDocumentUi::DialogParent() const
{
    // Until the frame is shown, dialogs open without a parent.
    return m_frame && m_frame->isVisible() ? m_frame : nullptr;
}

// ---- Wait cursor ----

void CQtDocumentUi::BeginWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Calls nest: each Begin pushes one override cursor and is counted here.
    ++m_waitDepth;
}

void CQtDocumentUi::EndWaitCursor()
{
    // An End without a matching Begin does nothing, so the cursor stack is never popped too far.
    if (m_waitDepth == 0)
        return;
    QApplication::restoreOverrideCursor();
    --m_waitDepth;
}

// ---- Clipboard ----

void CQtDocumentUi::PlaceOnClipboard(std::shared_ptr<const Bitmap> whiteBacked, const std::string* pngFile)
{
    // With neither an image nor a file there is no data, and the clipboard is left as it was.
    if (QMimeData* data = ClipboardData(std::move(whiteBacked), pngFile))
        QApplication::clipboard()->setMimeData(data);
}

QMimeData* CQtDocumentUi::ClipboardData(std::shared_ptr<const Bitmap> whiteBacked, const std::string* pngFile)
{
    const QImage image = ToImage(std::move(whiteBacked));
    const bool hasFile = pngFile && !pngFile->empty();
    if (image.isNull() && !hasFile)
        return nullptr;
    auto* data = new QMimeData;
    if (!image.isNull())
        data->setImageData(image);
    if (hasFile) {
        const QUrl url = QUrl::fromLocalFile(FromPath(*pngFile));
        data->setUrls({url});
        // Besides the URL list, the file is offered as a copied file in the "copy" form used by
        // GNOME file managers.
        data->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + url.toEncoded());
    }
    return data;
}

QImage CQtDocumentUi::ToImage(std::shared_ptr<const Bitmap> bitmap)
{
    if (!bitmap)
        return QImage();
    const Bitmap& pixels = *bitmap;
    // The image's last reference gives the bitmap back.
    auto* keeper = new std::shared_ptr<const Bitmap>(std::move(bitmap));
    const auto release = [](void* info) { delete static_cast<std::shared_ptr<const Bitmap>*>(info); };
    // Each row holds Width 32-bit pixels. The bitmap's alpha flag chooses between the ARGB32 and
    // RGB32 formats.
    QImage image(reinterpret_cast<const uchar*>(pixels.Pixels()), pixels.Width(), pixels.Height(),
                 qsizetype(pixels.Width()) * 4, pixels.HasAlpha() ? QImage::Format_ARGB32 : QImage::Format_RGB32,
                 release, keeper);
    // A null image never calls release, so the keeper is freed here instead.
    if (image.isNull())
        release(keeper);
    return image;
}

void CQtDocumentUi::PlaceTextOnClipboard(const std::string& text, const std::string& mimeType)
{
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(text));
    // The text is offered both as plain text and, when a MIME type is given, under that type as
    // well.
    if (!mimeType.empty())
        data->setData(QString::fromStdString(mimeType), QByteArray::fromStdString(text));
    QApplication::clipboard()->setMimeData(data);
}

std::string CQtDocumentUi::ClipboardText()
{
    return QApplication::clipboard()->text().toStdString();
}

// ---- Export ----

std::optional<IDocumentUi::ExportChoice> CQtDocumentUi::AskExportSettings(const ExportRequest& request)
{
    CExportDlg dialog(request, DialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Choice();
}

void CQtDocumentUi::RunExport(const std::function<void(TaskProgress&)>& work)
{
    CExportRunner runner(DialogParent());
    // The flag stays set for as long as runner.Run is running, and CMainFrame blocks commands and
    // closing while it is set.
    m_exportRunning = true;
    runner.Run(work);
    m_exportRunning = false;
}

// ---- Caption ----

void CQtDocumentUi::TitleChanged()
{
    // The frame recomputes its caption and command states.
    if (m_frame)
        m_frame->OnDocumentChanged();
}

}  // namespace lumora
