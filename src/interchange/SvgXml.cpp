// Interchange library (src/interchange/, lumora_interchange): no Qt.
#include "SvgXml.h"

#include <algorithm>

#include "ImportError.h"

// Decisions:
// - pugixml parses the text in a copy of its own, in place: names and values
//   stay where they begin in the text, so a pointer into one gives the line
//   and column of a message. Text in UTF-16 or UTF-32 is converted first and
//   its messages have no place.
// - pugixml reads no DTD: a DOCTYPE is passed over, and entities other than
//   XML's five and character references are left as they stand, never
//   expanded (no external entities, no entity bombs).
// - The element depth is checked by walking the tree without recursion, so
//   the reader's own walks (and pugixml's teardown, which is not recursive)
//   stay bounded.

namespace lumora {

SvgXml::SvgXml(std::string_view xml)
{
    if (xml.size() > kMaxBytes)
        throw ImportError("the file is larger than 32 MiB");
    m_text = std::string(xml);
    m_buffer = m_text;
    const pugi::xml_parse_result result =
        m_document.load_buffer_inplace(m_buffer.data(), m_buffer.size(), pugi::parse_default, pugi::encoding_auto);
    if (!result) {
        const auto [line, column] = Place(size_t(std::max<ptrdiff_t>(result.offset, 0)));
        throw ImportError(std::string("not well-formed XML: ") + result.description(), line, column);
    }
    const pugi::xml_node root = Root();
    if (!root || LocalName(root.name()) != "svg")
        Fail("not an SVG document: the root element is not svg", root ? root.name() : nullptr);
    IndexElements();
}

void SvgXml::IndexElements()
{
    struct Level {
        pugi::xml_node node;
        int depth;
    };
    std::vector<Level> stack{{Root(), 1}};
    while (!stack.empty()) {
        const Level level = stack.back();
        stack.pop_back();
        if (level.depth > kMaxDepth)
            Fail("elements are nested deeper than " + std::to_string(kMaxDepth) + " levels", level.node.name());
        if (IsGradient(level.node)) {
            if (m_gradients.size() >= kMaxGradients)
                Fail("the document has more than 10000 gradients", level.node.name());
            m_gradients.push_back(level.node);
        }
        const pugi::xml_attribute id = level.node.attribute("id");
        if (id)
            m_ids.emplace(id.value(), level.node);  // the first keeps the id
        // Children pushed last to first, so that they come off in order.
        std::vector<pugi::xml_node> children;
        for (pugi::xml_node child = level.node.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element)
                children.push_back(child);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back({*it, level.depth + 1});
    }
}

pugi::xml_node SvgXml::ElementById(const std::string& id) const
{
    const auto it = m_ids.find(id);
    return it == m_ids.end() ? pugi::xml_node() : it->second;
}

void SvgXml::Fail(const std::string& what, const char* where) const
{
    const char* begin = m_buffer.data();
    if (where && where >= begin && where <= begin + m_buffer.size()) {
        const auto [line, column] = Place(size_t(where - begin));
        throw ImportError(what, line, column);
    }
    throw ImportError(what);
}

std::pair<int, int> SvgXml::Place(size_t offset) const
{
    offset = std::min(offset, m_text.size());
    int line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < offset; ++i) {
        if (m_text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return {line, int(offset - lineStart) + 1};
}

std::string_view SvgXml::LocalName(const char* name)
{
    const std::string_view n(name ? name : "");
    const size_t colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

bool SvgXml::IsGradient(pugi::xml_node node)
{
    if (node.type() != pugi::node_element)
        return false;
    const std::string_view name = LocalName(node.name());
    return name == "linearGradient" || name == "radialGradient";
}

}  // namespace lumora
