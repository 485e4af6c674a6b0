#pragma once

#include <optional>
#include <string>

#include "RenderOptions.h"

namespace lumora {

class CVantelData;

// One project's work for lumora-render: read it, scale it to --size, and
// write its picture or print its CSS. Each call returns the message of its
// failure, or nothing.
class ProjectExport {
public:
    explicit ProjectExport(const RenderOptions& options) : m_options(options) {}

    // Writes the project's picture to output, a file or "-" for standard output.
    std::optional<std::string> Write(const std::string& project, const std::string& output) const;
    // Prints the project's CSS background value to standard output.
    std::optional<std::string> PrintCss(const std::string& project) const;

private:
    std::optional<std::string> Load(const std::string& project, CVantelData& data) const;
    // A gradient file or --from-css read at --size, else a new project's size.
    std::optional<std::string> LoadGradient(const std::string& input, CVantelData& data) const;

    const RenderOptions& m_options;
};

}  // namespace lumora
