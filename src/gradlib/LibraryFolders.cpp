// Decisions:
// - GIMP keeps one user folder per version under $XDG_CONFIG_HOME/GIMP
//   ("2.10", "3.0"); a newer GIMP copies the older one's gradients when it
//   first starts, so only the newest version that has a gradients folder is
//   listed, and the same gradient never shows twice.
// - Krita keeps its resources in $XDG_DATA_HOME/krita; its gradients folder
//   holds .ggr files (and its own SVG gradients, which are not listed).
// - A relative XDG variable is ignored, as the XDG base directory rules say.
#include "LibraryFolders.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace lumora {

namespace fs = std::filesystem;

namespace {

constexpr const char* kGradients = "gradients";

bool IsFolder(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

// The numbers of a version name such as "2.10"; empty when it is none.
std::vector<int> VersionNumbers(const std::string& name)
{
    std::vector<int> numbers;
    const char* p = name.data();
    const char* end = p + name.size();
    while (p < end) {
        int n = 0;
        const auto [next, ec] = std::from_chars(p, end, n);
        if (ec != std::errc() || (next < end && *next != '.'))
            return {};
        numbers.push_back(n);
        p = next < end ? next + 1 : next;
    }
    return numbers;
}

}  // namespace

std::string LibraryFolders::FromProcess(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string LibraryFolders::BuiltIn()
{
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return (program.parent_path().parent_path() / "share" / "lumora" / kGradients).string();
}

std::string LibraryFolders::DataHome(const Environment& env)
{
    const std::string xdg = env("XDG_DATA_HOME");
    return xdg.starts_with('/') ? xdg : env("HOME") + "/.local/share";
}

std::string LibraryFolders::ConfigHome(const Environment& env)
{
    const std::string xdg = env("XDG_CONFIG_HOME");
    return xdg.starts_with('/') ? xdg : env("HOME") + "/.config";
}

std::string LibraryFolders::User(const Environment& env)
{
    return DataHome(env) + "/lumora/" + kGradients;
}

std::string LibraryFolders::NewestGimpFolder(const std::string& configHome)
{
    std::error_code error;
    std::vector<int> newest;
    std::string found;
    for (const fs::directory_entry& version : fs::directory_iterator(configHome + "/GIMP", error)) {
        const std::vector<int> numbers = VersionNumbers(version.path().filename().string());
        const std::string gradients = (version.path() / kGradients).string();
        if (!numbers.empty() && numbers > newest && IsFolder(gradients)) {
            newest = numbers;
            found = gradients;
        }
    }
    return found;
}

std::vector<LibraryFolder> LibraryFolders::All(const std::string& builtIn, const Environment& env)
{
    std::vector<LibraryFolder> folders;
    if (!builtIn.empty())
        folders.push_back({LibraryGroup::Lumora, builtIn});
    folders.push_back({LibraryGroup::Mine, User(env)});
    if (std::string gimp = NewestGimpFolder(ConfigHome(env)); !gimp.empty())
        folders.push_back({LibraryGroup::Gimp, gimp});
    if (std::string krita = DataHome(env) + "/krita/" + kGradients; IsFolder(krita))
        folders.push_back({LibraryGroup::Krita, krita});
    return folders;
}

}  // namespace lumora
