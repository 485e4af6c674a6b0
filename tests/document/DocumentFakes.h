#pragma once

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "document/IDocView.h"
#include "document/IDocumentUi.h"
#include "model/GradientPoint.h"
#include "platform/TaskProgress.h"
#include "render/Bitmap.h"

namespace lumora {

inline bool operator==(const GradientPoint& a, const GradientPoint& b)
{
    return a.position == b.position && a.color == b.color && a.flags == b.flags;
}

inline std::ostream& operator<<(std::ostream& os, const GradientPoint& p)
{
    return os << "{" << p.position << ", " << std::hex << p.color << std::dec << ", " << p.flags << "}";
}

}  // namespace lumora

// One log shared by the fake UI and the fake views, so that tests see the
// order of everything the document does.
using EventLog = std::vector<std::string>;

// Records every call; answers dialogs and prompts from a script.
class FakeDocumentUi : public lumora::IDocumentUi {
public:
    explicit FakeDocumentUi(EventLog& log) : m_log(log) {}

    // Script: answers in call order. A missing dialog answer cancels; a
    // missing prompt answer is Cancel.
    std::deque<std::optional<std::string>> dialogAnswers;
    std::deque<SaveChangesAnswer> promptAnswers;

    std::vector<SaveDialogRequest> dialogs;
    std::vector<std::string> warnings;
    // The file line of each ShowFileWarning: "path: reason".
    std::vector<std::string> warningDetails;
    std::vector<std::string> prompts;
    // Each ShowDone: its text, then its arguments, separated by "|".
    std::vector<std::string> done;
    int titleChanges = 0;
    int waitDepth = 0;
    int maxWaitDepth = 0;

    struct Clipboard {
        std::shared_ptr<const lumora::Bitmap> picture;  // what was placed
        std::optional<std::string> file;
    };
    std::vector<Clipboard> clipboardPlacements;

    // Export script: dialog answers in call order (missing: cancelled), and
    // whether the progress dialog's cancel is pressed before the work starts.
    std::deque<std::optional<ExportChoice>> exportAnswers;
    bool stopExport = false;
    std::vector<ExportRequest> exportRequests;
    struct Text {
        std::string text, mimeType;
    };
    std::vector<Text> texts;  // placed on the clipboard

    // Import script: the answers of the import question (missing: Cancel)
    // and of the gradient choice (missing: cancelled), and the clipboard's text.
    std::deque<ImportTarget> importAnswers;
    std::deque<std::optional<size_t>> choiceAnswers;
    std::vector<std::vector<std::string>> choices;  // the names offered each time
    std::string clipboardText;

    std::optional<std::string> AskSaveFileName(const SaveDialogRequest& request) override
    {
        m_log.push_back("dialog");
        dialogs.push_back(request);
        return Next(dialogAnswers);
    }
    void ShowWarning(const std::string& text) override
    {
        m_log.push_back("warning:" + text);
        warnings.push_back(text);
    }
    void ShowFileWarning(const std::string& text, const std::string& path, const std::string& reason) override
    {
        ShowWarning(text);
        warningDetails.push_back(path + ": " + reason);
    }
    void ShowDone(const std::string& text, const std::vector<std::string>& arguments) override
    {
        std::string line = text;
        for (const std::string& argument : arguments)
            line += "|" + argument;
        m_log.push_back("done:" + line);
        done.push_back(line);
    }
    SaveChangesAnswer AskSaveChanges(const std::string& text) override
    {
        m_log.push_back("prompt");
        prompts.push_back(text);
        if (promptAnswers.empty())
            return SaveChangesAnswer::Cancel;
        const SaveChangesAnswer answer = promptAnswers.front();
        promptAnswers.pop_front();
        return answer;
    }
    void BeginWaitCursor() override
    {
        m_log.push_back("wait+");
        maxWaitDepth = std::max(maxWaitDepth, ++waitDepth);
    }
    void EndWaitCursor() override
    {
        m_log.push_back("wait-");
        --waitDepth;
    }
    void PlaceOnClipboard(std::shared_ptr<const lumora::Bitmap> whiteBacked, const std::string* pngFile) override
    {
        m_log.push_back("clipboard");
        Clipboard c;
        c.picture = std::move(whiteBacked);
        if (pngFile)
            c.file = *pngFile;
        clipboardPlacements.push_back(c);
    }
    std::optional<ExportChoice> AskExportSettings(const ExportRequest& request) override
    {
        m_log.push_back("export-dialog");
        exportRequests.push_back(request);
        return Next(exportAnswers);
    }
    void RunExport(const std::function<void(lumora::TaskProgress&)>& work) override
    {
        m_log.push_back("export-run");
        lumora::TaskProgress progress;
        if (stopExport)
            progress.RequestStop();
        work(progress);
    }
    void PlaceTextOnClipboard(const std::string& text, const std::string& mimeType) override
    {
        m_log.push_back("text:" + mimeType);
        texts.push_back({text, mimeType});
    }
    void TitleChanged() override
    {
        m_log.push_back("title");
        ++titleChanges;
    }
    ImportTarget AskImportTarget() override
    {
        m_log.push_back("import-question");
        if (importAnswers.empty())
            return ImportTarget::Cancel;
        const ImportTarget answer = importAnswers.front();
        importAnswers.pop_front();
        return answer;
    }
    std::optional<size_t> AskGradientChoice(const std::vector<std::string>& names) override
    {
        m_log.push_back("gradient-choice");
        choices.push_back(names);
        return Next(choiceAnswers);
    }
    std::string ClipboardText() override
    {
        m_log.push_back("clipboard-text");
        return clipboardText;
    }

private:
    // The next scripted answer; a missing one cancels.
    template <class T>
    static std::optional<T> Next(std::deque<std::optional<T>>& answers)
    {
        if (answers.empty())
            return std::nullopt;
        const std::optional<T> answer = answers.front();
        answers.pop_front();
        return answer;
    }

    EventLog& m_log;
};

// A view that logs what the document tells it: "<name>:store",
// "<name>:restore", "<name>:begin", "<name>:end", "<name>:update <hint>".
class RecordingView : public lumora::IDocView {
public:
    RecordingView(std::string name, EventLog& log) : m_name(std::move(name)), m_log(log) {}

    std::vector<lumora::IDocView*> senders;  // sender of each OnUpdate

    void OnUpdate(lumora::IDocView* sender, lumora::UpdateHint hint) override
    {
        senders.push_back(sender);
        m_log.push_back(m_name + ":update " + std::to_string(hint));
    }
    void OnStoreFocus() override { m_log.push_back(m_name + ":store"); }
    void OnRestoreFocus() override { m_log.push_back(m_name + ":restore"); }
    void OnEditBegin() override { m_log.push_back(m_name + ":begin"); }
    void OnEditEnd() override { m_log.push_back(m_name + ":end"); }

private:
    std::string m_name;
    EventLog& m_log;
};
