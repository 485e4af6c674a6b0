#pragma once

// Gradient library (src/gradlib/, lumora_gradlib): no Qt.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "LibraryEntry.h"
#include "LibraryFolders.h"

namespace lumora {

// The gradients of the library's folders as read at one moment. Loading
// reads every file; a broken one is kept with its problem and never stops
// the rest.
class GradientLibrary {
public:
    // Larger files are refused unread.
    static constexpr int64_t kMaxFileBytes = 8 << 20;

    GradientLibrary() = default;

    // Every .ggr file of the folders (missing folders give none), by group
    // in the order given, then by name, letter case ignored.
    static GradientLibrary Load(const std::vector<LibraryFolder>& folders);
    // One file: its gradient and name, or its problem.
    static LibraryEntry ReadEntry(LibraryGroup group, const std::string& path);

    const std::vector<LibraryEntry>& Entries() const { return m_entries; }
    // The first readable entry named name, letter case ignored; nullptr for none.
    const LibraryEntry* Find(std::string_view name) const;
    // True when the entry's name holds every word of query, letter case
    // ignored; an empty query matches everything.
    static bool Matches(const LibraryEntry& entry, std::string_view query);

private:
    static void LoadFolder(const LibraryFolder& folder, std::vector<LibraryEntry>& entries);

    std::vector<LibraryEntry> m_entries;
};

}  // namespace lumora
