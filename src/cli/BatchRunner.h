#pragma once

#include <optional>
#include <string>
#include <vector>

#include "RenderOptions.h"

namespace lumora {

// Writes the projects of the command line: one to its output, or many to
// their files in --out-dir, several at a time on the machine's cores. A
// project that fails is reported and the others go on.
class BatchRunner {
public:
    explicit BatchRunner(const RenderOptions& options) : m_options(options) {}

    // Runs every project; prints one message per failure, in the order of the
    // projects; returns the exit status (1 if any failed).
    int Run() const;

    // DIR/NAME.EXT for an input: NAME its file name without .vantelproj and
    // without an image or SVG extension before that, or without .css.
    static std::string OutputPath(const std::string& outDir, const std::string& project, const std::string& extension);

private:
    // Makes --out-dir with the folders above it, as mkdir -p does; the
    // message of a failure, or nothing.
    std::optional<std::string> MakeOutDir() const;

    const RenderOptions& m_options;
};

}  // namespace lumora
