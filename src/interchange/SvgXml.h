#pragma once

// Interchange library (src/interchange/, lumora_interchange): no Qt.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace lumora {

// An SVG document read with pugixml within limits, its gradient elements
// found, and places in its text for messages.
class SvgXml {
public:
    static constexpr size_t kMaxBytes = size_t{32} << 20;
    static constexpr int kMaxDepth = 256;
    static constexpr size_t kMaxGradients = 10000;

    // Throws ImportError for text over the size limit, XML that is not well
    // formed, elements nested deeper than the limit, more gradients than the
    // limit, or a root that is not an svg element.
    explicit SvgXml(std::string_view xml);
    SvgXml(const SvgXml&) = delete;
    SvgXml& operator=(const SvgXml&) = delete;

    pugi::xml_node Root() const { return m_document.document_element(); }
    // The linearGradient and radialGradient elements in document order.
    const std::vector<pugi::xml_node>& Gradients() const { return m_gradients; }
    // The first element of the document with the id, or an empty node.
    pugi::xml_node ElementById(const std::string& id) const;

    // An ImportError at where, a pointer into a name or value of the
    // document (line and column of the text), or with no place when it
    // is not one.
    [[noreturn]] void Fail(const std::string& what, const char* where) const;

    // An element's or attribute's name without its namespace prefix.
    static std::string_view LocalName(const char* name);
    // True for a linearGradient or radialGradient element.
    static bool IsGradient(pugi::xml_node node);

private:
    // Line and column (from 1) of an offset into the text.
    std::pair<int, int> Place(size_t offset) const;
    void IndexElements();

    std::string m_text;    // the text as given, for places
    std::string m_buffer;  // the parser's copy, which it changes in place
    pugi::xml_document m_document;
    std::vector<pugi::xml_node> m_gradients;
    std::map<std::string, pugi::xml_node, std::less<>> m_ids;
};

}  // namespace lumora
