#pragma once

namespace lumora {

// Marks a text of the document that users see. The document keeps the
// Japanese text; the Qt layer shows it translated with this context.
// lupdate reads DocText as QT_TR_NOOP, which files a text at namespace
// scope under the namespace's name: mark texts there only, never inside a
// class or function.
inline constexpr const char* kDocTextContext = "lumora";

constexpr const char* DocText(const char* text)
{
    return text;
}

}  // namespace lumora
