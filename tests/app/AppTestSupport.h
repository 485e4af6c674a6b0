#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include "app/CMainFrame.h"
#include "app/CQtDocumentUi.h"
#include "app/CVantelApp.h"
#include "app/CommandIds.h"
#include "document/CVantelDoc.h"
#include "document/DocMessages.h"
#include "platform/ScratchDir.h"

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// The Qt interface with its modal dialogs and boxes answered from a script
// and recorded; the caption, cursor and clipboard stay real.
class ScriptedUi : public lumora::CQtDocumentUi {
public:
    // Answers in call order; a missing dialog answer cancels, a missing
    // prompt answer is Cancel.
    std::deque<std::optional<std::string>> saveAnswers;
    std::deque<std::optional<std::string>> openAnswers;
    std::deque<SaveChangesAnswer> promptAnswers;
    std::deque<std::optional<std::string>> importAnswers;  // the import command's file dialog
    std::deque<ImportTarget> importTargets;                 // missing: Cancel

    std::vector<SaveDialogRequest> saveDialogs;
    int openDialogs = 0;
    int prompts = 0;
    std::vector<std::string> warnings;
    std::vector<std::string> warningDetails;  // "path: reason" of each file warning

    std::optional<std::string> AskSaveFileName(const SaveDialogRequest& request) override
    {
        saveDialogs.push_back(request);
        return Next(saveAnswers);
    }
    std::optional<std::string> AskOpenFileName() override
    {
        ++openDialogs;
        return Next(openAnswers);
    }
    std::optional<std::string> AskImportFileName() override { return Next(importAnswers); }
    ImportTarget AskImportTarget() override
    {
        if (importTargets.empty())
            return ImportTarget::Cancel;
        const ImportTarget target = importTargets.front();
        importTargets.pop_front();
        return target;
    }
    void ShowWarning(const std::string& text) override { warnings.push_back(text); }
    void ShowFileWarning(const std::string& text, const std::string& path, const std::string& reason) override
    {
        warnings.push_back(text);
        warningDetails.push_back(path + ": " + reason);
    }
    SaveChangesAnswer AskSaveChanges(const std::string&) override
    {
        ++prompts;
        if (promptAnswers.empty())
            return SaveChangesAnswer::Cancel;
        const SaveChangesAnswer answer = promptAnswers.front();
        promptAnswers.pop_front();
        return answer;
    }

private:
    static std::optional<std::string> Next(std::deque<std::optional<std::string>>& answers)
    {
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// One application with a scripted interface, started as from the command
// line, and a scratch folder for files.
class AppTest : public ::testing::Test {
protected:
    // Each test gets its own runtime folder, so that tests running in
    // parallel never share the clipboard's temporary image.
    AppTest() : m_oldRuntimeDir(qgetenv("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(m_runtimeDir.Root().string()));
    }
    ~AppTest() override
    {
        if (m_oldRuntimeDir.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", m_oldRuntimeDir);
    }

    // Makes the application; false when InitInstance refused to start.
    bool Start(const QStringList& arguments = {QStringLiteral("lumora")},
               lumora::UiLanguage language = lumora::UiLanguage::Japanese)
    {
        auto ui = std::make_unique<ScriptedUi>();
        m_ui = ui.get();
        m_app = std::make_unique<lumora::CVantelApp>(std::move(ui), language);
        return m_app->InitInstance(arguments);
    }

    lumora::CMainFrame& Frame() { return *m_app->MainFrame(); }
    lumora::CVantelDoc& Doc() { return m_app->Document(); }
    ScriptedUi& Ui() { return *m_ui; }
    QString Caption() { return Frame().windowTitle(); }

    // Saves the current document as `name` (an image name in the scratch
    // folder) through the save-as command; returns the project path.
    std::string SaveAs(const std::string& name)
    {
        Ui().saveAnswers.push_back(m_dir.Path(name));
        Frame().OnCommand(lumora::ID_FILE_SAVE_AS);
        return m_dir.Path(name) + ".vantelproj";
    }

    ScratchDir m_runtimeDir;
    QByteArray m_oldRuntimeDir;
    ScratchDir m_dir;
    ScriptedUi* m_ui = nullptr;
    std::unique_ptr<lumora::CVantelApp> m_app;
};

// Runs `handle` on the first modal widget that appears while `run` runs.
// A modal window still open two seconds later is rejected and the test
// fails, so that no test waits for ever.
inline void WithModal(const std::function<void(QWidget*)>& handle, const std::function<void()>& run)
{
    QPointer<QWidget> handled;
    bool seen = false;
    int ticksLeft = 200;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!seen && modal) {
            seen = true;
            handled = modal;
            handle(modal);
        } else if (handled && modal == handled && --ticksLeft == 0) {
            ADD_FAILURE() << "the modal window stayed open";
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        }
    });
    timer.start();
    run();
    EXPECT_TRUE(seen) << "no modal window appeared";
}
