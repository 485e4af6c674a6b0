#pragma once

// A temporary home folder with its own XDG folders for the library's tests.

#include <filesystem>
#include <map>
#include <string>

#include "gradlib/LibraryFolders.h"
#include "platform/ScratchDir.h"

class XdgHome {
public:
    XdgHome()
    {
        m_vars["HOME"] = m_dir.Path("home");
        m_vars["XDG_DATA_HOME"] = m_dir.Path("home/data");
        m_vars["XDG_CONFIG_HOME"] = m_dir.Path("home/config");
    }

    // The variables as LibraryFolders reads them; set one to "" to unset it.
    lumora::LibraryFolders::Environment Env() const
    {
        return [vars = m_vars](const char* name) {
            const auto found = vars.find(name);
            return found == vars.end() ? std::string() : found->second;
        };
    }
    void Set(const std::string& name, const std::string& value) { m_vars[name] = value; }

    // path below the scratch folder.
    std::string Path(const std::string& relative) const { return m_dir.Path(relative); }
    // Writes text to a file below the scratch folder, making its folders.
    std::string Write(const std::string& relative, const std::string& text) const
    {
        const std::string path = Path(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteAll(path, text);
        return path;
    }
    void MakeFolder(const std::string& relative) const { std::filesystem::create_directories(Path(relative)); }

private:
    ScratchDir m_dir;
    std::map<std::string, std::string> m_vars;
};

// A GIMP gradient of one segment from opaque red to opaque blue.
inline std::string RedToBlue(const std::string& name)
{
    return "GIMP Gradient\nName: " + name + "\n1\n0 0.5 1 1 0 0 1 0 0 1 1 0 0\n";
}
