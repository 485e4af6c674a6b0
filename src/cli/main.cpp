// lumora-render: renders project files to images, SVG or CSS without a window.

#include <cstdio>
#include <variant>

#include "BatchRunner.h"
#include "CliMessage.h"
#include "LibraryCli.h"
#include "ProjectExport.h"
#include "RenderOptions.h"

using namespace lumora;

namespace {

// Exit statuses as the help text states them: 1 for a failed run, 2 for wrong arguments.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int Run(RenderOptions& options)
{
    // Resolve runs before the action is chosen, so any problem it reports ends the run with status
    // 1.
    if (const auto problem = LibraryCli::Resolve(options)) {
        CliMessage::Print(*problem);
        return kExitFailure;
    }
    switch (options.action) {
    case RenderOptions::Action::Help:
        std::fputs(RenderOptions::HelpText(), stdout);
        return 0;
    case RenderOptions::Action::Version:
        std::fputs(RenderOptions::VersionText().c_str(), stdout);
        return 0;
    case RenderOptions::Action::PrintCss:
        // Complete makes PrintCss only with exactly one project, so front() has an element.
        if (const auto error = ProjectExport(options).PrintCss(options.projects.front())) {
            CliMessage::Print(*error);
            return kExitFailure;
        }
        return 0;
    case RenderOptions::Action::ListGradients:
        return LibraryCli::List();
    case RenderOptions::Action::Export:
        break;
    }
    // Single exports and --out-dir batches both keep Action::Export and go through BatchRunner.
    return BatchRunner(options).Run();
}

}  // namespace

int main(int argc, char** argv)
{
    auto parsed = RenderOptions::Parse(argc, argv);
    if (const auto* problem = std::get_if<std::string>(&parsed)) {
        // Usage problems get a pointer to --help appended and exit with 2.
        CliMessage::Print(*problem + "; see '" + CliMessage::kProgram + " --help'");
        return kExitUsage;
    }
    return Run(std::get<RenderOptions>(parsed));
}
