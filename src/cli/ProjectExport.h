#pragma once

#include <functional>
#include <optional>
#include <string>

#include "RenderOptions.h"
#include "interchange/ImportedGradient.h"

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
    // The input as it is drawn: read, --interpolation applied and scaled to --size.
    std::optional<std::string> Load(const std::string& input, CVantelData& data) const;
    // A CSS file or --from-css read at --size, else a new project's size.
    std::optional<std::string> LoadCss(const std::string& input, CVantelData& data) const;
    // An SVG (its --gradient) or GIMP gradient read at a new project's size.
    std::optional<std::string> LoadGradientFile(const std::string& input, CVantelData& data) const;
    std::optional<std::string> LoadProject(const std::string& project, CVantelData& data) const;
    // What read gives, its notices printed; the message of its failure.
    static std::optional<std::string> Import(const std::string& input, CVantelData& data,
                                             const std::function<ImportedGradient()>& read);

    const RenderOptions& m_options;
};

}  // namespace lumora
