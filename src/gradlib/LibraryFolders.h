#pragma once

// Gradient library (src/gradlib/, lumora_gradlib): no Qt.

#include <functional>
#include <string>
#include <vector>

#include "LibraryEntry.h"

namespace lumora {

// A folder of .ggr files and the group it fills.
struct LibraryFolder {
    LibraryGroup group;
    std::string path;
};

// Where the library's folders are: the built-in gradients beside the
// program, the user's own under $XDG_DATA_HOME, GIMP's and Krita's user
// gradients where those programs keep them.
class LibraryFolders {
public:
    // Reads an environment variable; empty when it is not set.
    using Environment = std::function<std::string(const char*)>;

    // The process environment.
    static std::string FromProcess(const char* name);

    // share/lumora/gradients beside the folder of the running program
    // (bin/../share/...), which holds both for an installed program and in
    // the build tree.
    static std::string BuiltIn();
    // $XDG_DATA_HOME/lumora/gradients, $XDG_DATA_HOME defaulting to
    // ~/.local/share; may not exist yet.
    static std::string User(const Environment& env = FromProcess);
    // The folders in the order of their groups, the user's always, GIMP's
    // and Krita's only when they exist: GIMP's newest
    // $XDG_CONFIG_HOME/GIMP/VERSION/gradients, Krita's
    // $XDG_DATA_HOME/krita/gradients.
    static std::vector<LibraryFolder> All(const std::string& builtIn = BuiltIn(),
                                          const Environment& env = FromProcess);

private:
    static std::string DataHome(const Environment& env);
    static std::string ConfigHome(const Environment& env);
    static std::string NewestGimpFolder(const std::string& configHome);
};

}  // namespace lumora
