#pragma once

#include <optional>
#include <string>

#include "RenderOptions.h"
#include "gradlib/LibraryEntry.h"

namespace lumora {

// lumora-render and the gradient library: --list-gradients and
// --gradient-name.
class LibraryCli {
public:
    // Prints every gradient, "GROUP<tab>NAME"; a file that cannot be read
    // is named on standard error and the rest still printed. The exit status.
    static int List();
    // Finds --gradient-name in the library and keeps it in options; the
    // message when there is none of that name. Nothing to do without the option.
    static std::optional<std::string> Resolve(RenderOptions& options);
    // The group as listed: Lumora, Mine, GIMP or Krita.
    static const char* GroupName(LibraryGroup group);
};

}  // namespace lumora
