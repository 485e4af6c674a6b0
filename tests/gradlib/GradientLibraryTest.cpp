/*
 * Tests the loading of GIMP gradient files into a library of named entries. It covers how
 * unreadable, oversized, truncated or non-gradient files become broken entries with a reason, the
 * listing order, group order, whole-name lookup and word search. Each test writes files into a
 * scratch XdgHome and loads them through GradientLibrary::Load with a list of group and folder
 * pairs. List flattens the entries so that whole listings can be compared.
 */
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "XdgHome.h"
#include "gradlib/GradientLibrary.h"
#include "model/Interpolation.h"
#include "render/Bitmap.h"

using namespace lumora;

namespace {

// An entry cut down to what the tests compare, with defaulted equality so that a whole listing
// compares in one EXPECT_EQ.
struct Listed {
    LibraryGroup group;
    std::string name;
    std::string problem;  // empty for a readable entry
    bool operator==(const Listed&) const = default;
};

std::vector<Listed> List(const GradientLibrary& library)
{
    std::vector<Listed> listed;
    for (const LibraryEntry& entry : library.Entries()) {
        // Broken must agree with a non-empty problem on every entry, so the tests can judge an
        // entry by its problem text alone.
        EXPECT_EQ(entry.Broken(), !entry.problem.empty()) << entry.path;
        listed.push_back({entry.group, entry.name, entry.problem});
    }
    return listed;
}

// A library of one folder of the given files (name, text).
GradientLibrary LoadFolder(const XdgHome& home, const std::vector<std::pair<std::string, std::string>>& files)
{
    for (const auto& [name, text] : files)
        home.Write("grads/" + name, text);
    return GradientLibrary::Load({{LibraryGroup::Mine, home.Path("grads")}});
}

}  // namespace

TEST(GradientLibrary, BrokenAndHugeFilesAreListedWithTheirReasonAndNeverStopTheRest)
{
    XdgHome home;
    // Neither this folder, though named .ggr, nor notes.txt appears in the expected listing, so
    // the scan passes over directories and other extensions without making an entry.
    home.MakeFolder("grads/folder.ggr");
    home.Write("grads/notes.txt", "not a gradient");
    const std::string huge = home.Write("grads/huge.ggr", RedToBlue("Huge"));
    // The file starts as a valid gradient and is padded one byte past kMaxFileBytes, so its listed
    // reason is its size and not its content.
    std::filesystem::resize_file(huge, GradientLibrary::kMaxFileBytes + 1);
    const bool root = geteuid() == 0;  // reads every file whatever its mode
    // Root would open the file despite its empty mode and list it as readable. The locked file is
    // therefore made only when the read can fail.
    if (!root) {
        home.Write("grads/locked.ggr", RedToBlue("Locked"));
        std::filesystem::permissions(home.Path("grads/locked.ggr"), std::filesystem::perms::none);
    }
    // In the order listed: by name, letter case ignored; a broken file and
    // one without a Name line go by their file name.
    const std::vector<Listed> expected = {
        {LibraryGroup::Mine, "alpha", ""},
        {LibraryGroup::Mine, "Beta", ""},
        {LibraryGroup::Mine, "huge", "the file is larger than 8 MiB"},
        {LibraryGroup::Mine, "truncated", "line 5: the file ends after 1 of 2 segments"},
        {LibraryGroup::Mine, "unnamed", ""},
        {LibraryGroup::Mine, "words", "line 1: not a GIMP gradient: the first line is not \"GIMP Gradient\""},
    };
    const GradientLibrary library = LoadFolder(
        home, {{"b.ggr", RedToBlue("Beta")},
               {"a.GGR", RedToBlue("alpha")},
               {"words.ggr", "hello\n"},
               {"truncated.ggr", "GIMP Gradient\nName: Cut\n2\n0 0.5 1 1 0 0 1 0 0 1 1 0 0\n"},
               {"unnamed.ggr", "GIMP Gradient\n1\n0 0.5 1 1 0 0 1 0 0 1 1 0 0\n"}});
    std::vector<Listed> listed = List(library);
    if (!root) {
        ASSERT_EQ(listed.size(), 7u);
        EXPECT_EQ(listed[2], (Listed{LibraryGroup::Mine, "locked", "Permission denied"}));
        listed.erase(listed.begin() + 2);
    }
    EXPECT_EQ(listed, expected);
}

TEST(GradientLibrary, ReadsPointsAndKeepsGroupsInTheOrderOfTheirFolders)
{
    XdgHome home;
    home.Write("gimp/x.ggr", RedToBlue("Zeta"));
    home.Write("mine/y.ggr", RedToBlue("Zeta"));
    // The missing folder yields no entry at all. Gimp's x.ggr comes after Mine's y.ggr, so groups
    // follow the order of this list, not the file names.
    const GradientLibrary library = GradientLibrary::Load({{LibraryGroup::Lumora, home.Path("missing")},
                                                           {LibraryGroup::Mine, home.Path("mine")},
                                                           {LibraryGroup::Gimp, home.Path("gimp")}});
    ASSERT_EQ(library.Entries().size(), 2u);
    EXPECT_EQ(library.Entries()[0].group, LibraryGroup::Mine);
    EXPECT_EQ(library.Entries()[1].group, LibraryGroup::Gimp);
    const CVantelData& gradient = *library.Entries()[0].gradient;
    ASSERT_GE(gradient.m_points.size(), 2u);
    // SortedOrder gives point indices by position, so these checks hold however the reader stores
    // the points. The GIMP segment ends 0 and 1 become positions 0 and 100, and its red and blue,
    // each with alpha 1, become 0xFFFF0000 and 0xFF0000FF.
    const std::vector<size_t> order = gradient.SortedOrder();
    EXPECT_EQ(gradient.m_points[order.front()].position, 0.0f);
    EXPECT_EQ(gradient.m_points[order.front()].color, 0xFFFF0000u);
    EXPECT_EQ(gradient.m_points[order.back()].position, 100.0f);
    EXPECT_EQ(gradient.m_points[order.back()].color, 0xFF0000FFu);
    EXPECT_EQ(library.Find("zeta"), &library.Entries()[0]) << "the first group's wins";
}

TEST(GradientLibrary, FindSkipsBrokenEntriesAndWantsTheWholeName)
{
    XdgHome home;
    const GradientLibrary library =
        LoadFolder(home, {{"broken.ggr", "GIMP Gradient\nName: Sunset\nx\n"}, {"ok.ggr", RedToBlue("Sunset Strip")}});
    // The 'x' where the segment count belongs breaks the Sunset file, so Find passes it by.
    // 'sunset' is also only part of the name Sunset Strip.
    EXPECT_EQ(library.Find("sunset"), nullptr);
    ASSERT_NE(library.Find("SUNSET STRIP"), nullptr);
    EXPECT_EQ(library.Find("SUNSET STRIP")->name, "Sunset Strip");
}

TEST(GradientLibrary, SearchMatchesEveryWordOfTheQueryAnywhereInTheName)
{
    struct Case {
        const char* query;
        const char* name;
        bool matches;
    };
    // Query words are split on runs of spaces. Each word must occur somewhere in the name,
    // ignoring case and in any order. A blank query matches every name.
    const Case cases[] = {
        {.query = "", .name = "Sunset", .matches = true},
        {.query = "   ", .name = "Sunset", .matches = true},
        {.query = "sunset", .name = "Desert Sunset", .matches = true},
        {.query = "SUN", .name = "Desert Sunset", .matches = true},
        {.query = "sun desert", .name = "Desert Sunset", .matches = true},
        {.query = "sun  sky", .name = "Desert Sunset", .matches = false},
        {.query = "sunset", .name = "Sunrise", .matches = false},
        {.query = "空", .name = "青い空", .matches = true},
        {.query = "sunsets", .name = "Sunset", .matches = false},
    };
    for (const Case& c : cases) {
        LibraryEntry entry;
        entry.name = c.name;
        EXPECT_EQ(GradientLibrary::Matches(entry, c.query), c.matches) << c.query << " in " << c.name;
    }
}

TEST(GradientLibrary, BuiltInGradientsAllReadAndRenderInEveryMethod)
{
    const GradientLibrary library = GradientLibrary::Load({{LibraryGroup::Lumora, LibraryFolders::BuiltIn()}});
    EXPECT_GE(library.Entries().size(), 30u);
    std::set<std::string> names;
    for (const LibraryEntry& entry : library.Entries()) {
        SCOPED_TRACE(entry.name);
        ASSERT_FALSE(entry.Broken()) << entry.problem;
        EXPECT_TRUE(names.insert(entry.name).second) << "two built-in gradients share a name";
        // Each built-in gradient is rendered in every interpolation method on a small 64 by 8
        // copy, so a file that fails in only one colour space is still caught.
        for (int method = 0; method < kInterpolationCount; ++method) {
            CVantelData data = *entry.gradient;
            data.m_width = 64;
            data.m_height = 8;
            data.m_interpolation = Interpolation(method);
            EXPECT_NE(data.Render(), nullptr);
        }
    }
    EXPECT_NE(library.Find("sunset"), nullptr);
}
