#pragma once

// Gradient library (src/gradlib/, lumora_gradlib): no Qt.

#include <memory>
#include <string>

#include "model/CVantelData.h"

namespace lumora {

// Where a library gradient comes from. Only Mine can be changed.
enum class LibraryGroup { Lumora, Mine, Gimp, Krita };

// One gradient file of the library.
struct LibraryEntry {
    LibraryGroup group = LibraryGroup::Lumora;
    // The gradient's own name, else the file name without ".ggr".
    std::string name;
    std::string path;
    // The points and segment curves; null when the file cannot be read.
    std::shared_ptr<const CVantelData> gradient;
    // Why the file cannot be read, one line of English; empty when it can.
    std::string problem;

    bool Broken() const { return !gradient; }
};

}  // namespace lumora
