/*
 * Writes each project of the options through ProjectExport on several threads and reports the
 * failures afterwards, in project order. Run first makes the output folder. It then builds one Job
 * per project, deriving its output path in that folder and failing in advance any project whose
 * path an earlier project already took. The threads take jobs by index, and each writes only its
 * own Job's error. Messages are printed only after every thread has joined, so they never
 * interleave.
 */
#include "BatchRunner.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <thread>

#include "CliMessage.h"
#include "ProjectExport.h"
#include "interchange/GradientFile.h"
#include "platform/FileName.h"

namespace lumora {

namespace {

constexpr int kExitFailure = 1;

struct Job {
    std::string project;
    std::string output;
    std::optional<std::string> error;  // known before the run, or its failure
};

// Runs task(i) for every i below count on up to one thread per core, the
// calling thread among them; returns when all are done.
template <class Task>
void RunOnCores(size_t count, const Task& task)
{
    // Each fetch-and-increment hands out a distinct index, so each task runs exactly once
    // whichever thread takes it.
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < count; i = next++)
            task(i);
    };
    // hardware_concurrency may report 0, so at least one thread is used, and never more than there
    // are tasks; with count 0 no helper starts and work returns at once.
    const size_t threads = std::min<size_t>(count, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> helpers;
    try {
        for (size_t t = 1; t < threads; ++t)
            helpers.emplace_back(work);
    } catch (const std::exception&) {
        // Fewer threads: the others take the work.
    }
    // The calling thread works too, then waits for the helpers.
    work();
    for (std::thread& helper : helpers)
        helper.join();
}

}  // namespace

std::string BatchRunner::OutputPath(const std::string& outDir, const std::string& project, const std::string& extension)
{
    // Without a slash, rfind gives npos and npos + 1 wraps to 0, so the whole string is kept.
    std::string name = project.substr(project.rfind('/') + 1);
    if (GradientFile::IsGradientFileName(name)) {
        name = FileName::DropExtension(name);
    } else if (FileName::EndsWithNoCase(name, ".vantelproj")) {
        name = FileName::DropExtension(name);
        // A name of the form X.EXT.vantelproj loses both extensions when EXT is one OutputFormat
        // recognises.
        if (OutputFormat::FromExtension(FileName::SplitExtension(name).extension))
            name = FileName::DropExtension(name);
    }
    // Run calls this only with a non-empty folder.
    const bool separated = outDir.back() == '/';
    return outDir + (separated ? "" : "/") + name + extension;
}

std::optional<std::string> BatchRunner::MakeOutDir() const
{
    std::error_code error;
    // The error_code overload reports instead of throwing, and a folder that already exists gives
    // no error.
    std::filesystem::create_directories(m_options.outDir, error);
    if (!error)
        return std::nullopt;
    return "cannot make the folder " + CliMessage::Quoted(m_options.outDir) + ": " + error.message();
}

int BatchRunner::Run() const
{
    if (!m_options.outDir.empty()) {
        if (const auto error = MakeOutDir()) {
            CliMessage::Print(*error);
            return kExitFailure;
        }
    }
    std::vector<Job> jobs;
    std::map<std::string, std::string> projectOfOutput;
    for (const std::string& project : m_options.projects) {
        Job job{project, m_options.output, std::nullopt};
        if (!m_options.outDir.empty()) {
            job.output = OutputPath(m_options.outDir, project, m_options.format->extension);
            // emplace keeps the first entry, so first->second is the earlier project. Both
            // a/x.vantelproj and b/x.vantelproj map to DIR/x.EXT, and the second fails. Paths are
            // compared as strings.
            const auto [first, isNew] = projectOfOutput.emplace(job.output, project);
            if (!isNew)
                job.error = "cannot write " + CliMessage::Quoted(job.output) + " for " + CliMessage::Quoted(project) +
                            ": it is the output of " + CliMessage::Quoted(first->second);
        }
        jobs.push_back(job);
    }
    const ProjectExport exporter(m_options);
    RunOnCores(jobs.size(), [&](size_t i) {
        if (jobs[i].error)
            return;
        try {
            // Write returns a message on failure and nothing on success.
            jobs[i].error = exporter.Write(jobs[i].project, jobs[i].output);
        } catch (const std::exception& e) {
            jobs[i].error = "cannot render " + CliMessage::Quoted(jobs[i].project) + ": " + e.what();
        }
    });
    int status = 0;
    for (const Job& job : jobs) {
        if (job.error) {
            CliMessage::Print(*job.error);
            status = kExitFailure;
        }
    }
    return status;
}

}  // namespace lumora
