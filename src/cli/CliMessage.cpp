#include "CliMessage.h"

#include <cstdio>

namespace lumora {

std::string CliMessage::Quoted(const std::string& path) { return "'" + path + "'"; }

void CliMessage::Print(const std::string& message)
{
    const std::string line = std::string(kProgram) + ": " + message + "\n";
    std::fputs(line.c_str(), stderr);
}

}  // namespace lumora
