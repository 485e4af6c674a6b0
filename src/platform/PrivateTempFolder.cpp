/*
 * Picks a folder that only the effective user can reach. $XDG_RUNTIME_DIR is used when it is an
 * absolute path naming a private directory. Otherwise the folder is lumora-<euid> under an
 * absolute $TMPDIR or under /tmp, created with mode 0700 when missing and then checked the same
 * way. A candidate that fails the check gives an empty path instead of a shared folder.
 */
#include "PrivateTempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace lumora {

namespace {

// The variable's value when it is an absolute path, else empty.
std::string AbsoluteFromEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

}  // namespace

bool PrivateTempFolder::IsPrivateDirectory(const std::string& path)
{
    struct stat st;
    // lstat does not follow a final symbolic link, so a link standing in the folder's place fails
    // the S_ISDIR test.
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

std::string PrivateTempFolder::RuntimeFolder()
{
    const std::string dir = AbsoluteFromEnv("XDG_RUNTIME_DIR");
    return !dir.empty() && IsPrivateDirectory(dir) ? dir : std::string();
}

std::string PrivateTempFolder::OwnTempFolder()
{
    std::string base = AbsoluteFromEnv("TMPDIR");
    if (base.empty())
        base = "/tmp";
    // A TMPDIR of "/var/tmp/" with euid 1000 gives "/var/tmp/lumora-1000", without a doubled
    // slash.
    const std::string dir = base + (base.back() == '/' ? "" : "/") + "lumora-" + std::to_string(geteuid());
    // An existing entry is accepted here only to be checked below; a file or a foreign folder of
    // that name still gives an empty path.
    if (mkdir(dir.c_str(), S_IRWXU) != 0 && errno != EEXIST)
        return std::string();
    return IsPrivateDirectory(dir) ? dir : std::string();
}

std::string PrivateTempFolder::Locate()
{
    const std::string runtime = RuntimeFolder();
    return !runtime.empty() ? runtime : OwnTempFolder();
}

std::string PrivateTempFolder::GetTempImagePath()
{
    const std::string dir = Locate();
    if (dir.empty())
        return std::string();
    return dir + (dir.back() == '/' ? "" : "/") + kTempImageName;
}

}  // namespace lumora
