#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "model/ScratchDir.h"

namespace {

const std::string kBinary = std::string(LUMORA_BIN_DIR) + "/lumora-render";

struct Outcome {
    int status = -1;
    std::string out, err;
};

std::string ShellQuote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q.append("'\\''");
        else
            q.push_back(c);
    }
    q.push_back('\'');
    return q;
}

Outcome RunRender(const ScratchDir& dir, const std::vector<std::string>& args)
{
    const std::string outFile = dir.Root().string() + ".out";
    const std::string errFile = dir.Root().string() + ".err";
    // A run that hangs fails instead of stopping the suite.
    std::string command = "cd " + ShellQuote(dir.Root().string()) + " && timeout 60 " + ShellQuote(kBinary);
    for (const std::string& a : args) {
        command.push_back(' ');
        command.append(ShellQuote(a));
    }
    command.append(" >" + ShellQuote(outFile) + " 2>" + ShellQuote(errFile));
    Outcome o;
    const int raw = std::system(command.c_str());
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    o.out = ReadAll(outFile);
    o.err = ReadAll(errFile);
    std::remove(outFile.c_str());
    std::remove(errFile.c_str());
    return o;
}

// A project file: header, then the points as (position, colour).
std::string Project(int32_t width, int32_t height, int32_t type, const std::vector<std::pair<float, uint32_t>>& points,
                    int32_t count = -2)
{
    std::string s(1, '\0');
    auto put = [&s](const void* p) { s.append(static_cast<const char*>(p), 4); };
    put(&width);
    put(&height);
    put(&type);
    const float unset = -FLT_MAX;
    for (int i = 0; i < 10; ++i)
        put(&unset);
    const int32_t n = count == -2 ? int32_t(points.size()) : count;
    put(&n);
    for (const auto& [position, color] : points) {
        s += '\0';
        put(&position);
        put(&color);
        const uint32_t flags = 0;
        put(&flags);
    }
    return s;
}

const std::vector<std::pair<float, uint32_t>> kOpaque = {{0.0f, 0xFFFFFFFF}, {100.0f, 0xFF4EC0BB}};
const std::vector<std::pair<float, uint32_t>> kTransparent = {{0.0f, 0x00FF0000}, {100.0f, 0xFF0000FF}};

// Kind and size of an image file from its header; "" when unknown.
std::string Describe(const std::string& bytes)
{
    auto be32 = [&bytes](size_t at) {
        return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
               uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
    };
    auto le32 = [&bytes](size_t at) {
        uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    if (bytes.size() > 26 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0)
        return std::string(bytes[25] == 6 ? "png-rgba " : "png-rgb ") + std::to_string(be32(16)) + "x" +
               std::to_string(be32(20));
    if (bytes.size() > 54 && bytes.compare(0, 2, "BM") == 0)
        return "bmp " + std::to_string(le32(18)) + "x" + std::to_string(le32(22));
    if (bytes.size() > 4 && bytes.compare(0, 2, "\xFF\xD8") == 0 && bytes.compare(bytes.size() - 2, 2, "\xFF\xD9") == 0)
        return "jpeg";
    return "";
}

struct Case {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;  // name, content, made before the run
    std::vector<std::string> args;
    int status;
    std::string err;     // the whole of stderr
    std::string output = {};    // file that must hold an image afterwards, if any
    std::string image = {};     // its Describe()
    std::string readOnly = {};  // file made write-protected before the run
};

}  // namespace

TEST(RenderCli, TableOfGoodAndBadInputs)
{
    const std::string starting = Project(400, 400, 0, kOpaque);
    const Case cases[] = {
        {"opaque project to PNG", {{"a.vantelproj", starting}}, {"a.vantelproj", "out.png"}, 0, "", "out.png",
         "png-rgb 400x400"},
        {"zero-byte project renders the starting gradient", {{"e.vantelproj", ""}}, {"e.vantelproj", "e.bmp"}, 0,
         "", "e.bmp", "bmp 400x400"},
        {"letter case of both extensions is ignored", {{"A.VantelProj", Project(33, 17, 1, kOpaque)}},
         {"A.VantelProj", "OUT.JPG"}, 0, "", "OUT.JPG", "jpeg"},
        {".jpeg output", {{"a.vantelproj", starting}}, {"a.vantelproj", "x.jpeg"}, 0, "", "x.jpeg", "jpeg"},
        {"transparent project keeps alpha in PNG", {{"t.vantelproj", Project(64, 32, 3, kTransparent)}},
         {"t.vantelproj", "t.PNG"}, 0, "", "t.PNG", "png-rgba 64x32"},
        {"existing output is replaced", {{"a.vantelproj", starting}, {"old.png", "old"}},
         {"a.vantelproj", "old.png"}, 0, "", "old.png", "png-rgb 400x400"},
        {"no points renders white", {{"n.vantelproj", Project(5, 6, 2, {})}}, {"n.vantelproj", "n.bmp"}, 0, "",
         "n.bmp", "bmp 5x6"},
        {"-- ends the options", {{"-a.vantelproj", starting}}, {"--", "-a.vantelproj", "-o.png"}, 0, "", "-o.png",
         "png-rgb 400x400"},

        {"missing project", {}, {"missing.vantelproj", "out.png"}, 1,
         "lumora-render: cannot open 'missing.vantelproj': No such file or directory\n"},
        {"project is a folder", {{"d.vantelproj/keep", "k"}}, {"d.vantelproj", "out.png"}, 1,
         "lumora-render: cannot open 'd.vantelproj': Is a directory\n"},
        {"input not named .vantelproj", {{"a.png", starting}}, {"a.png", "out.png"}, 1,
         "lumora-render: 'a.png' is not a project file: its name must end in .vantelproj\n"},
        {"input named .vantelproj.bak", {{"a.vantelproj.bak", starting}}, {"a.vantelproj.bak", "out.png"}, 1,
         "lumora-render: 'a.vantelproj.bak' is not a project file: its name must end in .vantelproj\n"},
        {"unknown output extension", {{"a.vantelproj", starting}}, {"a.vantelproj", "out.gif"}, 1,
         "lumora-render: cannot write 'out.gif': unknown image format '.gif'; use .png, .jpg, .jpeg or .bmp\n"},
        {"output without extension", {{"a.vantelproj", starting}}, {"a.vantelproj", "out.d/png"}, 1,
         "lumora-render: cannot write 'out.d/png': unknown image format (no extension); use .png, .jpg, .jpeg or "
         ".bmp\n"},
        {"truncated project", {{"c.vantelproj", starting.substr(0, 70)}}, {"c.vantelproj", "out.png"}, 1,
         "lumora-render: 'c.vantelproj' is not a valid project file (truncated or corrupt)\n"},
        {"header only", {{"c.vantelproj", starting.substr(0, 30)}}, {"c.vantelproj", "out.png"}, 1,
         "lumora-render: 'c.vantelproj' is not a valid project file (truncated or corrupt)\n"},
        {"point count beyond the file", {{"c.vantelproj", Project(400, 400, 0, kOpaque, 0x7FFFFFFF)}},
         {"c.vantelproj", "out.png"}, 1,
         "lumora-render: 'c.vantelproj' is not a valid project file (truncated or corrupt)\n"},
        {"transparency to JPEG", {{"t.vantelproj", Project(64, 32, 0, kTransparent)}}, {"t.vantelproj", "t.jpg"},
         1, "lumora-render: the gradient has transparency, which only PNG keeps; name the output .png\n"},
        {"transparency to BMP", {{"t.vantelproj", Project(64, 32, 0, kTransparent)}}, {"t.vantelproj", "t.bmp"},
         1, "lumora-render: the gradient has transparency, which only PNG keeps; name the output .png\n"},
        {"width 0", {{"z.vantelproj", Project(0, 400, 0, kOpaque)}}, {"z.vantelproj", "z.png"}, 1,
         "lumora-render: cannot render an image of 0 x 400 pixels: the size is empty or too large\n"},
        {"negative height", {{"z.vantelproj", Project(10, -4, 0, kOpaque)}}, {"z.vantelproj", "z.png"}, 1,
         "lumora-render: cannot render an image of 10 x -4 pixels: the size is empty or too large\n"},
        {"over the size limit", {{"z.vantelproj", Project(40000, 2, 1, kOpaque)}}, {"z.vantelproj", "z.png"}, 1,
         "lumora-render: cannot render an image of 40000 x 2 pixels: the size is empty or too large\n"},
        {"output folder missing", {{"a.vantelproj", starting}}, {"a.vantelproj", "no/such/out.png"}, 1,
         "lumora-render: cannot write 'no/such/out.png': No such file or directory\n"},
        {"output is a folder", {{"a.vantelproj", starting}, {"dir.png/keep", "k"}}, {"a.vantelproj", "dir.png"}, 1,
         "lumora-render: cannot write 'dir.png': Is a directory\n"},
        {"output is write-protected", {{"a.vantelproj", starting}, {"ro.png", "old"}}, {"a.vantelproj", "ro.png"}, 1,
         "lumora-render: cannot write 'ro.png': the file is write-protected\n", "", "", "ro.png"},
        {"terminal controls in a name are escaped", {}, {"a\x1b]0;owned\x07\n\t\\.vantelproj", "out.png"}, 1,
         "lumora-render: cannot open 'a\\x1B]0;owned\\x07\\n\\t\\\\.vantelproj': No such file or directory\n"},
        {"C1 controls and bytes that are no UTF-8 are escaped, other text kept", {{"a.vantelproj", starting}},
         {"a.vantelproj", "\xC2\x9B" "2J\xFF\xE6\x97\xA5\xC3\xA9.gif"}, 1,
         "lumora-render: cannot write '\\xC2\\x9B2J\\xFF\xE6\x97\xA5\xC3\xA9.gif': unknown image format '.gif'; "
         "use .png, .jpg, .jpeg or .bmp\n"},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        for (const auto& [name, content] : c.files) {
            std::filesystem::create_directories(std::filesystem::path(dir.Path(name)).parent_path());
            WriteAll(dir.Path(name), content);
        }
        if (!c.readOnly.empty()) {
            ASSERT_EQ(chmod(dir.Path(c.readOnly).c_str(), 0444), 0);
        }
        const std::set<std::string> before = dir.Entries();
        std::map<std::string, std::string> contents;
        for (const std::string& name : before)
            if (std::filesystem::is_regular_file(dir.Path(name)))
                contents[name] = ReadAll(dir.Path(name));

        const Outcome o = RunRender(dir, c.args);
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(o.err, c.err);
        EXPECT_EQ(o.out, "");
        std::set<std::string> expected = before;
        if (!c.output.empty()) {
            expected.insert(c.output);
            EXPECT_EQ(Describe(ReadAll(dir.Path(c.output))), c.image);
        } else {
            for (const auto& [name, content] : contents)
                EXPECT_EQ(ReadAll(dir.Path(name)), content) << name << " is untouched";
        }
        EXPECT_EQ(dir.Entries(), expected) << "no partial output or temporary file";
    }
}

TEST(RenderCli, ProjectThatIsNoRegularFileIsRefusedWithoutWaiting)
{
    ScratchDir dir;
    ASSERT_EQ(mkfifo(dir.Path("f.vantelproj").c_str(), 0600), 0);
    const Outcome o = RunRender(dir, {"f.vantelproj", "out.png"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "lumora-render: cannot open 'f.vantelproj': not a regular file\n");
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"f.vantelproj"});
}

// True once the process has a file of folder open for writing, at most
// after a few seconds.
bool WaitForWrite(pid_t pid, const std::filesystem::path& folder)
{
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(fds, ec)) {
            const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), ec);
            if (!ec && target.parent_path() == folder)
                return true;
        }
        usleep(10000);
    }
    return false;
}

TEST(RenderCli, KilledWhileWritingLeavesTheFolderAsItWas)
{
    // Large enough that encoding takes a while.
    const std::string project = Project(8192, 8192, 3, kTransparent);
    struct Case {
        const char* name;
        int signal;             // sent once the output is being written; 0: none
        rlim_t fileSizeLimit;   // RLIM_INFINITY: none
    };
    for (const Case& c : {Case{.name = "SIGINT", .signal = SIGINT, .fileSizeLimit = RLIM_INFINITY},
                          Case{.name = "SIGTERM", .signal = SIGTERM, .fileSizeLimit = RLIM_INFINITY},
                          Case{.name = "SIGKILL", .signal = SIGKILL, .fileSizeLimit = RLIM_INFINITY},
                          Case{.name = "SIGXFSZ", .signal = 0, .fileSizeLimit = 4096}}) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        WriteAll(dir.Path("p.vantelproj"), project);
        WriteAll(dir.Path("out.png"), "old image");
        const std::set<std::string> before = dir.Entries();
        const std::string output = dir.Path("out.png");
        const pid_t pid = fork();
        if (pid == 0) {
            const struct rlimit limit{c.fileSizeLimit, c.fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
            execl(kBinary.c_str(), kBinary.c_str(), dir.Path("p.vantelproj").c_str(), output.c_str(), nullptr);
            _exit(127);
        }
        ASSERT_GT(pid, 0);
        if (c.signal != 0) {
            EXPECT_TRUE(WaitForWrite(pid, dir.Root())) << "the output was never opened";
            kill(pid, c.signal);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status)) << "killed, not finished";
        EXPECT_EQ(dir.Entries(), before);
        EXPECT_EQ(ReadAll(output), "old image");
    }
}

TEST(RenderCli, ArgumentErrorsPrintUsageAndExitTwo)
{
    const std::vector<std::vector<std::string>> cases = {
        {}, {"a.vantelproj"}, {"a.vantelproj", "b.png", "c.png"}, {"-x", "a.vantelproj", "b.png"}};
    ScratchDir dir;
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const Outcome o = RunRender(dir, args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err.rfind("lumora-render: ", 0), 0u) << o.err;
        EXPECT_NE(o.err.find("\nUsage: lumora-render PROJECT.vantelproj OUTPUT\n"), std::string::npos) << o.err;
        EXPECT_TRUE(dir.Entries().empty());
    }
}

TEST(RenderCli, HelpGoesToStandardOutput)
{
    ScratchDir dir;
    for (const char* flag : {"-h", "--help"}) {
        const Outcome o = RunRender(dir, {flag});
        EXPECT_EQ(o.status, 0) << flag;
        EXPECT_EQ(o.err, "") << flag;
        EXPECT_EQ(o.out.rfind("Usage: lumora-render PROJECT.vantelproj OUTPUT\n", 0), 0u) << o.out;
        EXPECT_NE(o.out.find(".png, .jpg, .jpeg or .bmp"), std::string::npos);
    }
}

TEST(RenderCli, RenderMatchesTheStartingGradientForAnEmptyProject)
{
    ScratchDir dir;
    WriteAll(dir.Path("e.vantelproj"), "");
    WriteAll(dir.Path("s.vantelproj"), Project(400, 400, 0, kOpaque));
    ASSERT_EQ(RunRender(dir, {"e.vantelproj", "e.bmp"}).status, 0);
    ASSERT_EQ(RunRender(dir, {"s.vantelproj", "s.bmp"}).status, 0);
    const std::string e = ReadAll(dir.Path("e.bmp"));
    EXPECT_EQ(e.size(), 54u + 400u * 400u * 3u);
    EXPECT_EQ(e, ReadAll(dir.Path("s.bmp")));
}
