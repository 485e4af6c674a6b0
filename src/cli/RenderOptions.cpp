/*
 * Parses lumora-render's command line into a RenderOptions, or into the one line that says what is
 * wrong. Parse walks the arguments once: plain words and "-" become files, flags are set as met,
 * and the options in kValueOptions take their value after "=" or from the next argument and pass
 * it to SetOption. Complete then checks the mix of calls and arranges the files into projects and
 * output. A --from-css input is put first, an --svg file is appended as the output, and --out-dir
 * makes every file a project.
 */
#include "RenderOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "CliMessage.h"
#include "app/AppInfo.h"
#include "platform/FileName.h"
#include "render/Bitmap.h"

namespace lumora {

namespace {

// The help text, printed as it stands for -h and --help.
constexpr const char* kHelp =
    "Usage: lumora-render [OPTION]... INPUT OUTPUT\n"
    "  or:  lumora-render [OPTION]... --svg OUTPUT.svg INPUT\n"
    "  or:  lumora-render [OPTION]... --css INPUT\n"
    "  or:  lumora-render [OPTION]... --out-dir DIR INPUT...\n"
    "  or:  lumora-render [OPTION]... --from-css TEXT [OUTPUT]\n"
    "  or:  lumora-render --list-gradients\n"
    "Renders Lumora project files and CSS, SVG and GIMP gradients to images,\n"
    "without a window.\n"
    "\n"
    "An INPUT is a project (.vantelproj) or a gradient file: CSS (.css), a\n"
    "gradient value or a background declaration, read at the element size\n"
    "--size gives (else 400x400, a new project's) and drawn as a browser draws\n"
    "it; an SVG file's gradient (.svg), at the SVG's own size; a GIMP gradient\n"
    "(.ggr), drawn top to bottom at a new project's size. --size scales SVG\n"
    "and GIMP gradients as it scales projects. --from-css takes the CSS itself\n"
    "instead of a file.\n"
    "\n"
    "The extension of OUTPUT picks the format: .png, .jpg, .jpeg, .bmp or .svg\n"
    "(letter case ignored). A gradient with transparency can be written only\n"
    "as PNG or SVG. An existing OUTPUT is replaced only when the new file was\n"
    "written completely; a device or FIFO is written into. OUTPUT - writes to\n"
    "standard output; give --format.\n"
    "\n"
    "Options (values such as png, oklab or 64x32 in any letter case):\n"
    "      --size WxH      render at W x H pixels, the picture stretched to it\n"
    "                        (a CSS gradient is read at that element size)\n"
    "      --fit HOW       how --size meets other proportions: stretch (the\n"
    "                        default), cover (scaled alike to fill the image,\n"
    "                        the overflow cut off) or contain (scaled alike to\n"
    "                        fit inside); cover and contain keep circles round\n"
    "      --dither        dither the colours to 8 bits instead of rounding,\n"
    "                        so that slow gradients show no bands\n"
    "      --interpolation METHOD\n"
    "                      mix the colours between points by METHOD instead\n"
    "                        of the project's own: standard (sRGB values, as\n"
    "                        always), linear (linear light), oklab or oklch\n"
    "                        (perceptual; oklch keeps colours saturated)\n"
    "      --gradient-name NAME\n"
    "                      give every input the colour points and curves of\n"
    "                        the library gradient NAME (letter case ignored),\n"
    "                        keeping its shape, size and interpolation\n"
    "      --list-gradients\n"
    "                      print the gradient library, one gradient a line:\n"
    "                        its group, a tab, its name\n"
    "      --background COLOR\n"
    "                      draw a transparent gradient over COLOR (#RRGGBB or\n"
    "                        #RGB) to write it as JPEG or BMP\n"
    "      --format FMT    write png, jpg, jpeg, bmp or svg, whatever the name\n"
    "      --quality N     JPEG quality, 1 to 100 (default 75)\n"
    "      --svg FILE      write an SVG file that draws the gradient\n"
    "      --css           print a CSS background value for the gradient\n"
    "      --from-css TEXT read the CSS gradient TEXT as the input\n"
    "      --gradient ID   read the SVG input's gradient whose id is ID (else\n"
    "                        its first)\n"
    "      --out-dir DIR   render each INPUT to DIR/NAME.EXT, NAME the\n"
    "                        input's name without .vantelproj (and without\n"
    "                        an image extension before it), .css, .svg or\n"
    "                        .ggr, EXT the format's (--format, default png);\n"
    "                        DIR is made if missing\n"
    "  -h, --help          show this help and exit\n"
    "      --version       show the version and exit\n"
    "\n"
    "Examples:\n"
    "  lumora-render sky.vantelproj sky.png\n"
    "  lumora-render --size 3840x2160 --dither sky.vantelproj sky-4k.png\n"
    "  lumora-render --size 3840x2160 --fit cover round.vantelproj round-4k.png\n"
    "  lumora-render --interpolation oklab --css sky.vantelproj\n"
    "  lumora-render --gradient-name sunset sky.vantelproj sunset.png\n"
    "  lumora-render --out-dir out --format jpg --quality 90 *.vantelproj\n"
    "  lumora-render --format png sky.vantelproj - | display -\n"
    "  lumora-render --size 1920x1080 --from-css \\\n"
    "      'radial-gradient(circle at 30% 40%, #f80, #208 70%)' wallpaper.png\n"
    "\n"
    "Exit status: 0 on success, 1 when reading, rendering or writing failed\n"
    "(in a batch: for any project) or CSS cannot draw the gradient exactly,\n"
    "2 for wrong arguments.\n";

// The options that take a value, given after "=" or as the next argument. Parse rejects any other
// word starting with "-" that it does not match by name.
constexpr std::string_view kValueOptions[] = {"--size", "--format", "--quality", "--svg", "--out-dir",
                                              "--interpolation", "--background", "--fit", "--from-css",
                                              "--gradient", "--gradient-name"};

// The names of --interpolation, in the order of Interpolation's values.
constexpr std::string_view kInterpolationNames[] = {"standard", "linear", "oklab", "oklch"};
// Keeps the names in step with the enum, so Interpolation(index) in SetOption is valid for every
// name found.
static_assert(std::size(kInterpolationNames) == size_t(kInterpolationCount));

// The names of --fit, in the order of ImageFit's values.
constexpr std::string_view kFitNames[] = {"stretch", "cover", "contain"};

// The index of name in names, letter case ignored; nullopt when it is none of them.
template <size_t N>
std::optional<size_t> FindName(const std::string_view (&names)[N], std::string_view name)
{
    for (size_t i = 0; i < N; ++i) {
        // EqualsNoCase makes "OKLab" find index 2.
        if (FileName::EqualsNoCase(names[i], name))
            return i;
    }
    return std::nullopt;
}

// A whole number of digits only; one too large for 64 bits counts as the largest.
std::optional<int64_t> ParseCount(std::string_view text)
{
    // Signs, spaces and the empty string are refused before from_chars, which would otherwise
    // accept a leading minus.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // With only digits left, overflow is from_chars' only failure. 99999999999999999999 gives
    // INT64_MAX, which the range checks then refuse.
    return result.ec == std::errc() ? value : INT64_MAX;
}

std::optional<std::string> SetSize(RenderOptions& options, const std::string& value)
{
    // Splits at the first x in either case. "1920x1080" gives 1920 and 1080; "1920" has no x and
    // fails; "x1080" fails on the empty width.
    const size_t x = value.find_first_of("xX");
    const std::optional<int64_t> w = ParseCount(std::string_view(value).substr(0, x));
    const std::optional<int64_t> h =
        x == std::string::npos ? std::nullopt : ParseCount(std::string_view(value).substr(x + 1));
    // Zero is refused separately, because ParseCount accepts "0".
    if (!w || !h || *w == 0 || *h == 0)
        return "--size takes WIDTHxHEIGHT in pixels, such as 1920x1080, not " + CliMessage::Quoted(value);
    // The side checks come first, so int(*w) and int(*h) are only formed from sides no larger than
    // kMaxSide.
    if (*w > Bitmap::kMaxSide || *h > Bitmap::kMaxSide || !Bitmap::FitsLimits(int(*w), int(*h)))
        return "--size " + value + " is beyond the largest image, " + std::to_string(Bitmap::kMaxSide) +
               " pixels a side and " + std::to_string(Bitmap::kMaxPixels) + " pixels in all";
    options.size = RenderOptions::Size{int(*w), int(*h)};
    return std::nullopt;
}

// #RRGGBB or #RGB (the # may be left out) as 0xRRGGBB.
std::optional<uint32_t> ParseColor(std::string_view text)
{
    // The # is optional, so "#f80" and "f80" parse alike.
    if (text.starts_with('#'))
        text.remove_prefix(1);
    if ((text.size() != 6 && text.size() != 3) || text.find_first_not_of("0123456789abcdefABCDEF") != text.npos)
        return std::nullopt;
    uint32_t value = 0;
    // Only 3 or 6 hex digits remain here, so from_chars cannot fail and the value fits in a
    // uint32_t.
    std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.size() == 6)
        return value;
    const uint32_t r = value >> 8, g = (value >> 4) & 0xF, b = value & 0xF;
    // Multiplying by 0x11 repeats each digit. "f80" is 0xF80, so r = 0xF, g = 8, b = 0, giving
    // 0xFF8800.
    return (r * 0x11) << 16 | (g * 0x11) << 8 | b * 0x11;
}

// Reads the value of one option into options; a problem text when it is bad.
std::optional<std::string> SetOption(RenderOptions& options, std::string_view name, const std::string& value,
                                     std::string& svgOutput)
{
    // name is always one of kValueOptions, so the final else is reached only by --out-dir. A
    // repeated option overwrites the earlier value.
    if (name == "--size") {
        return SetSize(options, value);
    } else if (name == "--format") {
        options.format = OutputFormat::FromName(value);
        if (!options.format)
            return "unknown format " + CliMessage::Quoted(value) + " for --format; use png, jpg, jpeg, bmp or svg";
    } else if (name == "--quality") {
        const std::optional<int64_t> quality = ParseCount(value);
        // An overlong number arrives as INT64_MAX, which the upper bound refuses.
        if (!quality || *quality < JpegWriter::kMinQuality || *quality > JpegWriter::kMaxQuality)
            return "--quality takes a whole number from 1 to 100, not " + CliMessage::Quoted(value);
        options.quality = int(*quality);
    } else if (name == "--interpolation") {
        const std::optional<size_t> found = FindName(kInterpolationNames, value);
        if (!found)
            return "unknown method " + CliMessage::Quoted(value) +
                   " for --interpolation; use standard, linear, oklab or oklch";
        // The index becomes the enum directly, relying on kInterpolationNames' order.
        options.interpolation = Interpolation(*found);
    } else if (name == "--fit") {
        const std::optional<size_t> found = FindName(kFitNames, value);
        if (!found)
            return "unknown fit " + CliMessage::Quoted(value) + " for --fit; use stretch, cover or contain";
        // kFitNames is in ImageFit's order, so index 1 becomes cover.
        options.fit = ImageFit(*found);
    } else if (name == "--background") {
        options.background = ParseColor(value);
        if (!options.background)
            return "--background takes a colour as #RRGGBB or #RGB, not " + CliMessage::Quoted(value);
    } else if (name == "--gradient-name") {
        options.gradientName = value;
    } else if (name == "--svg") {
        // --svg is kept out of options; Complete turns it into the output file.
        svgOutput = value;
    } else if (name == "--from-css") {
        options.fromCss = value;
    } else if (name == "--gradient") {
        options.gradientId = value;
    } else {
        options.outDir = value;
    }
    return std::nullopt;
}

// Checks that the files and options given make one of the four calls.
std::optional<std::string> Complete(RenderOptions& options, std::vector<std::string>& files,
                                    const std::string& svgOutput, bool css)
{
    if (options.action == RenderOptions::Action::ListGradients) {
        // Only files, --css, --svg and --out-dir are checked against --list-gradients; other
        // options are not checked.
        if (!files.empty() || css || !svgOutput.empty() || !options.outDir.empty())
            return "--list-gradients takes no files and no other call";
        return std::nullopt;
    }
    if (options.fit && !options.size)
        return "--fit applies to --size; give both";
    // The bools add as 0 or 1, so giving two of --css, --svg and --out-dir makes the sum 2.
    if (css + !svgOutput.empty() + !options.outDir.empty() > 1)
        return "--css, --svg and --out-dir each make their own kind of call; give one of them";
    if (options.fromCss) {
        if (!options.outDir.empty())
            return "--from-css gives one gradient; --out-dir is for many input files";
        // Put first, kFromCss makes "--from-css TEXT out.png" into the files {"--from-css",
        // "out.png"}, the same shape as INPUT OUTPUT. Load then reads "--from-css" as CSS.
        files.insert(files.begin(), RenderOptions::kFromCss);
    }
    if (!svgOutput.empty()) {
        if (options.format && !options.format->IsSvg())
            return "--svg writes SVG; it cannot be combined with --format " + options.format->extension.substr(1);
        options.format = OutputFormat::FromName("svg");
        // The SVG file is appended as the output, so "--svg out.svg in.vantelproj" becomes
        // in.vantelproj then out.svg.
        files.push_back(svgOutput);
    }
    if (!options.outDir.empty()) {
        if (files.empty())
            return "--out-dir needs at least one project file";
        // In a batch, every file is a project and output stays empty; the format defaults to png.
        options.projects = files;
        if (!options.format)
            options.format = OutputFormat::FromName("png");
        return std::nullopt;
    }
    if (css) {
        // With --from-css, the inserted kFromCss counts as the one file, so "--css --from-css
        // TEXT" needs nothing more.
        if (files.size() != 1)
            return "--css takes one project file, got " + std::to_string(files.size()) + " arguments";
        options.action = RenderOptions::Action::PrintCss;
        options.projects = files;
        return std::nullopt;
    }
    // The singular "argument" is used only for a count of 1.
    if (files.size() != 2)
        return "expected a project file and an output file, got " + std::to_string(files.size()) + " argument" +
               (files.size() == 1 ? "" : "s");
    options.projects = {files[0]};
    options.output = files[1];
    // "-" has no extension to choose a format from, so --format is required here.
    if (options.output == "-" && !options.format)
        return "writing to standard output ('-') needs --format";
    return std::nullopt;
}

}  // namespace

std::variant<RenderOptions, std::string> RenderOptions::Parse(int argc, char** argv)
{
    RenderOptions options;
    std::vector<std::string> files;
    std::string svgOutput;
    bool css = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Everything after "--" is a file, as are a lone "-", an empty argument and any word not
        // starting with "-".
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            files.push_back(arg);
            continue;
        }
        // The name before the first "=" decides whether a value is taken. "--size=64x32" takes
        // one; "--dither=1" matches no flag and is unknown.
        const size_t equals = arg.find('=');
        const std::string_view name = std::string_view(arg).substr(0, equals);
        const bool takesValue =
            std::find(std::begin(kValueOptions), std::end(kValueOptions), name) != std::end(kValueOptions);
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            // Help and version return at once: later arguments are not examined and Complete is
            // not run.
            options.action = Action::Help;
            return options;
        } else if (arg == "--version") {
            options.action = Action::Version;
            return options;
        } else if (arg == "--dither") {
            options.dither = true;
        } else if (arg == "--list-gradients") {
            options.action = Action::ListGradients;
        } else if (arg == "--css") {
            css = true;
        } else if (!takesValue) {
            return "unknown option " + CliMessage::Quoted(arg);
        } else {
            // The next argument is taken as the value even when it begins with "-". A missing next
            // argument, or nothing after "=", leaves the value empty, and it is refused.
            std::string value;
            if (equals != std::string::npos)
                value = arg.substr(equals + 1);
            else if (i + 1 < argc)
                value = argv[++i];
            if (value.empty())
                return "option " + std::string(name) + " needs a value";
            if (auto problem = SetOption(options, name, value, svgOutput))
                return *problem;
        }
    }
    // Complete runs only after the last argument, since its rules depend on the whole set.
    if (auto problem = Complete(options, files, svgOutput, css))
        return *problem;
    return options;
}

const char* RenderOptions::HelpText() { return kHelp; }

std::string RenderOptions::VersionText()
{
    // Ends in a newline, because main prints it with fputs as it is.
    return std::string(CliMessage::kProgram) + " (Lumora) " + APP_VERSION + "\n";
}

}  // namespace lumora
