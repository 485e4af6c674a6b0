/*
 * Implements the document UI for tests so that it never interacts with anyone. Each question
 * returns an empty optional, Cancel or empty text. Each notice, cursor change, clipboard placement
 * and title change does nothing. Code under test that asks the user anything therefore takes its
 * no-answer path.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "document/IDocumentUi.h"

// A document UI that answers nothing and shows nothing.
class SilentUi : public lumora::IDocumentUi {
public:
    std::optional<std::string> AskSaveFileName(const SaveDialogRequest&) override { return std::nullopt; }
    void ShowWarning(const std::string&) override {}
    void ShowFileWarning(const std::string&, const std::string&, const std::string&) override {}
    void ShowDone(const std::string&, const std::vector<std::string>&) override {}
    SaveChangesAnswer AskSaveChanges(const std::string&) override { return SaveChangesAnswer::Cancel; }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void PlaceOnClipboard(std::shared_ptr<const lumora::Bitmap>, const std::string*) override {}
    std::optional<ExportChoice> AskExportSettings(const ExportRequest&) override { return std::nullopt; }
    // The export function is never called, so no export work runs and no progress is reported.
    void RunExport(const std::function<void(lumora::TaskProgress&)>&) override {}
    void PlaceTextOnClipboard(const std::string&, const std::string&) override {}
    void TitleChanged() override {}
    ImportTarget AskImportTarget() override { return ImportTarget::Cancel; }
    std::optional<size_t> AskGradientChoice(const std::vector<std::string>&) override { return std::nullopt; }
    std::string ClipboardText() override { return std::string(); }
};
