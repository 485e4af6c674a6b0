/*
 * Tests UserGradients, which adds, renames and removes GIMP gradient files in the user's folder.
 * It reports each result as an Outcome of status, path and problem text. What it writes is read
 * back through GradientLibrary::ReadEntry, so a saved gradient must load with the same points,
 * colours and curves.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "XdgHome.h"
#include "gradlib/GradientLibrary.h"
#include "gradlib/UserGradients.h"
#include "model/StartingGradient.h"

using namespace lumora;

namespace {

using Status = UserGradients::Status;

CVantelData ThreePoints()
{
    CVantelData data;
    // A translucent inner point and a Smooth first segment, so a round trip must keep alpha, an
    // inner position and a curve.
    data.m_points = {{0.0f, 0xFF102030, 0}, {40.0f, 0x80FFFFFF, 0}, {100.0f, 0xFF000000, 0}};
    data.SetSegment(0, SegmentShape{0.3f, SegmentCurve::Smooth});
    return data;
}

// The user's folder of home, as the library finds it.
std::string UserFolder(const XdgHome& home) { return LibraryFolders::User(home.Env()); }

LibraryEntry ReadBack(const std::string& path) { return GradientLibrary::ReadEntry(LibraryGroup::Mine, path); }

}  // namespace

TEST(UserGradients, AddWritesAGimpGradientThatReadsBackTheSame)
{
    XdgHome home;
    const UserGradients mine(UserFolder(home));
    // The spaces around the name are trimmed from both the file name and the stored Name.
    const UserGradients::Outcome added = mine.Add(ThreePoints(), "  My Sky  ", false);
    ASSERT_EQ(added.status, Status::Done) << added.problem;
    EXPECT_EQ(added.path, home.Path("home/data/lumora/gradients/My Sky.ggr"));
    EXPECT_TRUE(ReadAll(added.path).starts_with("GIMP Gradient\n"));
    const LibraryEntry entry = ReadBack(added.path);
    ASSERT_FALSE(entry.Broken()) << entry.problem;
    EXPECT_EQ(entry.name, "My Sky");
    const CVantelData& read = *entry.gradient;
    ASSERT_EQ(read.m_points.size(), 3u);
    EXPECT_EQ(read.m_points[1].position, 40.0f);
    EXPECT_EQ(read.m_points[1].color, 0x80FFFFFFu);
    EXPECT_EQ(read.Segment(0).curve, SegmentCurve::Smooth);
}

TEST(UserGradients, AddNeverReplacesSilently)
{
    XdgHome home;
    const UserGradients mine(UserFolder(home));
    ASSERT_EQ(mine.Add(ThreePoints(), "Sky", false).status, Status::Done);
    CVantelData other;
    other.m_points = StartingGradient::Points();
    const std::string before = ReadAll(mine.PathFor("Sky"));

    // Without leave to overwrite, a second Sky reports Exists and the file's bytes stay as they
    // were. With leave, the file is replaced, as the two starting points read back show.
    const UserGradients::Outcome refused = mine.Add(other, "Sky", false);
    EXPECT_EQ(refused.status, Status::Exists);
    EXPECT_EQ(ReadAll(mine.PathFor("Sky")), before);

    ASSERT_EQ(mine.Add(other, "Sky", true).status, Status::Done);
    EXPECT_EQ(ReadBack(mine.PathFor("Sky")).gradient->m_points.size(), 2u);
}

TEST(UserGradients, NamesBecomeSafeFileNames)
{
    // No folder is made here; these cases check only the path text.
    const UserGradients mine("/data/g");
    struct Case {
        std::string name;
        std::string file;
    };
    // Slashes become underscores, and so does a leading dot, so '../up' becomes '_._up' and
    // neither hides nor climbs. The tab becomes a space and the trailing newline leaves nothing.
    // 199 bytes plus a three-byte character are cut before that character, not inside it.
    const Case cases[] = {
        {.name = "Sunset", .file = "/data/g/Sunset.ggr"},
        {.name = "a/b", .file = "/data/g/a_b.ggr"},
        {.name = "../up", .file = "/data/g/_._up.ggr"},
        {.name = ".hidden", .file = "/data/g/_hidden.ggr"},
        {.name = "tab\there\n", .file = "/data/g/tab here.ggr"},
        {.name = std::string(199, 'x') + "空", .file = "/data/g/" + std::string(199, 'x') + ".ggr"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mine.PathFor(c.name), c.file) << c.name;
}

TEST(UserGradients, RenameMovesTheFileAndKeepsOthersWhole)
{
    XdgHome home;
    const UserGradients mine(UserFolder(home));
    const std::string sky = mine.Add(ThreePoints(), "Sky", false).path;
    const std::string sea = mine.Add(ThreePoints(), "Sea", false).path;
    const CVantelData data = *ReadBack(sky).gradient;

    // A rename onto the existing Sea is refused with Exists, and both files stay.
    EXPECT_EQ(mine.Rename(sky, data, "Sea").status, Status::Exists);
    EXPECT_TRUE(std::filesystem::exists(sky));
    EXPECT_EQ(ReadBack(sea).name, "Sea");

    const UserGradients::Outcome renamed = mine.Rename(sky, data, "Evening Sky");
    ASSERT_EQ(renamed.status, Status::Done) << renamed.problem;
    EXPECT_FALSE(std::filesystem::exists(sky));
    EXPECT_EQ(ReadBack(renamed.path).name, "Evening Sky");

    const UserGradients::Outcome recased = mine.Rename(renamed.path, data, "Evening Sky");
    EXPECT_EQ(recased.status, Status::Done) << "the same name again is no clash with itself";
    EXPECT_TRUE(std::filesystem::exists(renamed.path));
}

TEST(UserGradients, OnlyFilesOfTheUsersFolderAreChanged)
{
    XdgHome home;
    const UserGradients mine(UserFolder(home));
    const std::string gimp = home.Write("home/config/GIMP/2.10/gradients/g.ggr", RedToBlue("G"));
    const std::string added = mine.Add(ThreePoints(), "Mine", false).path;

    // A file outside the user's folder is refused with Failed for both removal and rename, even
    // though it exists.
    EXPECT_EQ(mine.Remove(gimp).status, Status::Failed);
    EXPECT_EQ(mine.Rename(gimp, ThreePoints(), "Other").status, Status::Failed);
    EXPECT_TRUE(std::filesystem::exists(gimp));

    EXPECT_EQ(mine.Remove(added).status, Status::Done);
    EXPECT_FALSE(std::filesystem::exists(added));
    // A second removal fails and passes on the system's error text.
    const UserGradients::Outcome again = mine.Remove(added);
    EXPECT_EQ(again.status, Status::Failed);
    EXPECT_NE(again.problem.find("No such file"), std::string::npos) << again.problem;
}

TEST(UserGradients, FailuresSayWhy)
{
    XdgHome home;
    home.Write("blocker", "a file where the folder should be");
    // A plain file sits where the folder's parent should be, so the folder cannot be made.
    const UserGradients blocked(home.Path("blocker/gradients"));
    const UserGradients::Outcome noFolder = blocked.Add(ThreePoints(), "Sky", false);
    EXPECT_EQ(noFolder.status, Status::Failed);
    EXPECT_NE(noFolder.problem.find("cannot make the folder"), std::string::npos) << noFolder.problem;

    const UserGradients mine(UserFolder(home));
    // Names that are empty or only whitespace all fail with the same message.
    for (const char* blank : {"", "   ", "\t\n"}) {
        const UserGradients::Outcome unnamed = mine.Add(ThreePoints(), blank, false);
        EXPECT_EQ(unnamed.status, Status::Failed);
        EXPECT_EQ(unnamed.problem, "the gradient has no name");
    }
}
