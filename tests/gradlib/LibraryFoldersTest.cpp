/*
 * Tests LibraryFolders::All, which lists the folders the library loads. These are the built-in
 * folder it is given, the user's own folder, and the GIMP and Krita user gradient folders when
 * they exist. Each case builds folders in a fresh scratch home. Found strips the scratch path, so
 * the expected paths are fixed relative strings.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "XdgHome.h"
#include "gradlib/LibraryFolders.h"

using namespace lumora;

namespace {

// group and path relative to the scratch folder of each folder found.
std::vector<std::pair<LibraryGroup, std::string>> Found(const XdgHome& home)
{
    std::vector<std::pair<LibraryGroup, std::string>> found;
    const std::string root = home.Path("");
    for (const LibraryFolder& folder : LibraryFolders::All("/usr/share/lumora/gradients", home.Env()))
        found.emplace_back(folder.group, folder.path.starts_with(root) ? folder.path.substr(root.size()) : folder.path);
    return found;
}

}  // namespace

TEST(LibraryFolders, GroupsFollowTheFoldersThatExist)
{
    using G = LibraryGroup;
    struct Case {
        const char* name;
        std::vector<std::string> folders;
        std::vector<std::pair<LibraryGroup, std::string>> expected;
    };
    // Mine is listed even before its folder exists, while GIMP and Krita appear only when present.
    // Among GIMP versions the highest by number wins: 3.0 over 2.10 over 2.8. backup is not
    // chosen, and a version without a gradients folder is passed over.
    const Case cases[] = {
        {.name = "a fresh home: the built-in and the user's own, which is made on the first add",
         .folders = {},
         .expected = {{G::Lumora, "/usr/share/lumora/gradients"}, {G::Mine, "home/data/lumora/gradients"}}},
        {.name = "GIMP and Krita where they keep their user gradients",
         .folders = {"home/config/GIMP/2.10/gradients", "home/data/krita/gradients"},
         .expected = {{G::Lumora, "/usr/share/lumora/gradients"},
                      {G::Mine, "home/data/lumora/gradients"},
                      {G::Gimp, "home/config/GIMP/2.10/gradients"},
                      {G::Krita, "home/data/krita/gradients"}}},
        {.name = "the newest GIMP version by number, not by spelling",
         .folders = {"home/config/GIMP/2.8/gradients", "home/config/GIMP/2.10/gradients",
                     "home/config/GIMP/3.0/gradients", "home/config/GIMP/backup/gradients"},
         .expected = {{G::Lumora, "/usr/share/lumora/gradients"},
                      {G::Mine, "home/data/lumora/gradients"},
                      {G::Gimp, "home/config/GIMP/3.0/gradients"}}},
        {.name = "a GIMP version without a gradients folder counts for nothing",
         .folders = {"home/config/GIMP/2.10/gradients", "home/config/GIMP/3.0/brushes", "home/data/krita/brushes"},
         .expected = {{G::Lumora, "/usr/share/lumora/gradients"},
                      {G::Mine, "home/data/lumora/gradients"},
                      {G::Gimp, "home/config/GIMP/2.10/gradients"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh home for each case, so folders made for one case cannot leak into the next.
        XdgHome home;
        for (const std::string& folder : c.folders)
            home.MakeFolder(folder);
        EXPECT_EQ(Found(home), c.expected);
    }
}

TEST(LibraryFolders, UnsetOrRelativeXdgVariablesFallBackToTheHomeFolder)
{
    // An empty value counts as unset, and a relative one is not used. Either way the folders come
    // from HOME, under .local/share and .config.
    for (const char* value : {"", "relative/data"}) {
        SCOPED_TRACE(value);
        XdgHome home;
        home.Set("XDG_DATA_HOME", value);
        home.Set("XDG_CONFIG_HOME", value);
        home.MakeFolder("home/.config/GIMP/2.10/gradients");
        home.MakeFolder("home/.local/share/krita/gradients");
        const std::vector<std::pair<LibraryGroup, std::string>> expected = {
            {LibraryGroup::Lumora, "/usr/share/lumora/gradients"},
            {LibraryGroup::Mine, "home/.local/share/lumora/gradients"},
            {LibraryGroup::Gimp, "home/.config/GIMP/2.10/gradients"},
            {LibraryGroup::Krita, "home/.local/share/krita/gradients"}};
        EXPECT_EQ(Found(home), expected);
    }
}
