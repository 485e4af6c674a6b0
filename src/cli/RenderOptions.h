#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "imageio/OutputFormat.h"
#include "model/ImageFit.h"
#include "model/Interpolation.h"

namespace lumora {

class CVantelData;

// The command line of lumora-render.
struct RenderOptions {
    enum class Action { Export, PrintCss, ListGradients, Help, Version };
    struct Size {
        int width, height;
    };

    Action action = Action::Export;
    // The inputs: project files and gradient files (.css, .svg, .ggr), or
    // kFromCss alone.
    std::vector<std::string> projects;
    // The gradient of --from-css, read in place of a file.
    std::optional<std::string> fromCss;
    // The input's name for --from-css, in projects and messages.
    static constexpr const char* kFromCss = "--from-css";
    // The id of the gradient to read from an SVG input, empty for its first.
    std::string gradientId;
    std::string output;  // one project's output file, "-" for standard output
    std::string outDir;  // a batch's folder, when given
    std::optional<OutputFormat> format;  // else chosen by the output's extension
    std::optional<Size> size;
    std::optional<ImageFit> fit;  // how --size meets other proportions, else stretched
    bool dither = false;
    std::optional<int> quality;
    std::optional<Interpolation> interpolation;  // else the project's own
    std::optional<uint32_t> background;          // 0xRRGGBB under transparency in JPEG and BMP
    std::string gradientName;                    // a library gradient for every input's points
    // That gradient, once found in the library (LibraryCli::Resolve).
    std::shared_ptr<const CVantelData> gradient;

    // The options, or the line that says what is wrong with the arguments.
    static std::variant<RenderOptions, std::string> Parse(int argc, char** argv);

    static const char* HelpText();
    static std::string VersionText();
};

}  // namespace lumora
