/*
 * Reads .ggr gradient files from a list of folders into one list of entries, each holding either a
 * parsed gradient or the reason it could not be read or parsed. Load walks the folders in order,
 * and LoadFolder sorts only the entries it just added, so folders keep their order. Find returns
 * the first entry that is not Broken() and whose name matches regardless of case. Matches tests a
 * search query word by word.
 */
#include "GradientLibrary.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "interchange/GgrReader.h"
#include "interchange/ImportError.h"
#include "platform/FileName.h"

namespace lumora {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kExtension = ".ggr";

// Only ASCII letters are folded, so other bytes, UTF-8 ones included, compare as they are.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool LessNoCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                         [](char x, char y) { return Lower(x) < Lower(y); });
}

bool ContainsNoCase(std::string_view text, std::string_view word)
{
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [](char x, char y) { return Lower(x) == Lower(y); }) != text.end();
}

// The whole file, or the reason it cannot be had.
std::string ReadText(const std::string& path, std::string& problem)
{
    std::error_code error;
    const uintmax_t size = fs::file_size(path, error);
    if (error) {
        problem = error.message();
        return {};
    }
    // Checked before reading, so an oversized file is never loaded into memory.
    if (size > uintmax_t(GradientLibrary::kMaxFileBytes)) {
        problem = "the file is larger than 8 MiB";
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Inserting an empty stream buffer sets failbit, so failure counts only when size > 0. An
    // empty file gives empty text and no problem.
    if (!(in && text << in.rdbuf()) && size > 0) {
        problem = std::strerror(errno);
        return {};
    }
    return std::move(text).str();
}

}  // namespace

LibraryEntry GradientLibrary::ReadEntry(LibraryGroup group, const std::string& path)
{
    // The name starts as the stem ("Sunset" for "dir/Sunset.ggr") and is replaced by a non-empty
    // name read from the file. The gradient stays null whenever problem is set.
    LibraryEntry entry{group, fs::path(path).stem().string(), path, nullptr, {}};
    const std::string text = ReadText(path, entry.problem);
    if (!entry.problem.empty())
        return entry;
    try {
        ImportedGradient imported = GgrReader::Read(text);
        if (!imported.name.empty())
            entry.name = imported.name;
        entry.gradient = std::make_shared<const CVantelData>(std::move(imported.data));
    } catch (const ImportError& error) {
        entry.problem = error.Located();
    }
    return entry;
}

void GradientLibrary::LoadFolder(const LibraryFolder& folder, std::vector<LibraryEntry>& entries)
{
    std::error_code error;
    const size_t first = entries.size();
    for (const fs::directory_entry& file : fs::directory_iterator(folder.path, error)) {
        const std::string path = file.path().string();
        std::error_code kindError;
        if (FileName::EndsWithNoCase(path, kExtension) && !file.is_directory(kindError))
            entries.push_back(ReadEntry(folder.group, path));
    }
    // The order is by name regardless of case, then by path, so it does not depend on directory
    // order: "blue" sorts before "Red", and "Red" in a/ before "red" in b/.
    std::sort(entries.begin() + ptrdiff_t(first), entries.end(), [](const LibraryEntry& a, const LibraryEntry& b) {
        return LessNoCase(a.name, b.name) || (!LessNoCase(b.name, a.name) && a.path < b.path);
    });
}

GradientLibrary GradientLibrary::Load(const std::vector<LibraryFolder>& folders)
{
    GradientLibrary library;
    for (const LibraryFolder& folder : folders)
        LoadFolder(folder, library.m_entries);
    return library;
}

const LibraryEntry* GradientLibrary::Find(std::string_view name) const
{
    for (const LibraryEntry& entry : m_entries)
        if (!entry.Broken() && FileName::EqualsNoCase(entry.name, name))
            return &entry;
    return nullptr;
}

bool GradientLibrary::Matches(const LibraryEntry& entry, std::string_view query)
{
    constexpr std::string_view kSpaces = " \t";
    // Every word separated by spaces or tabs must occur in the name, regardless of case. For
    // example, " sun  set" matches "Sunset Glow", and an empty or blank query matches every entry.
    size_t start = query.find_first_not_of(kSpaces);
    while (start != std::string_view::npos) {
        const size_t end = std::min(query.find_first_of(kSpaces, start), query.size());
        if (!ContainsNoCase(entry.name, query.substr(start, end - start)))
            return false;
        start = query.find_first_not_of(kSpaces, end);
    }
    return true;
}

}  // namespace lumora
