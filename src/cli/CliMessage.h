#pragma once

#include <string>

namespace lumora {

// How lumora-render words what it tells the user: every message one line on
// standard error, beginning with the program's name.
class CliMessage {
public:
    static constexpr const char* kProgram = "lumora-render";

    // A file name as it appears in messages.
    static std::string Quoted(const std::string& path);
    // Prints one message line to standard error.
    static void Print(const std::string& message);
};

}  // namespace lumora
