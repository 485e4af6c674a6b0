/*
 * Runs lumora-render's gradient library options against a scratch HOME. SetUp saves HOME and the
 * two XDG folder variables, points HOME at the scratch folder and unsets the XDG ones. It then
 * writes a good user gradient, a broken one, a GIMP gradient and a 40 x 20 project where the runs
 * look for them. TearDown restores the saved variables, so later tests see the environment as it
 * was. The tests cover the listing's groups and order, and --gradient-name replacing a project's
 * points alone and in a batch. They also cover the error lines for an unknown name and for misuse
 * of --list-gradients.
 */
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/CliHarness.h"

using namespace cli;

namespace {

// lumora-render with HOME and the XDG folders in a scratch folder, which
// holds a user gradient, a broken one and a GIMP gradient.
class LibraryCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved as optional strings so TearDown can tell a variable that was unset from one set to
        // an empty value.
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("HOME", m_dir.Path("home").c_str(), 1);
        // With both XDG variables unset, their default folders under HOME apply, .local/share and
        // .config, which is where the files below go.
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        Write("home/.local/share/lumora/gradients/mine.ggr",
              "GIMP Gradient\nName: My Sky\n1\n0 0.5 1 1 0 0 1 0 0 1 1 0 0\n");
        Write("home/.local/share/lumora/gradients/bad.ggr", "GIMP Gradient\nName: Bad\n");
        Write("home/.config/GIMP/2.10/gradients/g.ggr", "GIMP Gradient\nName: Gimp One\n1\n0 0.5 1 0 0 0 1 1 1 1 1 0 0\n");
        // Type 1, which the --css cases print as 'to right', with the opaque points that
        // --gradient-name replaces.
        WriteAll(m_dir.Path("p.vantelproj"), Project(40, 20, 1, kOpaque));
    }
    void TearDown() override
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    // Creates the nested folders first, since the library paths lie several levels below HOME.
    void Write(const std::string& relative, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(m_dir.Path(relative)).parent_path());
        WriteAll(m_dir.Path(relative), text);
    }

    ScratchDir m_dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

}  // namespace

TEST_F(LibraryCli, ListsEveryGroupAndNamesBrokenFilesOnStandardError)
{
    const Outcome o = RunRender(m_dir, {"--list-gradients"});
    EXPECT_EQ(o.status, 0);
    for (const char* line : {"Lumora\tSunset\n", "Lumora\tGold\n", "Mine\tMy Sky\n", "GIMP\tGimp One\n"})
        EXPECT_NE(o.out.find(line), std::string::npos) << line;
    // Groups come built-in first, then the user's, then GIMP's; find gives the position of each
    // group's first line.
    EXPECT_LT(o.out.find("Lumora\t"), o.out.find("Mine\t"));
    EXPECT_LT(o.out.find("Mine\t"), o.out.find("GIMP\t"));
    EXPECT_EQ(o.out.find("Bad"), std::string::npos);
    // The broken file is reported by its full path on one line, and the listing still exits 0.
    EXPECT_EQ(o.err, "lumora-render: cannot read '" + m_dir.Path("home/.local/share/lumora/gradients/bad.ggr") +
                         "': line 3: the file ends before the number of segments\n");
}

TEST_F(LibraryCli, GradientNameGivesTheInputItsPoints)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string out = {};
        std::string err = {};
    };
    // 'Bad' exists as a file but could not be read, so it is not in the library and the lookup
    // fails with exit 1.
    const Case cases[] = {
        {.name = "a built-in one, letter case ignored, the project's direction kept",
         .args = {"--gradient-name", "SUNSET", "--css", "p.vantelproj"},
         .status = 0,
         .out = "linear-gradient(to right, #2b1055 0%, #7c1f6b 25%, #d53a5a 50%, #fa7f45 75%, #ffd36b 100%)\n"},
        {.name = "the user's own",
         .args = {"--gradient-name=my sky", "--css", "p.vantelproj"},
         .status = 0,
         .out = "linear-gradient(to right, #ff0000 0%, #0000ff 100%)\n"},
        {.name = "none of that name",
         .args = {"--gradient-name", "Bad", "--css", "p.vantelproj"},
         .status = 1,
         .err = "lumora-render: no gradient named 'Bad' in the library; see 'lumora-render --list-gradients'\n"},
        {.name = "the list takes no files",
         .args = {"--list-gradients", "p.vantelproj"},
         .status = 2,
         .err = "lumora-render: --list-gradients takes no files and no other call; see 'lumora-render --help'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = RunRender(m_dir, c.args);
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(o.out, c.out);
        EXPECT_EQ(o.err, c.err);
    }
}

TEST_F(LibraryCli, GradientNameAppliesToEveryImageOfABatch)
{
    // Type 0 with transparent points, which alone would be refused for BMP; success shows the
    // named gradient's points replace q's as well as p's.
    WriteAll(m_dir.Path("q.vantelproj"), Project(8, 8, 0, kTransparent));
    const Outcome o = RunRender(m_dir, {"--gradient-name", "Gimp One", "--out-dir", "out", "--format", "bmp",
                                        "p.vantelproj", "q.vantelproj"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(Describe(ReadAll(m_dir.Path("out/p.bmp"))), "bmp 40x20");
    EXPECT_EQ(Describe(ReadAll(m_dir.Path("out/q.bmp"))), "bmp 8x8") << "the transparent points are replaced";
}
