// Interchange library (src/interchange/, lumora_interchange): no Qt.
#include "SvgGradientReader.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <optional>

#include "ImportError.h"
#include "SvgColor.h"
#include "SvgGradientShape.h"
#include "SvgValues.h"
#include "SvgViewport.h"
#include "SvgXml.h"

// Decisions:
// - A gradient takes each attribute it lacks from the gradients its href
//   (or xlink:href) names, nearest first, and its stops from the nearest one
//   that has any. A reference to something other than a gradient in the
//   document is passed over, as SVG says; a chain that loops or passes 64
//   gradients is refused.
// - gradientUnits objectBoundingBox (the default) spans the whole image;
//   userSpaceOnUse is the root's user space, which the viewBox maps onto the
//   image.
// - A stop's offset is clamped to 0..1 and raised to the offset before it.
//   Its stop-color and stop-opacity come from its style attribute before its
//   attributes; "inherit" takes the parent's; currentColor takes the color
//   property of the stop or its nearest ancestor that has one (else black).
// - What SVG draws in one colour (a gradient vector of length 0, a radius of
//   0, a single stop) is a project of two points in that colour; a gradient
//   without stops, which SVG does not draw, is refused.
// - A focal point outside the circle is moved onto it, as SVG 1.1 says (SVG 2
//   draws a cone instead, which a project cannot hold); the user is told. A
//   focal radius (fr) above 0 is refused.
// - The list holds the gradients with an id (not held by an element before
//   them) that read without error, and the first one that reads when it has
//   no id (listed with an empty id, which
//   reads the first gradient that reads). When none does, the first one's
//   error is the message.

namespace lumora {

namespace {

constexpr size_t kMaxChain = 64;
constexpr size_t kMaxStops = 10000;

using Shape = SvgGradientShape;

// A value found for a gradient or a stop, and where it stands.
struct Found {
    std::string_view text;
    const char* where;
};

class GradientBuilder {
public:
    GradientBuilder(const SvgXml& xml, const SvgViewport& viewport) : m_xml(xml), m_viewport(viewport) {}

    // The gradient as a project; checking: only what refuses it is worked
    // out (for the list), and the result has no points.
    ImportedGradient Build(pugi::xml_node gradient, bool checking = false) const
    {
        const std::vector<pugi::xml_node> chain = Chain(gradient);
        ImportedGradient result;
        result.name = gradient.attribute("id").value();
        Shape::Gradient g;
        g.width = m_viewport.width;
        g.height = m_viewport.height;
        g.stops = Stops(chain);
        if (g.stops.empty())
            m_xml.Fail("the gradient has no stops", gradient.name());
        g.spread = Spread(chain);
        const bool box = BoundingBox(chain);
        g.toImage = (box ? SvgAffine{double(g.width), 0, 0, double(g.height), 0, 0} : m_viewport.userToImage) *
                    Transform(chain);
        const double det = g.toImage.Determinant();
        if (!(det != 0.0 && std::isfinite(det) && std::isfinite(g.toImage.e) && std::isfinite(g.toImage.f)))
            m_xml.Fail("gradientTransform flattens the gradient or takes it out of range",
                       Where(Inherited(chain, "gradientTransform"), gradient));
        if (g.stops.size() == 1) {
            result.data = Shape::Solid(g.stops.front().color, g.width, g.height);
            return result;
        }
        if (SvgXml::LocalName(gradient.name()) == "linearGradient") {
            const Shape::Point p1{Coordinate(chain, "x1", "0%", box, Axis::X), Coordinate(chain, "y1", "0%", box, Axis::Y)};
            const Shape::Point p2{Coordinate(chain, "x2", "100%", box, Axis::X),
                                  Coordinate(chain, "y2", "0%", box, Axis::Y)};
            if (checking)
                Shape::CheckLinear(g, p1, p2);
            else
                result.data = Shape::Linear(g, p1, p2);
            return result;
        }
        result.data = Radial(chain, g, box, result.notices, checking);
        return result;
    }

private:
    enum class Axis { X, Y, Diagonal };

    static std::optional<Found> Attribute(pugi::xml_node node, const char* name)
    {
        const pugi::xml_attribute a = node.attribute(name);
        if (!a)
            return std::nullopt;
        return Found{a.value(), a.value()};
    }

    // Where a value stands, or the element when there is none.
    static const char* Where(const std::optional<Found>& found, pugi::xml_node element)
    {
        return found ? found->where : element.name();
    }

    // The nearest value of an attribute along the chain.
    static std::optional<Found> Inherited(const std::vector<pugi::xml_node>& chain, const char* name)
    {
        for (pugi::xml_node node : chain)
            if (std::optional<Found> found = Attribute(node, name))
                return found;
        return std::nullopt;
    }

    static pugi::xml_attribute Href(pugi::xml_node node)
    {
        const pugi::xml_attribute plain = node.attribute("href");
        if (plain)
            return plain;
        for (pugi::xml_attribute a : node.attributes())
            if (SvgXml::LocalName(a.name()) == "href")
                return a;
        return {};
    }

    std::vector<pugi::xml_node> Chain(pugi::xml_node gradient) const
    {
        std::vector<pugi::xml_node> chain{gradient};
        for (;;) {
            const pugi::xml_attribute href = Href(chain.back());
            const std::string_view ref = SvgValues::Trimmed(href.value());
            if (ref.empty() || ref.front() != '#')
                return chain;
            const pugi::xml_node target = m_xml.ElementById(std::string(ref.substr(1)));
            if (!SvgXml::IsGradient(target))
                return chain;
            if (std::find(chain.begin(), chain.end(), target) != chain.end())
                m_xml.Fail("the href chain loops back to " + SvgValues::Quoted(std::string(ref.substr(1))), href.value());
            if (chain.size() >= kMaxChain)
                m_xml.Fail("the href chain is longer than 64 gradients", href.value());
            chain.push_back(target);
        }
    }

    // Reads text with reader; its ImportError is placed at where, the
    // attribute's name prefixed.
    template <class Reader>
    auto Value(const char* name, const Found& found, Reader reader) const
    {
        try {
            return reader(found.text);
        } catch (const ImportError& e) {
            m_xml.Fail(std::string(name) + ": " + e.what(), found.where + std::max(e.Column() - 1, 0));
        }
    }

    bool BoundingBox(const std::vector<pugi::xml_node>& chain) const
    {
        const std::optional<Found> units = Inherited(chain, "gradientUnits");
        if (!units || SvgValues::Trimmed(units->text) == "objectBoundingBox")
            return true;
        if (SvgValues::Trimmed(units->text) == "userSpaceOnUse")
            return false;
        m_xml.Fail("gradientUnits must be userSpaceOnUse or objectBoundingBox", units->where);
    }

    Shape::SpreadMethod Spread(const std::vector<pugi::xml_node>& chain) const
    {
        const std::optional<Found> spread = Inherited(chain, "spreadMethod");
        if (!spread)
            return Shape::SpreadMethod::Pad;
        const std::string_view v = SvgValues::Trimmed(spread->text);
        if (v == "pad")
            return Shape::SpreadMethod::Pad;
        if (v == "reflect")
            return Shape::SpreadMethod::Reflect;
        if (v == "repeat")
            return Shape::SpreadMethod::Repeat;
        m_xml.Fail("spreadMethod must be pad, reflect or repeat", spread->where);
    }

    SvgAffine Transform(const std::vector<pugi::xml_node>& chain) const
    {
        const std::optional<Found> t = Inherited(chain, "gradientTransform");
        if (!t)
            return {};
        return Value("gradientTransform", *t, SvgValues::Transform);
    }

    double Coordinate(const std::vector<pugi::xml_node>& chain, const char* name, const char* fallback, bool box,
                      Axis axis) const
    {
        const std::optional<Found> found = Inherited(chain, name);
        const SvgValues::Length length = Value(name, found.value_or(Found{fallback, nullptr}), SvgValues::ReadLength);
        if (length.unit != SvgValues::Unit::Percent)
            return length.value;
        if (box)
            return length.value / 100.0;
        const double w = m_viewport.userWidth;
        const double h = m_viewport.userHeight;
        const double whole = axis == Axis::X ? w : axis == Axis::Y ? h : std::sqrt((w * w + h * h) / 2.0);
        return length.value / 100.0 * whole;
    }

    CVantelData Radial(const std::vector<pugi::xml_node>& chain, const Shape::Gradient& g, bool box,
                       std::vector<std::string>& notices, bool checking) const
    {
        const Shape::Point center{Coordinate(chain, "cx", "50%", box, Axis::X),
                                  Coordinate(chain, "cy", "50%", box, Axis::Y)};
        const double r = Coordinate(chain, "r", "50%", box, Axis::Diagonal);
        if (r < 0.0)
            m_xml.Fail("r must not be negative", Inherited(chain, "r")->where);
        const std::optional<Found> fr = Inherited(chain, "fr");
        if (fr && Coordinate(chain, "fr", "0", box, Axis::Diagonal) != 0.0)
            m_xml.Fail("a focal radius (fr) is not supported", fr->where);
        if (r == 0.0)
            return Shape::Solid(g.stops.back().color, g.width, g.height);
        Shape::Point focus = center;
        if (Inherited(chain, "fx"))
            focus.x = Coordinate(chain, "fx", "50%", box, Axis::X);
        if (Inherited(chain, "fy"))
            focus.y = Coordinate(chain, "fy", "50%", box, Axis::Y);
        const double away = std::hypot(focus.x - center.x, focus.y - center.y);
        if (away > r) {
            focus = {center.x + (focus.x - center.x) * r / away, center.y + (focus.y - center.y) * r / away};
            notices.push_back("the focal point lies outside the circle: moved onto it");
        }
        if (!Shape::KeepsEllipseUpright(g.toImage))
            m_xml.Fail("gradientTransform turns the circle into a tilted ellipse, which a project cannot hold",
                       Where(Inherited(chain, "gradientTransform"), chain.front()));
        return checking ? CVantelData() : Shape::Radial(g, center, r, focus);
    }

    // The value of a presentation property of a stop: its style
    // declaration, else its attribute; "inherit" asks the parent.
    std::optional<Found> Property(pugi::xml_node node, const char* name) const
    {
        for (; node && node.type() == pugi::node_element; node = node.parent()) {
            std::optional<Found> found = Attribute(node, name);
            if (const pugi::xml_attribute style = node.attribute("style")) {
                for (const SvgValues::Declaration& d : SvgValues::Declarations(style.value()))
                    if (d.name == name)
                        found = Found{Keep(d.value), style.value() + d.offset};
            }
            if (!found || SvgValues::Trimmed(found->text) != "inherit")
                return found;
        }
        return std::nullopt;
    }

    // Declarations are copies: kept for the builder's life.
    std::string_view Keep(const std::string& value) const { return m_kept.emplace_back(value); }

    uint32_t CurrentColor(pugi::xml_node stop) const
    {
        for (pugi::xml_node node = stop; node && node.type() == pugi::node_element; node = node.parent()) {
            if (const std::optional<Found> color = Property(node, "color")) {
                const std::optional<uint32_t> c = Value("color", *color, SvgColor::Parse);
                if (c)
                    return *c;
            }
        }
        return 0xFF000000u;
    }

    Shape::Stop ReadStop(pugi::xml_node stop, double previous) const
    {
        double offset = 0.0;
        if (const std::optional<Found> found = Attribute(stop, "offset"))
            offset = Value("offset", *found, SvgValues::Fraction);
        uint32_t color = 0xFF000000u;
        if (const std::optional<Found> found = Property(stop, "stop-color")) {
            const std::optional<uint32_t> c = Value("stop-color", *found, SvgColor::Parse);
            color = c ? *c : CurrentColor(stop);
        }
        double opacity = 1.0;
        if (const std::optional<Found> found = Property(stop, "stop-opacity"))
            opacity = Value("stop-opacity", *found, SvgValues::Fraction);
        const uint32_t alpha = uint32_t(std::lround(double(color >> 24) * opacity));
        return {std::max(offset, previous), alpha << 24 | (color & 0xFFFFFFu)};
    }

    // The stops of one element, read once: many gradients may share them.
    const std::vector<Shape::Stop>& OwnStops(pugi::xml_node node) const
    {
        const auto known = m_stops.find(node.internal_object());
        if (known != m_stops.end())
            return known->second;
        std::vector<Shape::Stop> stops;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element || SvgXml::LocalName(child.name()) != "stop")
                continue;
            if (stops.size() >= kMaxStops)
                m_xml.Fail("the gradient has more than 10000 stops", child.name());
            stops.push_back(ReadStop(child, stops.empty() ? 0.0 : stops.back().offset));
        }
        return m_stops.emplace(node.internal_object(), std::move(stops)).first->second;
    }

    const std::vector<Shape::Stop>& Stops(const std::vector<pugi::xml_node>& chain) const
    {
        for (pugi::xml_node node : chain)
            if (const std::vector<Shape::Stop>& stops = OwnStops(node); !stops.empty())
                return stops;
        return OwnStops(chain.front());
    }

    const SvgXml& m_xml;
    const SvgViewport& m_viewport;
    mutable std::deque<std::string> m_kept;
    mutable std::map<const void*, std::vector<Shape::Stop>> m_stops;
};

}  // namespace

std::vector<SvgGradientReader::Entry> SvgGradientReader::List(std::string_view xml)
{
    const SvgXml doc(xml);
    const SvgViewport viewport = SvgViewport::Of(doc, SvgViewport::kDefaultWidth, SvgViewport::kDefaultHeight);
    const GradientBuilder builder(doc, viewport);
    std::vector<Entry> entries;
    std::optional<ImportError> first;
    bool drawable = false;
    for (pugi::xml_node gradient : doc.Gradients()) {
        try {
            builder.Build(gradient, true);
        } catch (const ImportError& e) {
            if (!first)
                first = e;
            continue;
        }
        const std::string id = gradient.attribute("id").value();
        // Without an id only the first, which an empty id reads; an id an
        // element before it holds reads that one.
        if (id.empty() ? !drawable : doc.ElementById(id) == gradient)
            entries.push_back({id, SvgXml::LocalName(gradient.name()) == "radialGradient"});
        drawable = true;
    }
    if (entries.empty() && first)
        throw *first;
    if (doc.Gradients().empty())
        throw ImportError("the document has no linearGradient or radialGradient");
    return entries;
}

ImportedGradient SvgGradientReader::Read(std::string_view xml, const std::string& id, int32_t width, int32_t height)
{
    const SvgXml doc(xml);
    const SvgViewport viewport = SvgViewport::Of(doc, width, height);
    const GradientBuilder builder(doc, viewport);
    if (!id.empty()) {
        const pugi::xml_node element = doc.ElementById(id);
        if (!element)
            throw ImportError("the document has no gradient with the id " + SvgValues::Quoted(id));
        if (!SvgXml::IsGradient(element))
            doc.Fail(SvgValues::Quoted(id) + " is not a linearGradient or radialGradient", element.name());
        return builder.Build(element);
    }
    std::optional<ImportError> first;
    for (pugi::xml_node gradient : doc.Gradients()) {
        try {
            return builder.Build(gradient);
        } catch (const ImportError& e) {
            if (!first)
                first = e;
        }
    }
    if (first)
        throw *first;
    throw ImportError("the document has no linearGradient or radialGradient");
}

}  // namespace lumora
