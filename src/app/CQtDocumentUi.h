#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QCoreApplication>
#include <QString>

#include "document/IDocumentUi.h"

class QFileDialog;
class QImage;
class QMessageBox;
class QMimeData;
class QPushButton;
class QWidget;

namespace lumora {

class CMainFrame;

// The document's dialogs, message boxes, wait cursor, clipboard and caption
// with Qt. The modal parts are virtual so that tests can script them.
class CQtDocumentUi : public IDocumentUi {
    Q_DECLARE_TR_FUNCTIONS(lumora::CQtDocumentUi)
public:
    CQtDocumentUi() = default;
    ~CQtDocumentUi() override;
    CQtDocumentUi(const CQtDocumentUi&) = delete;
    CQtDocumentUi& operator=(const CQtDocumentUi&) = delete;

    // The main frame: owner of the dialogs and receiver of the caption
    // changes; nullptr while there is none.
    void SetFrame(CMainFrame* frame) { m_frame = frame; }

    std::optional<std::string> AskSaveFileName(const SaveDialogRequest& request) override;
    void ShowWarning(const std::string& text) override;
    void ShowFileWarning(const std::string& text, const std::string& path, const std::string& reason) override;
    void ShowDone(const std::string& text, const std::vector<std::string>& arguments) override;
    SaveChangesAnswer AskSaveChanges(const std::string& text) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void PlaceOnClipboard(std::shared_ptr<const Bitmap> whiteBacked, const std::string* pngFile) override;
    std::optional<ExportChoice> AskExportSettings(const ExportRequest& request) override;
    void RunExport(const std::function<void(TaskProgress&)>& work) override;
    void PlaceTextOnClipboard(const std::string& text, const std::string& mimeType) override;
    void TitleChanged() override;
    ImportTarget AskImportTarget() override;
    std::optional<size_t> AskGradientChoice(const std::vector<std::string>& names) override;
    std::string ClipboardText() override;

    // True while RunExport runs: the window takes no command and stays open.
    bool ExportRunning() const { return m_exportRunning; }

    // The open dialog of the open command: a project path, or nullopt
    // when cancelled.
    virtual std::optional<std::string> AskOpenFileName();
    // The open dialog of the import command: a CSS, SVG or GIMP gradient
    // file's path, or nullopt when cancelled.
    virtual std::optional<std::string> AskImportFileName();

    // The set-ups of the dialogs and boxes, apart from showing them.
    static void ConfigureSaveDialog(QFileDialog& dialog, const SaveDialogRequest& request);
    static void ConfigureOpenDialog(QFileDialog& dialog);
    static void ConfigureImportDialog(QFileDialog& dialog);
    // The import question's box: its buttons for a new document and for
    // replacing the points, and Cancel.
    static void ConfigureImportTargetBox(QMessageBox& box, QPushButton*& newDocument, QPushButton*& replacePoints);
    static void ConfigureWarningBox(QMessageBox& box, const std::string& text);
    static void ConfigureFileWarningBox(QMessageBox& box, const std::string& text, const std::string& path,
                                        const std::string& reason);
    static void ConfigureSaveChangesBox(QMessageBox& box, const std::string& text);
    // A text of the document (DocText) in the interface's language.
    static QString Translated(const std::string& docText);
    // The translated text with %1, %2... replaced by the arguments, in one
    // pass so that an argument's own % signs stay as they are.
    static QString Translated(const std::string& docText, const std::vector<std::string>& arguments);
    // Qt's "description (*.a *.b)" form of a filter: the description's own
    // pattern list in parentheses is replaced by the patterns, and the
    // "all files" pattern *.* becomes *.
    static QString NameFilter(const FileFilter& filter);
    // What PlaceOnClipboard places (the caller owns it); nullptr when
    // nothing is given.
    static QMimeData* ClipboardData(std::shared_ptr<const Bitmap> whiteBacked, const std::string* pngFile);
    // The bitmap's pixels as an image without a copy: the image keeps the
    // bitmap alive, and writing to it detaches a copy of its own. Null when
    // the bitmap is.
    static QImage ToImage(std::shared_ptr<const Bitmap> bitmap);

private:
    // The visible main frame, or none (a box then stands on its own).
    QWidget* DialogParent() const;
    // The path chosen in a dialog that was accepted.
    static std::optional<std::string> ChosenPath(QFileDialog& dialog);

    CMainFrame* m_frame = nullptr;
    int m_waitDepth = 0;
    bool m_exportRunning = false;
};

}  // namespace lumora
