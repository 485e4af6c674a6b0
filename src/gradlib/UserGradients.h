#pragma once

// Gradient library (src/gradlib/, lumora_gradlib): no Qt.

#include <string>

namespace lumora {

class CVantelData;

// The user's own gradients on disk: one GIMP gradient file for each, named
// after the gradient, in one folder that is made when the first is added.
class UserGradients {
public:
    enum class Status {
        Done,
        Exists,  // another gradient has the name; nothing written
        Failed,  // see problem
    };
    struct Outcome {
        Status status = Status::Done;
        std::string path;     // the file written or removed
        std::string problem;  // one line of English when Failed
    };

    explicit UserGradients(std::string folder) : m_folder(std::move(folder)) {}

    // The name without spaces at its ends; empty when nothing is left.
    static std::string CleanName(const std::string& name);
    // The file a gradient of that name is kept in.
    std::string PathFor(const std::string& name) const;

    // Writes the points and segment curves under name; an existing
    // gradient of that name is replaced only when replace is true.
    Outcome Add(const CVantelData& data, const std::string& name, bool replace) const;
    // Gives the gradient in path another name, moving it to that name's file.
    Outcome Rename(const std::string& path, const CVantelData& data, const std::string& name) const;
    // Removes the gradient in path; only files of this folder.
    Outcome Remove(const std::string& path) const;

private:
    Outcome Write(const CVantelData& data, const std::string& name, const std::string& path) const;
    bool Holds(const std::string& path) const;

    std::string m_folder;
};

}  // namespace lumora
