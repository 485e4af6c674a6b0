// Decisions:
// - A file is named after its gradient: the name with "/" and control
//   characters as "_", a leading "." as "_" (no hidden files), cut to 200
//   bytes at a character boundary, then ".ggr". Two names that give one file
//   name are the same gradient for Add and Rename.
// - Files are written through AtomicFile: a failed write leaves the old
//   gradient whole. Rename writes the new file before removing the old one.
#include "UserGradients.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "interchange/GgrWriter.h"
#include "platform/AtomicFile.h"

namespace lumora {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxFileNameBytes = 200;

// Only ASCII control bytes and DEL count; bytes of 0x80 and above, the parts of UTF-8 characters,
// pass unchanged, so non-ASCII names survive.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

UserGradients::Outcome Failure(std::string problem)
{
    return {UserGradients::Status::Failed, {}, std::move(problem)};
}

}  // namespace

std::string UserGradients::CleanName(const std::string& name)
{
    std::string clean;
    // Control characters become spaces first, so they are trimmed at the ends along with spaces,
    // while inside the name they stay as spaces.
    for (const char c : name)
        clean += IsControl(static_cast<unsigned char>(c)) ? ' ' : c;
    const size_t first = clean.find_first_not_of(' ');
    // A name of only spaces or control characters, or an empty one, gives an empty string, which
    // Add and Rename refuse.
    if (first == std::string::npos)
        return {};
    return clean.substr(first, clean.find_last_not_of(' ') - first + 1);
}

std::string UserGradients::PathFor(const std::string& name) const
{
    // Starting from CleanName gives names that differ only in spaces at their ends one file; an
    // empty name would give a bare .ggr, so callers check first.
    std::string file = CleanName(name);
    for (char& c : file)
        if (c == '/')
            c = '_';
    if (file.starts_with('.'))
        file[0] = '_';
    if (file.size() > kMaxFileNameBytes) {
        size_t cut = kMaxFileNameBytes;
        // Backs up from byte 200 while it is a UTF-8 continuation byte: with a two-byte character
        // at bytes 199 and 200, cut becomes 199 and the whole character is dropped.
        while (cut > 0 && (static_cast<unsigned char>(file[cut]) & 0xC0) == 0x80)
            --cut;
        file.resize(cut);
    }
    return m_folder + "/" + file + ".ggr";
}

bool UserGradients::Holds(const std::string& path) const
{
    // Compares the parent folder with m_folder component by component as written, resolving no
    // links or dot components.
    return fs::path(path).parent_path() == fs::path(m_folder);
}

UserGradients::Outcome UserGradients::Write(const CVantelData& data, const std::string& name,
                                           const std::string& path) const
{
    std::error_code error;
    fs::create_directories(m_folder, error);
    if (error)
        return Failure("cannot make the folder " + m_folder + ": " + error.message());
    const std::string text = GgrWriter::Write(data, CleanName(name));
    AtomicFile file(path);
    if (!file.Open() || !file.Write(text.data(), text.size()) || !file.Commit())
        return Failure("cannot write " + path + ": " + std::strerror(errno));
    return {Status::Done, path, {}};
}

UserGradients::Outcome UserGradients::Add(const CVantelData& data, const std::string& name, bool replace) const
{
    if (CleanName(name).empty())
        return Failure("the gradient has no name");
    const std::string path = PathFor(name);
    std::error_code error;
    // An error while checking counts as no file, so the write goes ahead.
    if (!replace && fs::exists(path, error))
        return {Status::Exists, path, {}};
    return Write(data, name, path);
}

UserGradients::Outcome UserGradients::Rename(const std::string& path, const CVantelData& data,
                                            const std::string& name) const
{
    if (!Holds(path))
        return Failure(path + " is not one of your own gradients");
    if (CleanName(name).empty())
        return Failure("the gradient has no name");
    const std::string target = PathFor(name);
    std::error_code error;
    // A new name that maps to the current file, such as a/b renamed to a_b, rewrites it in place
    // instead of reporting Exists against itself.
    const bool samePlace = fs::path(target) == fs::path(path);
    if (!samePlace && fs::exists(target, error))
        return {Status::Exists, target, {}};
    Outcome written = Write(data, name, target);
    // The old file is removed only after the new one is written; if that removal fails, both files
    // remain and Failed is returned.
    if (written.status == Status::Done && !samePlace && std::remove(path.c_str()) != 0)
        return Failure("cannot remove " + path + ": " + std::strerror(errno));
    return written;
}

UserGradients::Outcome UserGradients::Remove(const std::string& path) const
{
    if (!Holds(path))
        return Failure(path + " is not one of your own gradients");
    if (std::remove(path.c_str()) != 0)
        return Failure("cannot remove " + path + ": " + std::strerror(errno));
    return {Status::Done, path, {}};
}

}  // namespace lumora
