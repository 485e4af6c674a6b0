#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "imageio/ExportSettings.h"
#include "model/ImageFit.h"

namespace lumora {

class Bitmap;
class TaskProgress;

// What only a GUI can give the document: dialogs, message boxes, the wait
// cursor, the clipboard and the caption. Strings are UTF-8; paths are local
// file-system paths.
class IDocumentUi {
public:
    virtual ~IDocumentUi() = default;

    struct FileFilter {
        std::string description;           // e.g. "pngファイル (*.png)"
        std::vector<std::string> patterns;  // e.g. {"*.jpg", "*.jpeg"}
    };

    struct SaveDialogRequest {
        std::string initialPath;       // stem + extension; empty for none
        bool untitled = false;         // the stem is the untitled title, shown translated
        std::string defaultExtension;  // without the dot, e.g. "png"
        std::vector<FileFilter> filters;
        int filterIndex = 1;           // 1-based
    };

    enum class SaveChangesAnswer { Yes, No, Cancel };
    // Where a gradient read from another program's file goes.
    enum class ImportTarget { NewDocument, ReplacePoints, Cancel };

    // What the export dialog starts from.
    struct ExportRequest {
        int32_t width = 0;  // the image's size
        int32_t height = 0;
        bool transparent = false;  // JPEG and BMP need a background colour
    };
    // What the user chose in it.
    struct ExportChoice {
        ExportSettings settings;
        int32_t width = 0;
        int32_t height = 0;
        ImageFit fit = ImageFit::Stretch;  // when the size has other proportions
    };

    // The save-file dialog (overwrite confirmation included); nullopt when cancelled.
    virtual std::optional<std::string> AskSaveFileName(const SaveDialogRequest& request) = 0;
    // Message box titled "Lumora" with the warning icon and OK.
    virtual void ShowWarning(const std::string& text) = 0;
    // The same box with a second line: the file's name (the last part of
    // path), a colon and reason; just reason when path is empty. text and
    // reason are shown translated.
    virtual void ShowFileWarning(const std::string& text, const std::string& path, const std::string& reason) = 0;
    // Says in the status bar for a few seconds what was just done: text
    // translated, its %1, %2... replaced by arguments in order.
    virtual void ShowDone(const std::string& text, const std::vector<std::string>& arguments) = 0;
    // The close prompt with Yes, No and Cancel and the question icon.
    virtual SaveChangesAnswer AskSaveChanges(const std::string& text) = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // Empties the clipboard and places what is given: the white-backed
    // picture (shared, not copied) and/or a file list naming pngFile.
    // Nothing given: no change.
    virtual void PlaceOnClipboard(std::shared_ptr<const Bitmap> whiteBacked, const std::string* pngFile) = 0;
    // The export dialog; nullopt when cancelled.
    virtual std::optional<ExportChoice> AskExportSettings(const ExportRequest& request) = 0;
    // Runs work off the user-interface thread and returns when it has ended.
    // Meanwhile the window keeps repainting; past about half a second a
    // progress dialog shows how far work is and can ask it to stop.
    virtual void RunExport(const std::function<void(TaskProgress&)>& work) = 0;
    // Empties the clipboard and places text as text/plain, and as mimeType
    // too unless it is empty.
    virtual void PlaceTextOnClipboard(const std::string& text, const std::string& mimeType) = 0;
    // The document's title or modified flag changed: rebuild the caption.
    virtual void TitleChanged() = 0;
    // Whether an imported gradient makes a new document or replaces the
    // points of this one.
    virtual ImportTarget AskImportTarget() = 0;
    // One of a file's several gradients, by their names: its index, or
    // nullopt when cancelled.
    virtual std::optional<size_t> AskGradientChoice(const std::vector<std::string>& names) = 0;
    // The clipboard's text; empty when it holds none.
    virtual std::string ClipboardText() = 0;
};

}  // namespace lumora
