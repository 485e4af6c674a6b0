// Interchange library (src/interchange/, lumora_interchange): no Qt.
#include "SvgViewport.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ImportError.h"
#include "SvgXml.h"

// Decisions:
// - The image size is the root's width and height in pixels (absolute units
//   converted at 96 per inch) rounded; a side missing, or given in percent,
//   follows the viewBox's proportions from the other side, or is the
//   viewBox's own, or else the caller's.
// - The viewBox maps onto the whole image as preserveAspectRatio says
//   (xMidYMid meet when absent), so user space keeps its proportions.

namespace lumora {

namespace {

// A viewBox in user units; ReadViewBox returns one only when its width and height are above 0,
// which Of and Fitted then divide by.
struct ViewBox {
    double x, y, width, height;
};

// The root's width or height in pixels, or nullopt when the attribute is absent or a percentage,
// so that Of falls back on the viewBox or the caller's size.
std::optional<double> Side(const SvgXml& xml, pugi::xml_node root, const char* name)
{
    const pugi::xml_attribute a = root.attribute(name);
    if (!a)
        return std::nullopt;
    SvgValues::Length length{};
    try {
        length = SvgValues::ReadLength(a.value());
    } catch (const ImportError& e) {
        // The reader's column counts from 1 within the value, so a fault at column 3 of "12qq" is
        // placed at a.value() + 2; the max keeps a column of 0 at the value's start.
        xml.Fail(std::string(name) + ": " + e.what(), a.value() + std::max(e.Column() - 1, 0));
    }
    if (length.unit == SvgValues::Unit::Percent)
        return std::nullopt;
    // Written as a negated comparison so that NaN fails too, as 0 and negative lengths do.
    if (!(length.value > 0.0))
        xml.Fail(std::string(name) + " must be above 0", a.value());
    return length.value;
}

std::optional<ViewBox> ReadViewBox(const SvgXml& xml, pugi::xml_node root)
{
    const pugi::xml_attribute a = root.attribute("viewBox");
    if (!a)
        return std::nullopt;
    std::vector<double> v;
    try {
        v = SvgValues::NumberList(a.value());
    } catch (const ImportError& e) {
        xml.Fail(std::string("viewBox: ") + e.what(), a.value() + std::max(e.Column() - 1, 0));
    }
    if (v.size() != 4)
        xml.Fail("viewBox has 4 numbers: min-x, min-y, width and height", a.value());
    // The same negated form: NaN, 0 or a negative side fails here rather than becoming a division
    // by zero in Of and Fitted.
    if (!(v[2] > 0.0 && v[3] > 0.0))
        xml.Fail("viewBox width and height must be above 0", a.value());
    return ViewBox{v[0], v[1], v[2], v[3]};
}

int32_t Pixels(const SvgXml& xml, pugi::xml_node root, double v)
{
    // Rounding decides: 32768.4 passes and becomes 32768, while 32768.5 and NaN fail; anything
    // that rounds to 0 is raised to 1.
    if (!(v < SvgViewport::kMaxSide + 0.5))
        xml.Fail("the image would be larger than 32768 pixels on a side", root.name());
    return std::max<int32_t>(1, int32_t(std::lround(v)));
}

// The map of the viewBox onto the image by preserveAspectRatio.
SvgAffine Fitted(const SvgXml& xml, pugi::xml_node root, const ViewBox& box, double width, double height)
{
    double sx = width / box.width;
    double sy = height / box.height;
    double alignX = 0.5, alignY = 0.5;
    const pugi::xml_attribute par = root.attribute("preserveAspectRatio");
    std::vector<std::string> words;
    for (std::string_view rest = par.value(); !rest.empty();) {
        rest = SvgValues::Trimmed(rest);
        const size_t end = rest.find_first_of(" \t\r\n");
        if (!rest.empty())
            words.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    }
    if (!words.empty() && words.front() == "defer")
        words.erase(words.begin());
    const std::string align = words.empty() ? "xMidYMid" : words[0];
    const std::string fit = words.size() > 1 ? words[1] : "meet";
    if (align != "none") {
        const auto where = [](std::string_view w) { return w == "Min" ? 0.0 : w == "Mid" ? 0.5 : w == "Max" ? 1.0 : -1.0; };
        if (align.size() == 8 && align[0] == 'x' && align[4] == 'Y') {
            alignX = where(std::string_view(align).substr(1, 3));
            alignY = where(std::string_view(align).substr(5, 3));
        }
        if (alignX < 0.0 || alignY < 0.0 || (fit != "meet" && fit != "slice") || words.size() > 2)
            xml.Fail("preserveAspectRatio is not an alignment such as xMidYMid meet", par.value());
        // meet takes the smaller scale so all of the viewBox shows, and slice takes the larger so
        // the viewBox covers the image: viewBox 0 0 100 50 on 200 x 200 gives 2 and 4, and meet
        // uses 2.
        sx = sy = fit == "slice" ? std::max(sx, sy) : std::min(sx, sy);
    }
    // Moves the viewBox's corner to 0 and shares the leftover space by the alignment: in that
    // example the content is 200 x 100, so y is shifted by 0.5 x (200 - 100) = 50.
    return {sx, 0, 0, sy, -box.x * sx + alignX * (width - box.width * sx), -box.y * sy + alignY * (height - box.height * sy)};
}

}  // namespace

SvgViewport SvgViewport::Of(const SvgXml& xml, int32_t width, int32_t height)
{
    const pugi::xml_node root = xml.Root();
    const std::optional<double> w = Side(xml, root, "width");
    const std::optional<double> h = Side(xml, root, "height");
    const std::optional<ViewBox> box = ReadViewBox(xml, root);
    double iw = width, ih = height;
    // Two given sides win over the viewBox; with one side, the other follows the viewBox's
    // proportions, so width 200 and viewBox 0 0 100 50 give a height of 100.
    if (w && h) {
        iw = *w;
        ih = *h;
    } else if (box) {
        iw = w ? *w : h ? *h * box->width / box->height : box->width;
        ih = h ? *h : w ? *w * box->height / box->width : box->height;
    } else {
        iw = w.value_or(width);
        ih = h.value_or(height);
    }
    SvgViewport v;
    v.width = Pixels(xml, root, iw);
    v.height = Pixels(xml, root, ih);
    // Percentages resolve against the viewBox when there is one, else against the image, whose
    // user space is then its pixels with userToImage left as the identity.
    v.userWidth = box ? box->width : v.width;
    v.userHeight = box ? box->height : v.height;
    if (box)
        v.userToImage = Fitted(xml, root, *box, v.width, v.height);
    return v;
}

}  // namespace lumora
