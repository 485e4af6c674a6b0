#pragma once

#include <string>

namespace lumora {

// A folder for the clipboard's temporary image that only the current user
// can reach: $XDG_RUNTIME_DIR when it qualifies, else "lumora-<uid>" in
// $TMPDIR or /tmp, created with mode 0700 when missing.
class PrivateTempFolder {
public:
    // Fixed file name of the clipboard's temporary PNG.
    static constexpr const char* kTempImageName = "{07DABB37-767B-4442-B974-F946ED73BA8A}.tmp.png";

    // The folder, or empty when no folder can be trusted.
    static std::string Locate();
    // The folder followed by kTempImageName, or empty.
    static std::string GetTempImagePath();
    // True when path (not followed if it is a symbolic link) is a
    // directory owned by the effective user with no group or other access.
    static bool IsPrivateDirectory(const std::string& path);

private:
    static std::string RuntimeFolder();
    static std::string OwnTempFolder();
};

}  // namespace lumora
