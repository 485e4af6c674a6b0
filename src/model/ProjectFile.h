#pragma once

#include <string>

namespace lumora {

class CVantelData;

// Reading and writing a whole project file (.vantelproj).
class ProjectFile {
public:
    enum class LoadResult {
        Ok,           // the model holds the file's content
        Empty,        // a file of 0 bytes: the model was not touched
        CannotOpen,   // missing, unreadable or not a regular file; errno says why
        FormatError,  // truncated or impossible content: the model was not touched
        OutOfMemory,  // no memory for what the file holds: the model was not touched
    };

    static LoadResult Load(const std::string& path, CVantelData& data);

    // Writes the model atomically: either the whole new file replaces the
    // target or the target stays as it was. False on any failure, also when
    // the target exists and is write-protected.
    static bool Save(const std::string& path, const CVantelData& data);
};

}  // namespace lumora
