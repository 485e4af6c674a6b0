#include "CssGradientReader.h"

#include <optional>

#include "CssGradientModel.h"
#include "CssGradientSyntax.h"
#include "CssTokens.h"
#include "ImportError.h"

// Decisions:
// - The text may be a bare value, one declaration or several (a rule's
//   body, with or without its selector and braces): as in a style sheet the
//   last declaration that holds a gradient counts, and in it the first
//   layer that is a gradient. A notice says when other layers are left out.
// - The prefixed functions of old browsers (-webkit-linear-gradient(), whose
//   angles run the other way, -webkit-gradient(), …) are passed over; text
//   holding nothing else is refused by name.
// - What follows the gradient in its layer (a size, position or repeat) and
//   everything outside it is not read, so it cannot fail the reading.

namespace lumora {

namespace {

using Kind = CssToken::Kind;

bool IsGradientName(std::string_view name)
{
    for (std::string_view function : {"linear-gradient", "radial-gradient", "conic-gradient",
                                      "repeating-linear-gradient", "repeating-radial-gradient",
                                      "repeating-conic-gradient"}) {
        if (CssEqual(name, function))
            return true;
    }
    return false;
}

bool IsPrefixedGradient(std::string_view name)
{
    return name.starts_with('-') && name.find("gradient") != std::string_view::npos;
}

// Where the gradient to read begins, and what the reader is told about the
// layers around it.
struct Found {
    std::optional<size_t> mark;         // the function token's place
    const CssToken* prefixed = nullptr;  // the first prefixed gradient
    int layer = 0;                      // the gradient's layer, from 0
    int layers = 0;                     // layers of its declaration
};

Found Find(CssTokens& tokens)
{
    Found found;
    int depth = 0, layer = 0, layers = 1;
    bool declarationHasGradient = false;
    while (!tokens.AtEnd()) {
        const size_t mark = tokens.Mark();
        const CssToken& token = tokens.Take();
        if (token.kind == Kind::Function || token.kind == Kind::Open) {
            if (token.kind == Kind::Function && depth == 0 && IsGradientName(token.text) && !declarationHasGradient) {
                found.mark = mark;
                found.layer = layer;
                declarationHasGradient = true;
            }
            if (token.kind == Kind::Function && !found.prefixed && IsPrefixedGradient(token.text))
                found.prefixed = &token;
            ++depth;
        } else if (token.kind == Kind::Close) {
            depth = std::max(0, depth - 1);
        } else if (depth == 0 && token.kind == Kind::Comma) {
            ++layer;
            ++layers;
        } else if (depth == 0 && (token.kind == Kind::Semicolon || token.kind == Kind::Other)) {
            // A declaration ends at ';' and at a rule's braces.
            if (token.kind == Kind::Semicolon || token.text == "{" || token.text == "}") {
                if (declarationHasGradient)
                    found.layers = layers;
                layer = 0;
                layers = 1;
                declarationHasGradient = false;
            }
        }
    }
    if (declarationHasGradient)
        found.layers = layers;
    return found;
}

}  // namespace

ImportedGradient CssGradientReader::Read(std::string_view text, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        throw ImportError("a gradient is read at an element of " + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels, which is empty");
    CssTokens tokens(text);
    const Found found = Find(tokens);
    if (!found.mark) {
        if (found.prefixed)
            CssTokens::Fail(*found.prefixed, "the prefixed gradients of old browsers are not read; give the "
                                             "standard form (linear-gradient(), radial-gradient() or conic-gradient())");
        throw ImportError("no CSS gradient found: expected linear-gradient(), radial-gradient(), conic-gradient() "
                          "or a repeating- form of them");
    }
    ImportedGradient imported;
    if (found.layers > 1)
        imported.notices.push_back("layer " + std::to_string(found.layer + 1) + " of " +
                                   std::to_string(found.layers) +
                                   " background layers is read, the first gradient; the others are left out");
    tokens.Rewind(*found.mark);
    const CssGradient gradient = CssGradientSyntax::Read(tokens, width, height, imported.notices);
    imported.data = CssGradientModel::Build(gradient, width, height);
    return imported;
}

bool CssGradientReader::HoldsGradient(std::string_view text)
{
    try {
        CssTokens tokens(text);
        return Find(tokens).mark.has_value();
    } catch (const ImportError&) {
        return false;
    }
}

}  // namespace lumora
