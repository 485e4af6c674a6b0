#pragma once

// Interchange library (src/interchange/, lumora_interchange): no Qt.

#include <string>

namespace lumora {

class CVantelData;

class GgrWriter {
public:
    // The points and segment curves as a GIMP gradient named name, which GIMP
    // and Krita read back.
    static std::string Write(const CVantelData& data, const std::string& name);
};

}  // namespace lumora
