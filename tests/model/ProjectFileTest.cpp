/*
 * Tests for saving and loading CVantelData through ProjectFile, checked byte for byte against
 * files built by hand. Bytes writes little-endian values, and HeaderBytes, PointBytes, BlockBytes
 * and the payload helpers build it up into a 57-byte header, 13-byte point records and an optional
 * block of tagged, length-prefixed entries (INTP, SEGM, SHAP, FREE). Each test writes a file into
 * a ScratchDir and loads it into a model that already holds other values, such as Sentinel. It
 * then compares the result with ExpectSameStoredMembers, which checks floats by bit pattern so
 * that NaN payloads and -0.0 count. The cases cover exact round trips, damaged or odd files, paths
 * that are not regular files, failed saves, and files whose first 83 bytes still open in a reader
 * that stops after the points.
 */
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "model/CArchive.h"
#include "model/CVantelData.h"
#include "model/GradientShape.h"
#include "model/ProjectFile.h"
#include "model/StartingGradient.h"
#include "platform/ScratchDir.h"

using namespace lumora;
using Result = ProjectFile::LoadResult;

namespace {

// Little-endian byte builder for hand-made project files.
class Bytes {
public:
    // Every wider writer goes through U8, so multi-byte values land least significant byte first.
    // Each writer returns *this so calls chain.
    Bytes& U8(uint8_t v) { m_s.push_back(char(v)); return *this; }
    // Takes the byte at each shift 0, 8, 16, 24: for example 0x12345678 is written as 78 56 34 12.
    Bytes& U32(uint32_t v) { for (int i = 0; i < 4; ++i) U8(uint8_t(v >> (8 * i))); return *this; }
    // The conversion to uint32_t keeps the two's-complement pattern, so -1 is written as FF FF FF
    // FF and INT32_MIN as 00 00 00 80.
    Bytes& I32(int32_t v) { return U32(uint32_t(v)); }
    // memcpy takes the float's exact bits with no numeric conversion, so NaN payloads, infinities
    // and -0.0 reach the file unchanged.
    Bytes& F32(float v) { uint32_t u; std::memcpy(&u, &v, 4); return U32(u); }
    const std::string& str() const { return m_s; }
private:
    // A std::string holds embedded zero bytes and compares directly with the text ReadAll returns.
    std::string m_s;
};

// The header fields in the order HeaderBytes writes them. With count 2 and the two starting
// points, these defaults reproduce the bytes Save writes for StartingModel.
struct Header {
    // Any value is accepted on load, as the non-zero version case shows.
    uint8_t version = 0;
    // type is a raw int32 so that values outside the enum can be written: 0 to 3 load, and any
    // other value is a FormatError.
    int32_t width = 400, height = 400, type = 0;
    // The ten geometry floats in file order: line start x and y, line end x and y, ellipse x, y,
    // width and height, then centre x and y.
    float geometry[10] = {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX,
                          -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
    // Signed on purpose: a count of zero or below loads as a gradient with no points.
    int32_t count = 0;
};

// Writes 1 + 4 + 4 + 4 + 10 * 4 + 4 = 57 bytes.
Bytes HeaderBytes(const Header& h)
{
    Bytes b;
    b.U8(h.version).I32(h.width).I32(h.height).I32(h.type);
    for (float g : h.geometry)
        b.F32(g);
    b.I32(h.count);
    return b;
}

// Appends one 13-byte record (version byte, position, colour, flags). A point's place is not part
// of this record; it travels in the FREE entry.
Bytes& PointBytes(Bytes& b, const GradientPoint& p, uint8_t version = 0)
{
    return b.U8(version).F32(p.position).U32(p.color).U32(p.flags);
}

// Compares floats by bits because EXPECT_EQ on two NaNs would fail, and -0.0 would pass as equal
// to 0.0.
uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// Lists the geometry in the same order as the header's ten floats, so one EXPECT_EQ covers all of
// them.
std::vector<uint32_t> GeometryBits(const CVantelData& d)
{
    return {Bits(d.m_lineStart.x), Bits(d.m_lineStart.y), Bits(d.m_lineEnd.x),  Bits(d.m_lineEnd.y),
            Bits(d.m_ellipse.x),   Bits(d.m_ellipse.y),   Bits(d.m_ellipse.width), Bits(d.m_ellipse.height),
            Bits(d.m_center.x),    Bits(d.m_center.y)};
}

// Every stored member, bit for bit.
void ExpectSameStoredMembers(const CVantelData& a, const CVantelData& b)
{
    // Only members that travel in the file are compared. m_focusWnd and m_focusSelStart are left
    // out, and the tests check them separately.
    EXPECT_EQ(a.m_width, b.m_width);
    EXPECT_EQ(a.m_height, b.m_height);
    // Cast to int32_t so gtest can print the enum as a number when values differ.
    EXPECT_EQ(int32_t(a.m_type), int32_t(b.m_type));
    EXPECT_EQ(GeometryBits(a), GeometryBits(b));
    EXPECT_EQ(a.m_interpolation, b.m_interpolation);
    EXPECT_EQ(a.m_shape, b.m_shape);
    EXPECT_EQ(Bits(a.m_angle), Bits(b.m_angle));
    EXPECT_EQ(Bits(a.m_turnLength), Bits(b.m_turnLength));
    EXPECT_EQ(a.m_spread, b.m_spread);
    EXPECT_EQ(Bits(a.m_falloff), Bits(b.m_falloff));
    // ASSERT rather than EXPECT, so that the loop below never indexes past the shorter vector.
    ASSERT_EQ(a.m_points.size(), b.m_points.size());
    for (size_t i = 0; i < a.m_points.size(); ++i) {
        EXPECT_EQ(Bits(a.m_points[i].position), Bits(b.m_points[i].position)) << "point " << i;
        EXPECT_EQ(a.m_points[i].color, b.m_points[i].color) << "point " << i;
        EXPECT_EQ(a.m_points[i].flags, b.m_points[i].flags) << "point " << i;
        EXPECT_EQ(Bits(a.m_points[i].place.x), Bits(b.m_points[i].place.x)) << "point " << i;
        EXPECT_EQ(Bits(a.m_points[i].place.y), Bits(b.m_points[i].place.y)) << "point " << i;
    }
    // Compared through SortedSegments because segments are stored in position order, not in the
    // order of m_points.
    EXPECT_EQ(a.SortedSegments(), b.SortedSegments());
}

CVantelData StartingModel()
{
    // A default model holding the two starting points. Saved, it must give exactly the 83 bytes of
    // kExample83.
    CVantelData d;
    d.m_points = StartingGradient::Points();
    return d;
}

// A model that no file in these tests holds, to see that failed loads leave it.
CVantelData Sentinel()
{
    CVantelData d;
    d.m_width = 123;
    d.m_height = 45;
    d.m_type = Radial;
    d.m_center = {1.0f, 2.0f};
    // A single point at 42 with flags 2: a failed load that cleared, replaced or merged points
    // shows up in both the count and the values.
    d.m_points = {{42.0f, 0x12345678, 2}};
    return d;
}

// Used for the NaN-angle shape case.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The bytes Save writes for StartingModel: a 57-byte header and two 13-byte records. It starts
// with a zero byte, so it is always turned into a string with the explicit length 83.
const char kExample83[] =
    "\x00"
    "\x90\x01\x00\x00" "\x90\x01\x00\x00" "\x00\x00\x00\x00"
    "\xFF\xFF\x7F\xFF\xFF\xFF\x7F\xFF\xFF\xFF\x7F\xFF\xFF\xFF\x7F\xFF\xFF\xFF\x7F\xFF"
    "\xFF\xFF\x7F\xFF\xFF\xFF\x7F\xFF\xFF\xFF\x7F\xFF\xFF\xFF\x7F\xFF\xFF\xFF\x7F\xFF"
    "\x02\x00\x00\x00"
    "\x00\x00\x00\x00\x00\xFF\xFF\xFF\xFF\x03\x00\x00\x00"
    "\x00\x00\x00\xC8\x42\xBB\xC0\x4E\xFF\x00\x00\x00\x00";

}  // namespace

// Pins the two starting points that kExample83 depends on. Because the hand-built copy of that
// file writes flags 3 for the first point, 3 equals GPF_FOCUSED | GPF_SELECTED.
TEST(StartingGradient, TwoPoints)
{
    const std::vector<GradientPoint> p = StartingGradient::Points();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].position, 0.0f);
    EXPECT_EQ(p[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(p[0].flags, GPF_FOCUSED | GPF_SELECTED);
    EXPECT_EQ(p[1].position, 100.0f);
    EXPECT_EQ(p[1].color, 0xFF4EC0BBu);
    EXPECT_EQ(p[1].flags, 0u);
}

// The save must match the fixed example exactly. The load then starts from Sentinel, so a pass
// shows that every stored member is overwritten rather than merged.
TEST(ProjectFile, StartingModelIsThe83ByteExample)
{
    ScratchDir dir;
    const std::string path = dir.Path("a.vantelproj");
    ASSERT_TRUE(ProjectFile::Save(path, StartingModel()));
    EXPECT_EQ(ReadAll(path), std::string(kExample83, 83));

    CVantelData loaded = Sentinel();
    ASSERT_EQ(ProjectFile::Load(path, loaded), Result::Ok);
    ExpectSameStoredMembers(loaded, StartingModel());
}

TEST(ProjectFile, RoundTripIsBitExact)
{
    // Values at the edges of every stored type, so that the check shows no member is clamped or
    // changed on the way through the file.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    CVantelData d;
    // A negative width and INT32_MAX height are written and read as they are; sizes are not
    // checked.
    d.m_width = -5;
    d.m_height = INT32_MAX;
    d.m_type = Radial;
    d.m_lineStart = {nan, -0.0f};
    d.m_lineEnd = {inf, -inf};
    d.m_ellipse = {-FLT_MAX, FLT_MIN, 1e-45f, 3.25f};
    d.m_center = {-FLT_MAX, 12.5f};
    // A quiet NaN carrying a payload, built from bits. The Bits comparison then shows the payload
    // survives both save and load.
    uint32_t payloadNan = 0x7FC01234;
    float oddNan;
    std::memcpy(&oddNan, &payloadNan, 4);
    d.m_points = {{100.0f, 0x00000000, 0xFFFFFFFF}, {oddNan, 0x80FF00FF, 1}, {-3.0f, 0xFFFFFFFF, 2}};
    // The focus memo is set to values other than its defaults, so the checks after loading show it
    // is neither written nor read back.
    d.m_focusWnd = &d;
    d.m_focusSelStart = 3;

    ScratchDir dir;
    const std::string path = dir.Path("r.vantelproj");
    ASSERT_TRUE(ProjectFile::Save(path, d));
    // 57 + 13 * 3 = 96 bytes: nothing follows the three point records for this model.
    EXPECT_EQ(ReadAll(path).size(), 57u + 13u * 3u);
    CVantelData loaded;
    ASSERT_EQ(ProjectFile::Load(path, loaded), Result::Ok);
    ExpectSameStoredMembers(loaded, d);
    EXPECT_EQ(loaded.m_focusWnd, nullptr) << "the focus memo is not stored";
    EXPECT_EQ(loaded.m_focusSelStart, 0);
}

// Every kind of damaged or odd file the reader meets, in one table: failures
// leave the model as it was, successes take every value as stored.
TEST(ProjectFile, ReaderSurvivesEveryMalformedFile)
{
    struct Case {
        std::string name;
        std::string bytes;
        Result result;
        // Compared only when result is Ok; every failure must leave the Sentinel untouched.
        CVantelData expected = {};  // for Ok
    };
    std::vector<Case> cases;

    // A hand-built copy of the starting file. The assert ties the builder to kExample83, so the
    // truncations below cut the same bytes.
    Bytes good = HeaderBytes(Header{.count = 2});
    PointBytes(good, {0.0f, 0xFFFFFFFF, 3});
    PointBytes(good, {100.0f, 0xFF4EC0BB, 0});
    ASSERT_EQ(good.str(), std::string(kExample83, 83));
    // An empty file has a result of its own, separate from FormatError.
    cases.push_back({.name = "zero bytes", .bytes = "", .result = Result::Empty});
    // Every prefix from 1 to 82 bytes stops inside the header or a point record. For example, n =
    // 57 holds a whole header but neither of the two records it promises.
    for (size_t n = 1; n < good.str().size(); ++n)
        cases.push_back({.name = "cut to " + std::to_string(n) + " bytes",
                         .bytes = good.str().substr(0, n),
                         .result = Result::FormatError});

    // Builds a header claiming count points followed by records actual records, so the two can
    // disagree. Record i has position i and colour 0xFF000000 + i.
    auto withCount = [](int32_t count, int records) {
        Bytes b = HeaderBytes(Header{.count = count});
        for (int i = 0; i < records; ++i)
            PointBytes(b, {float(i), 0xFF000000u + uint32_t(i), 0});
        return b.str();
    };
    // A negative count loads as no points, not as an error.
    cases.push_back({.name = "N = -1", .bytes = withCount(-1, 0), .result = Result::Ok, .expected = CVantelData{}});
    // With a count of zero or below, the records after the header become trailing bytes. They are
    // ignored, and the model has no points.
    cases.push_back({.name = "N = INT32_MIN with records after it",
                     .bytes = withCount(INT32_MIN, 2),
                     .result = Result::Ok,
                     .expected = CVantelData{}});
    cases.push_back({.name = "N = 0 with trailing records",
                     .bytes = withCount(0, 2),
                     .result = Result::Ok,
                     .expected = CVantelData{}});
    // A count beyond what the file holds is a FormatError whether or not any records follow.
    cases.push_back({.name = "N = INT32_MAX, no records",
                     .bytes = withCount(INT32_MAX, 0),
                     .result = Result::FormatError});
    cases.push_back({.name = "N = INT32_MAX, two records",
                     .bytes = withCount(INT32_MAX, 2),
                     .result = Result::FormatError});
    cases.push_back({.name = "N = 1000000, two records",
                     .bytes = withCount(1000000, 2),
                     .result = Result::FormatError});
    // Three records need 39 bytes; two records plus 12 bytes give 26 + 12 = 38, one byte short, so
    // the load fails.
    cases.push_back({.name = "N = 3, two records and 12 bytes",
                     .bytes = withCount(3, 2) + std::string(12, '\0'),
                     .result = Result::FormatError});

    CVantelData three;
    three.m_points = {{0.0f, 0xFF000000, 0}, {1.0f, 0xFF000001, 0}, {2.0f, 0xFF000002, 0}};
    cases.push_back({.name = "N = 3, exactly three records",
                     .bytes = withCount(3, 3),
                     .result = Result::Ok,
                     .expected = three});
    CVantelData two;
    two.m_points = {{0.0f, 0xFF000000, 0}, {1.0f, 0xFF000001, 0}};
    // Bytes after the points that do not start the block are ignored, and the load keeps the
    // points.
    cases.push_back({.name = "trailing bytes after the points",
                     .bytes = withCount(2, 2) + "garbage\xFF",
                     .result = Result::Ok,
                     .expected = two});

    {
        // Version bytes of 0xFF in the header and 0x7F and 0xFF in the records are all ignored;
        // the file loads as StartingModel.
        Bytes b = HeaderBytes(Header{.version = 0xFF, .count = 2});
        PointBytes(b, {0.0f, 0xFFFFFFFF, 3}, 0x7F);
        PointBytes(b, {100.0f, 0xFF4EC0BB, 0}, 0xFF);
        cases.push_back({.name = "non-zero version bytes",
                         .bytes = b.str(),
                         .result = Result::Ok,
                         .expected = StartingModel()});
    }
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        // Type 3 is Radial. Every float field takes any value, including NaN, infinities and -0.0,
        // and sizes may be zero or negative.
        Header h{.width = 0, .height = -7, .type = 3,
                 .geometry = {nan, inf, -inf, 0.0f, nan, -0.0f, inf, nan, nan, -inf}, .count = 3};
        Bytes b = HeaderBytes(h);
        PointBytes(b, {nan, 0x00000000, 0xFFFFFFFF});
        PointBytes(b, {inf, 0x7F000000, 4});
        PointBytes(b, {-1e30f, 0xFFFFFFFF, 0});
        CVantelData e;
        e.m_width = 0;
        e.m_height = -7;
        e.m_type = Radial;
        e.m_lineStart = {nan, inf};
        e.m_lineEnd = {-inf, 0.0f};
        e.m_ellipse = {nan, -0.0f, inf, nan};
        e.m_center = {nan, -inf};
        e.m_points = {{nan, 0, 0xFFFFFFFF}, {inf, 0x7F000000, 4}, {-1e30f, 0xFFFFFFFF, 0}};
        cases.push_back({.name = "NaN, infinities, zero and negative size, odd flags",
                         .bytes = b.str(),
                         .result = Result::Ok,
                         .expected = e});
    }
    {
        // Type 2 is Diagonal. The extreme sizes are accepted, and a count of 0 makes the 57-byte
        // header alone a whole file.
        Header h{.width = INT32_MAX, .height = INT32_MIN, .type = 2, .count = 0};
        CVantelData e;
        e.m_width = INT32_MAX;
        e.m_height = INT32_MIN;
        e.m_type = Diagonal;
        cases.push_back({.name = "huge sizes", .bytes = HeaderBytes(h).str(), .result = Result::Ok, .expected = e});
    }
    // A type without a picture is no project, whatever follows it.
    for (const int32_t type : {-1, 4, 99, INT32_MIN, INT32_MAX}) {
        // The points are valid, so the FormatError comes from the type alone.
        Bytes b = HeaderBytes(Header{.type = type, .count = 2});
        PointBytes(b, {0.0f, 0xFFFFFFFF, 3});
        PointBytes(b, {100.0f, 0xFF4EC0BB, 0});
        cases.push_back(
            {.name = "type " + std::to_string(type), .bytes = b.str(), .result = Result::FormatError});
    }
    // Each valid type loads from a bare 57-byte header with no points.
    for (const int32_t type : {0, 1, 2, 3}) {
        CVantelData e;
        e.m_type = GradientType(type);
        cases.push_back({.name = "type " + std::to_string(type),
                         .bytes = HeaderBytes(Header{.type = type}).str(),
                         .result = Result::Ok,
                         .expected = e});
    }

    ScratchDir dir;
    const std::string path = dir.Path("m.vantelproj");
    // Every case rewrites the same path and loads into a fresh Sentinel, so results cannot leak
    // from one case to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(path, c.bytes);
        CVantelData model = Sentinel();
        // The focus memo points at the model itself. On success and on failure alike it must still
        // do so afterwards, because Load never reads it.
        model.m_focusWnd = &model;
        ASSERT_EQ(ProjectFile::Load(path, model), c.result);
        if (c.result == Result::Ok)
            ExpectSameStoredMembers(model, c.expected);
        else
            ExpectSameStoredMembers(model, Sentinel());
        EXPECT_EQ(model.m_focusWnd, &model) << "the focus memo is not read";
    }
}

TEST(ProjectFile, LoadOfMissingOrNonRegularFileCannotOpen)
{
    ScratchDir dir;
    // A directory must be refused with EISDIR.
    std::filesystem::create_directory(dir.Path("folder.vantelproj"));
    // A FIFO without a writer would block an open or a read for ever.
    ASSERT_EQ(mkfifo(dir.Path("fifo.vantelproj").c_str(), 0600), 0);
    // The link's target is relative, so it resolves inside the scratch directory. A link to a FIFO
    // must be refused like the FIFO itself.
    ASSERT_EQ(symlink("fifo.vantelproj", dir.Path("link.vantelproj").c_str()), 0);
    struct Case {
        std::string path;
        int error;
    };
    for (const Case& c : {Case{.path = dir.Path("missing.vantelproj"), .error = ENOENT},
                          Case{.path = dir.Path("folder.vantelproj"), .error = EISDIR},
                          Case{.path = dir.Path("fifo.vantelproj"), .error = EINVAL},
                          Case{.path = dir.Path("link.vantelproj"), .error = EINVAL},
                          Case{.path = "/dev/null", .error = EINVAL}}) {
        SCOPED_TRACE(c.path);
        CVantelData model = Sentinel();
        // errno is cleared first, so the check below sees only the value Load leaves behind.
        errno = 0;
        // A FIFO, a link to one and the character device /dev/null all give CannotOpen with
        // EINVAL, and the model keeps its Sentinel values.
        EXPECT_EQ(ProjectFile::Load(c.path, model), Result::CannotOpen);
        EXPECT_EQ(errno, c.error);
        ExpectSameStoredMembers(model, Sentinel());
    }
}

// A stream that cannot tell its size, as a pipe would be.
class UnseekableBuffer : public std::stringbuf {
public:
    using std::stringbuf::stringbuf;

protected:
    // Both seek overrides report failure, so any attempt to learn the stream's size or remaining
    // length fails.
    pos_type seekoff(off_type, std::ios::seekdir, std::ios::openmode) override { return pos_type(off_type(-1)); }
    pos_type seekpos(pos_type, std::ios::openmode) override { return pos_type(off_type(-1)); }
};

// Drives CVantelData::Serialize directly through a CArchive on a stream that cannot seek. Even
// count 1, whose one record is present, throws: the count is refused whenever the remaining size
// cannot be found, not only when it is too large.
TEST(ProjectFile, PointCountOnAStreamOfUnknownSizeIsAFormatError)
{
    for (const int32_t count : {INT32_MAX, 1}) {
        SCOPED_TRACE(count);
        Bytes bytes = HeaderBytes(Header{.count = count});
        PointBytes(bytes, {50.0f, 0xFF000000u, 0});
        UnseekableBuffer buffer(bytes.str(), std::ios::in | std::ios::binary);
        std::iostream stream(&buffer);
        // CArchive::load puts the archive in reading mode, so Serialize reads the model from the
        // stream.
        CArchive ar(stream, CArchive::load);
        CVantelData model;
        EXPECT_THROW(model.Serialize(ar), ArchiveException) << "refused before memory is reserved";
    }
}

TEST(ProjectFile, SaveReplacesAnExistingFileWhole)
{
    ScratchDir dir;
    const std::string path = dir.Path("p.vantelproj");
    // A 500-byte file is already there; afterwards the file must hold exactly the 83 new bytes,
    // with no tail of the old content.
    WriteAll(path, std::string(500, 'x'));
    ASSERT_TRUE(ProjectFile::Save(path, StartingModel()));
    EXPECT_EQ(ReadAll(path), std::string(kExample83, 83));
    // Only the target remains in the directory, so nothing else is left behind by the save.
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"p.vantelproj"});
}

TEST(ProjectFile, FailedSaveLeavesTheTargetAndNoTemporaryFile)
{
    ScratchDir dir;
    const std::string readOnly = dir.Path("ro.vantelproj");
    WriteAll(readOnly, "old");
    // Write permission is removed so that a save over this file cannot succeed.
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    std::filesystem::create_directory(dir.Path("dir.vantelproj"));
    WriteAll(dir.Path("file"), "");
    const std::set<std::string> before = dir.Entries();

    // The targets are a read-only file, a directory, a path whose parent does not exist, a path
    // whose parent is a regular file, and an empty path. Each save must return false and leave the
    // directory listing as it was.
    for (const std::string& target : {readOnly, dir.Path("dir.vantelproj"), dir.Path("nowhere/x.vantelproj"),
                                      dir.Path("file/x.vantelproj"), std::string()}) {
        SCOPED_TRACE(target);
        EXPECT_FALSE(ProjectFile::Save(target, StartingModel()));
        EXPECT_EQ(dir.Entries(), before);
    }
    // The read-only file keeps its old content and the directory stays a directory.
    EXPECT_EQ(ReadAll(readOnly), "old");
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path("dir.vantelproj")));
}

// ---- The optional block after the points ----

namespace {

// Writes the mark "LMX1", then for each entry a 4-byte tag, a little-endian uint32 payload length
// and the payload. For example, {"INTP", one byte} gives 4 + 4 + 4 + 1 = 13 bytes.
std::string BlockBytes(std::initializer_list<std::pair<const char*, std::string>> entries)
{
    std::string s = "LMX1";
    for (const auto& [tag, payload] : entries) {
        Bytes length;
        length.U32(uint32_t(payload.size()));
        // std::string(tag, 4) takes exactly four characters of the tag.
        s += std::string(tag, 4) + length.str() + payload;
    }
    return s;
}

}  // namespace

TEST(ProjectFile, MethodTravelsInABlockThatOlderReadersIgnore)
{
    ScratchDir dir;
    const std::string standardPath = dir.Path("standard.vantelproj");
    ASSERT_TRUE(ProjectFile::Save(standardPath, StartingModel()));
    // Standard is left out here; it is checked at the end of the test.
    for (Interpolation method : {Interpolation::Linear, Interpolation::Oklab, Interpolation::OkLCh}) {
        SCOPED_TRACE(int(method));
        CVantelData d = StartingModel();
        d.m_interpolation = method;
        const std::string path = dir.Path("m.vantelproj");
        ASSERT_TRUE(ProjectFile::Save(path, d));
        const std::string bytes = ReadAll(path);
        // Today's file, then the block: mark, tag, length 1, the method.
        EXPECT_EQ(bytes, std::string(kExample83, 83) + BlockBytes({{"INTP", std::string(1, char(method))}}));
        CVantelData loaded;
        ASSERT_EQ(ProjectFile::Load(path, loaded), Result::Ok);
        ExpectSameStoredMembers(loaded, d);

        // An older reader stops after the points: it sees today's Standard file.
        WriteAll(path, bytes.substr(0, 83));
        ASSERT_EQ(ProjectFile::Load(path, loaded), Result::Ok);
        ExpectSameStoredMembers(loaded, StartingModel());
    }
    // A model with the Standard method saves no block at all, so its file matches the 83-byte
    // example.
    EXPECT_EQ(ReadAll(standardPath), std::string(kExample83, 83)) << "Standard writes no block";
}

// A damaged block never costs the points: the file opens with them, the
// method read from whole entries before the damage, Standard otherwise.
TEST(ProjectFile, DamagedOrUnknownBlocksKeepThePoints)
{
    struct Case {
        const char* name;
        std::string after;  // bytes after the points
        Interpolation expected;
    };
    const std::string oklab(1, char(Interpolation::Oklab));
    const std::string whole = BlockBytes({{"INTP", oklab}});
    // Whole is mark, tag, length and payload: 4 + 4 + 4 + 1 bytes. The cuts at 10 and 12 bytes
    // stop inside the length and just before the payload. A length that runs past the end loses
    // the entry, and a method number that is not known reads as Standard.
    const Case cases[] = {
        {.name = "whole", .after = whole, .expected = Interpolation::Oklab},
        {.name = "foreign bytes", .after = "hello, world", .expected = Interpolation::Standard},
        {.name = "mark cut short", .after = "LMX", .expected = Interpolation::Standard},
        {.name = "mark alone", .after = "LMX1", .expected = Interpolation::Standard},
        {.name = "entry header cut short", .after = whole.substr(0, 10), .expected = Interpolation::Standard},
        {.name = "payload missing", .after = whole.substr(0, 12), .expected = Interpolation::Standard},
        {.name = "length past the end", .after = BlockBytes({{"INTP", oklab}}).substr(0, 8) + "\xFF\xFF\xFF\xFF" + oklab,
         .expected = Interpolation::Standard},
        {.name = "length one past the end",
         .after = BlockBytes({{"INTP", oklab}}).substr(0, 8) + std::string("\x02\x00\x00\x00", 4) + oklab,
         .expected = Interpolation::Standard},
        {.name = "empty payload", .after = BlockBytes({{"INTP", ""}}), .expected = Interpolation::Standard},
        {.name = "method of a later version", .after = BlockBytes({{"INTP", "\x09"}}), .expected = Interpolation::Standard},
        {.name = "unknown tag skipped", .after = BlockBytes({{"ZZZZ", "abc"}, {"INTP", oklab}}), .expected = Interpolation::Oklab},
        {.name = "unknown payload that looks like an entry passed over",
         .after = BlockBytes({{"ZZZZ", BlockBytes({{"INTP", oklab}}).substr(4)}}),
         .expected = Interpolation::Standard},
        {.name = "longer payload", .after = BlockBytes({{"INTP", std::string(1, char(Interpolation::OkLCh)) + "xyz"}}),
         .expected = Interpolation::OkLCh},
        {.name = "damage after a whole entry", .after = whole + "ZZZZ" + std::string("\x10\x00\x00\x00", 4) + "ab", .expected = Interpolation::Oklab},
        {.name = "damage before the entry", .after = BlockBytes({{"ZZZZ", ""}}).substr(0, 10) + whole.substr(4),
         .expected = Interpolation::Standard},
    };
    ScratchDir dir;
    const std::string path = dir.Path("d.vantelproj");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(path, std::string(kExample83, 83) + c.after);
        CVantelData loaded;
        // Loading starts from Linear, so a load that left the method alone would be caught instead
        // of passing as Standard.
        loaded.m_interpolation = Interpolation::Linear;
        ASSERT_EQ(ProjectFile::Load(path, loaded), Result::Ok);
        CVantelData expected = StartingModel();
        expected.m_interpolation = c.expected;
        ExpectSameStoredMembers(loaded, expected);
    }
}

// ---- Segments between the points ----

namespace {

// Writes a uint32 count, then 5 bytes per segment: a float midpoint and a curve byte.
std::string SegmentPayload(uint32_t count, std::initializer_list<std::pair<float, uint8_t>> segments)
{
    Bytes b;
    b.U32(count);
    for (const auto& [midpoint, curve] : segments)
        b.F32(midpoint).U8(curve);
    return b.str();
}

// Three points in the file out of position order: 100, 0, 40.
CVantelData UnsortedThree()
{
    CVantelData d;
    // The indices are storage order: index 0 is the point at 100, 1 the point at 0, and 2 the
    // point at 40.
    d.m_points = {{100.0f, 0xFF0000FFu, 0}, {0.0f, 0xFFFF0000u, 0}, {40.0f, 0xFF00FF00u, 0}};
    return d;
}

}  // namespace

TEST(ProjectFile, SegmentsTravelInPositionOrder)
{
    ScratchDir dir;
    const std::string path = dir.Path("s.vantelproj");
    CVantelData d = UnsortedThree();
    // SetSegment takes storage indices. The segment after the point at 0 is index 1.
    d.SetSegment(1, {0.25f, SegmentCurve::EaseIn});  // the point at 0
    d.SetSegment(2, {0.75f, SegmentCurve::Step});    // the point at 40
    d.SetSegment(0, {0.3f, SegmentCurve::Smooth});   // the last point's: draws nothing, not stored
    d.m_interpolation = Interpolation::Oklab;
    ASSERT_TRUE(ProjectFile::Save(path, d));
    const std::string bytes = ReadAll(path);
    // 57 + 3 * 13 = 96 bytes of header and points. The block then holds INTP followed by SEGM,
    // with two segments in position order and curve numbers 4 for EaseIn and 5 for Step.
    const std::string points = bytes.substr(0, 57 + 3 * 13);
    EXPECT_EQ(bytes, points + BlockBytes({{"INTP", std::string(1, char(Interpolation::Oklab))},
                                          {"SEGM", SegmentPayload(2, {{0.25f, 4}, {0.75f, 5}})}}));
    CVantelData loaded;
    ASSERT_EQ(ProjectFile::Load(path, loaded), Result::Ok);
    // The last point's segment was never written, so it is reset before comparing.
    d.SetSegment(0, {});
    ExpectSameStoredMembers(loaded, d);
    EXPECT_EQ(loaded.Segment(1), (SegmentShape{0.25f, SegmentCurve::EaseIn}));
    EXPECT_EQ(loaded.Segment(2), (SegmentShape{0.75f, SegmentCurve::Step}));

    // Only the last point's segment shaped: nothing between points differs, no block.
    CVantelData plain = StartingModel();
    plain.SetSegment(1, {0.2f, SegmentCurve::Curved});
    ASSERT_TRUE(ProjectFile::Save(path, plain));
    EXPECT_EQ(ReadAll(path), std::string(kExample83, 83));
}

TEST(ProjectFile, SegmentEntriesThatDoNotFitAreIgnoredAndValuesClamped)
{
    struct Case {
        const char* name;
        std::string after;
        std::vector<SegmentShape> expected;  // in position order
        Interpolation method = Interpolation::Standard;
    };
    const std::string oklab = BlockBytes({{"INTP", std::string(1, char(Interpolation::Oklab))}}).substr(4);
    // Three points have two segments between them; these are the two default shapes.
    const std::vector<SegmentShape> defaults(2);
    // Midpoints clamp into [0.01, 0.99] and NaN becomes 0.5. Curve number 200 reads as Step. A
    // count that does not match the points leaves the defaults, but reading then goes on to the
    // next entry. A payload too short for its count ends the block, so an INTP entry after it is
    // never read.
    const Case cases[] = {
        {.name = "whole", .after = BlockBytes({{"SEGM", SegmentPayload(2, {{0.2f, 1}, {0.6f, 3}})}}),
         .expected = {{0.2f, SegmentCurve::Curved}, {0.6f, SegmentCurve::EaseOut}}},
        {.name = "clamped", .after = BlockBytes({{"SEGM", SegmentPayload(2, {{0.0f, 200}, {7.0f, 2}})}}),
         .expected = {{0.01f, SegmentCurve::Step}, {0.99f, SegmentCurve::Smooth}}},
        {.name = "NaN midpoint, negative midpoint",
         .after = BlockBytes({{"SEGM", SegmentPayload(2, {{std::nanf(""), 0}, {-1.0f, 4}})}}),
         .expected = {{0.5f, SegmentCurve::Linear}, {0.01f, SegmentCurve::EaseIn}}},
        {.name = "count of another project", .after = BlockBytes({{"SEGM", SegmentPayload(1, {{0.2f, 1}})}}),
         .expected = defaults},
        {.name = "count too large, then interpolation",
         .after = BlockBytes({{"SEGM", SegmentPayload(3, {{0.2f, 1}, {0.2f, 1}, {0.2f, 1}})}}) + oklab,
         .expected = defaults, .method = Interpolation::Oklab},
        {.name = "payload shorter than its count, then interpolation",
         .after = BlockBytes({{"SEGM", SegmentPayload(2, {{0.2f, 1}})}}) + oklab, .expected = defaults},
        {.name = "payload without a count", .after = BlockBytes({{"SEGM", "ab"}}), .expected = defaults},
        {.name = "longer payload", .after = BlockBytes({{"SEGM", SegmentPayload(2, {{0.2f, 1}, {0.4f, 5}}) + "xyz"}}) + oklab,
         .expected = {{0.2f, SegmentCurve::Curved}, {0.4f, SegmentCurve::Step}}, .method = Interpolation::Oklab},
        {.name = "cut short", .after = BlockBytes({{"SEGM", SegmentPayload(2, {{0.2f, 1}, {0.4f, 5}})}}).substr(0, 20),
         .expected = defaults},
    };
    ScratchDir dir;
    const std::string path = dir.Path("d.vantelproj");
    CVantelData three;
    three.m_points = {{0.0f, 0xFFFF0000u, 0}, {50.0f, 0xFF00FF00u, 0}, {100.0f, 0xFF0000FFu, 0}};
    // The three points are in order and nothing is shaped, so the saved file is just header and
    // points. It serves as the prefix for every case.
    ASSERT_TRUE(ProjectFile::Save(path, three));
    const std::string points = ReadAll(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(path, points + c.after);
        CVantelData loaded;
        ASSERT_EQ(ProjectFile::Load(path, loaded), Result::Ok);
        // In every case the points survive, whatever happens to the segments.
        ASSERT_EQ(loaded.m_points.size(), 3u);
        EXPECT_EQ(loaded.SortedSegments(), c.expected);
        EXPECT_EQ(loaded.m_interpolation, c.method);
    }
}

// ---- The shape entry ----

namespace {

// Writes 16 bytes: shape number, angle, turn length and spread number.
std::string ShapePayload(uint32_t shape, float angle, float turnLength, uint32_t spread)
{
    Bytes b;
    b.U32(shape).F32(angle).F32(turnLength).U32(spread);
    return b.str();
}

// A radial with a set ellipse and centre, so the check after truncation shows the older reading
// keeps that geometry.
CVantelData ShapedModel(GradientShape shape, float angle, float turnLength, Spread spread)
{
    CVantelData d = StartingModel();
    d.m_type = Radial;
    d.m_ellipse = {-50.0f, -40.0f, 180.0f, 90.0f};
    d.m_center = {12.5f, -3.0f};
    d.m_shape = shape;
    d.m_angle = angle;
    d.m_turnLength = turnLength;
    d.m_spread = spread;
    return d;
}

}  // namespace

// Each shape and spread travels in one entry after the points; a reader that
// stops after the points sees the radial of the same ellipse and centre.
TEST(ProjectFile, ShapeTravelsInAnEntryThatOlderReadersSeeAsRadial)
{
    struct Case {
        const char* name;
        CVantelData data;
    };
    // The radial-repeating case has shape OfType but a non-default spread, which is enough to
    // produce the entry. The NaN angle must travel bit for bit.
    const Case cases[] = {
        {.name = "conic", .data = ShapedModel(GradientShape::Conic, -45.0f, UNSET_COORD, Spread::Reflect)},
        {.name = "diamond", .data = ShapedModel(GradientShape::Diamond, 0.0f, UNSET_COORD, Spread::Repeat)},
        {.name = "square", .data = ShapedModel(GradientShape::Square, 359.9f, UNSET_COORD, Spread::Pad)},
        {.name = "spiral", .data = ShapedModel(GradientShape::Spiral, 90.0f, -37.25f, Spread::Default)},
        {.name = "radial repeating", .data = ShapedModel(GradientShape::OfType, 0.0f, UNSET_COORD, Spread::Repeat)},
        {.name = "NaN angle", .data = ShapedModel(GradientShape::Conic, kNaN, UNSET_COORD, Spread::Default)},
    };
    ScratchDir dir;
    const std::string path = dir.Path("s.vantelproj");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CVantelData& d = c.data;
        ASSERT_TRUE(ProjectFile::Save(path, d));
        const std::string bytes = ReadAll(path);
        const std::string payload =
            ShapePayload(uint32_t(d.m_shape), d.m_angle, d.m_turnLength, uint32_t(d.m_spread));
        // After the 83 bytes of header and points comes a block holding the single SHAP entry.
        EXPECT_EQ(bytes.substr(83), BlockBytes({{"SHAP", payload}}));
        CVantelData loaded;
        ASSERT_EQ(ProjectFile::Load(path, loaded), Result::Ok);
        ExpectSameStoredMembers(loaded, d);

        // Without the entry, the shape, angle, turn length and spread return to OfType, 0,
        // UNSET_COORD and Default, even though loaded held the shaped values from the previous
        // load.
        WriteAll(path, bytes.substr(0, 83));
        ASSERT_EQ(ProjectFile::Load(path, loaded), Result::Ok);
        CVantelData radial = d;
        radial.m_shape = GradientShape::OfType;
        radial.m_angle = 0.0f;
        radial.m_turnLength = UNSET_COORD;
        radial.m_spread = Spread::Default;
        ExpectSameStoredMembers(loaded, radial);
        EXPECT_EQ(loaded.DrawnShape(), GradientShape::OfType);
    }
}

TEST(ProjectFile, ShapeAndMethodEntriesTogether)
{
    ScratchDir dir;
    const std::string path = dir.Path("both.vantelproj");
    CVantelData d = ShapedModel(GradientShape::Spiral, 30.0f, 80.0f, Spread::Default);
    d.m_interpolation = Interpolation::Oklab;
    ASSERT_TRUE(ProjectFile::Save(path, d));
    // INTP comes before SHAP. The spiral is shape number 4, and Spread::Default is written as 0.
    EXPECT_EQ(ReadAll(path).substr(83),
              BlockBytes({{"INTP", std::string(1, char(Interpolation::Oklab))},
                          {"SHAP", ShapePayload(4, 30.0f, 80.0f, 0)}}));
    CVantelData loaded;
    ASSERT_EQ(ProjectFile::Load(path, loaded), Result::Ok);
    ExpectSameStoredMembers(loaded, d);
}

// A damaged or foreign shape entry keeps the points and opens as the radial
// (the type's own shape), or with what a whole entry before the damage held.
TEST(ProjectFile, DamagedOrUnknownShapeEntriesKeepThePoints)
{
    struct Case {
        const char* name;
        std::string after;
        GradientShape shape;
        Spread spread;
        Interpolation method = Interpolation::Standard;
    };
    // Shape number 1 is Conic and spread 3 is Reflect, as the whole case shows.
    const std::string conic = ShapePayload(1, 45.0f, UNSET_COORD, 3);
    const std::string oklab(1, char(Interpolation::Oklab));
    // Shape and spread are read separately: an unknown shape number becomes OfType while a known
    // spread such as Repeat is kept. A short SHAP payload keeps an INTP entry read before it, and
    // an empty INTP after a whole SHAP keeps the shape.
    const Case cases[] = {
        {.name = "whole", .after = BlockBytes({{"SHAP", conic}}), .shape = GradientShape::Conic,
         .spread = Spread::Reflect},
        {.name = "payload one byte short", .after = BlockBytes({{"SHAP", conic.substr(0, 15)}}),
         .shape = GradientShape::OfType, .spread = Spread::Default},
        {.name = "file ends inside the payload", .after = BlockBytes({{"SHAP", conic}}).substr(0, 20),
         .shape = GradientShape::OfType, .spread = Spread::Default},
        {.name = "a shape of a later version", .after = BlockBytes({{"SHAP", ShapePayload(6, 0, 0, 2)}}),
         .shape = GradientShape::OfType, .spread = Spread::Repeat},
        {.name = "unknown numbers", .after = BlockBytes({{"SHAP", ShapePayload(0xFFFFFFFF, 0, 0, 77)}}),
         .shape = GradientShape::OfType, .spread = Spread::Default},
        {.name = "longer payload", .after = BlockBytes({{"SHAP", conic + "later"}}), .shape = GradientShape::Conic,
         .spread = Spread::Reflect},
        {.name = "damaged after the method", .after = BlockBytes({{"INTP", oklab}, {"SHAP", conic.substr(0, 8)}}),
         .shape = GradientShape::OfType, .spread = Spread::Default, .method = Interpolation::Oklab},
        {.name = "method damaged after the shape",
         .after = BlockBytes({{"SHAP", conic}, {"INTP", ""}}), .shape = GradientShape::Conic,
         .spread = Spread::Reflect},
    };
    ScratchDir dir;
    const std::string path = dir.Path("d.vantelproj");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(path, std::string(kExample83, 83) + c.after);
        // Loading starts from Square and Pad, so every value the test expects must come from the
        // file or from the reset.
        CVantelData loaded = ShapedModel(GradientShape::Square, 1.0f, 2.0f, Spread::Pad);
        ASSERT_EQ(ProjectFile::Load(path, loaded), Result::Ok);
        ASSERT_EQ(loaded.m_points.size(), 2u);
        EXPECT_EQ(loaded.m_points[1].color, 0xFF4EC0BBu);
        EXPECT_EQ(loaded.m_shape, c.shape);
        EXPECT_EQ(loaded.m_spread, c.spread);
        EXPECT_EQ(loaded.m_interpolation, c.method);
    }
}

// ---- The freeform shape's places and falloff ----

namespace {

// Writes a uint32 count, the falloff, then an x and y float for each place: 8 + 8 * n bytes, so 24
// bytes for two places.
std::string FreePayload(uint32_t count, float falloff, std::initializer_list<PointF> places)
{
    Bytes b;
    b.U32(count).F32(falloff);
    for (PointF p : places)
        b.F32(p.x).F32(p.y);
    return b.str();
}

// The starting gradient as a freeform of two placed points.
CVantelData FreeformModel()
{
    CVantelData d = StartingModel();
    d.m_type = Radial;
    d.m_shape = GradientShape::Freeform;
    // A falloff other than the default, so the test can tell whether it was read.
    d.m_falloff = 3.5f;
    d.m_points[0].place = {-120.5f, 30.25f};
    d.m_points[1].place = {99.0f, -180.0f};
    return d;
}

// The first 83 bytes of a file of FreeformModel: the starting gradient with
// the radial type.
std::string RadialExample83()
{
    std::string bytes(kExample83, 83);
    // Byte 9 is the first byte of the type field (1 version byte + 4 width + 4 height). In
    // little-endian order that is the low byte, and 3 is Radial.
    bytes[9] = 3;
    return bytes;
}

}  // namespace

// The shape number and an entry of places after the points; a reader that
// stops after the points sees the radial of the same colours.
TEST(ProjectFile, FreeformTravelsInEntriesThatOlderReadersSeeAsRadial)
{
    ScratchDir dir;
    const std::string path = dir.Path("f.vantelproj");
    const CVantelData d = FreeformModel();
    ASSERT_TRUE(ProjectFile::Save(path, d));
    const std::string bytes = ReadAll(path);
    // The header still says Radial. The Freeform shape is carried by SHAP entry number 5, with
    // angle 0 and spread 0.
    EXPECT_EQ(bytes.substr(0, 83), RadialExample83());
    EXPECT_EQ(bytes.substr(83),
              BlockBytes({{"SHAP", ShapePayload(5, 0.0f, UNSET_COORD, 0)},
                          {"FREE", FreePayload(2, 3.5f, {{-120.5f, 30.25f}, {99.0f, -180.0f}})}}));
    CVantelData loaded;
    ASSERT_EQ(ProjectFile::Load(path, loaded), Result::Ok);
    ExpectSameStoredMembers(loaded, d);
    EXPECT_EQ(loaded.DrawnShape(), GradientShape::Freeform);

    // Cut to 83 bytes, the file opens as the starting colours on a radial, with every place unset
    // and the falloff at its default.
    WriteAll(path, bytes.substr(0, 83));
    ASSERT_EQ(ProjectFile::Load(path, loaded), Result::Ok);
    CVantelData radial = StartingModel();
    radial.m_type = Radial;
    ExpectSameStoredMembers(loaded, radial);
    EXPECT_EQ(loaded.DrawnShape(), GradientShape::OfType);
}

// Places kept while another shape is drawn still travel; a place never set
// comes back unset.
TEST(ProjectFile, PlacesTravelWithoutTheFreeformShapeAndUnsetOnesStayUnset)
{
    ScratchDir dir;
    const std::string path = dir.Path("p.vantelproj");
    CVantelData d = FreeformModel();
    // The shape is not Freeform and the falloff is at its default, so no SHAP entry is written.
    // FREE is still written because one place is set.
    d.m_shape = GradientShape::OfType;
    d.m_falloff = CVantelData::kDefaultFalloff;
    d.m_points[1].place = PointF{};
    ASSERT_TRUE(ProjectFile::Save(path, d));
    EXPECT_EQ(ReadAll(path).substr(83),
              BlockBytes({{"FREE", FreePayload(2, 2.0f, {{-120.5f, 30.25f}, {UNSET_COORD, UNSET_COORD}})}}));
    CVantelData loaded;
    ASSERT_EQ(ProjectFile::Load(path, loaded), Result::Ok);
    ExpectSameStoredMembers(loaded, d);
}

// A freeform entry that does not fit the points never costs them: a count
// that is not theirs leaves every place unset; an entry too short for its
// count ends the block there, keeping what whole entries before it held.
TEST(ProjectFile, DamagedOrMismatchedFreeformEntriesKeepThePoints)
{
    struct Case {
        const char* name;
        std::string after;
        bool placed;  // the two places of FreeformModel were read
        float falloff;
        GradientShape shape = GradientShape::Freeform;
    };
    const std::string shape = ShapePayload(5, 0.0f, UNSET_COORD, 0);
    const std::string whole = FreePayload(2, 3.5f, {{-120.5f, 30.25f}, {99.0f, -180.0f}});
    // A count that is not 2 keeps the falloff it read (4.0) but leaves every place unset. A
    // payload too short for its count, such as 23 of 24 bytes, a count of 0xFFFFFFFF, or only 4
    // bytes, drops the whole entry, so the falloff returns to 2.0. A damaged SHAP after a whole
    // FREE keeps the places but reads as OfType.
    const Case cases[] = {
        {.name = "whole", .after = BlockBytes({{"SHAP", shape}, {"FREE", whole}}), .placed = true, .falloff = 3.5f},
        {.name = "longer payload", .after = BlockBytes({{"SHAP", shape}, {"FREE", whole + "later"}}),
         .placed = true, .falloff = 3.5f},
        {.name = "count of three points",
         .after = BlockBytes({{"SHAP", shape}, {"FREE", FreePayload(3, 4.0f, {{1, 2}, {3, 4}, {5, 6}})}}),
         .placed = false, .falloff = 4.0f},
        {.name = "count of one point", .after = BlockBytes({{"SHAP", shape}, {"FREE", FreePayload(1, 4.0f, {{1, 2}})}}),
         .placed = false, .falloff = 4.0f},
        {.name = "too short for its count", .after = BlockBytes({{"SHAP", shape}, {"FREE", whole.substr(0, 23)}}),
         .placed = false, .falloff = 2.0f},
        {.name = "count beyond the file", .after = BlockBytes({{"SHAP", shape}, {"FREE", FreePayload(0xFFFFFFFF, 4.0f, {})}}),
         .placed = false, .falloff = 2.0f},
        {.name = "no room for the falloff", .after = BlockBytes({{"SHAP", shape}, {"FREE", whole.substr(0, 4)}}),
         .placed = false, .falloff = 2.0f},
        {.name = "file ends inside the payload", .after = BlockBytes({{"SHAP", shape}, {"FREE", whole}}).substr(0, 40),
         .placed = false, .falloff = 2.0f},
        {.name = "shape damaged after the places", .after = BlockBytes({{"FREE", whole}, {"SHAP", shape.substr(0, 3)}}),
         .placed = true, .falloff = 3.5f, .shape = GradientShape::OfType},
    };
    ScratchDir dir;
    const std::string path = dir.Path("d.vantelproj");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(path, RadialExample83() + c.after);
        CVantelData loaded = FreeformModel();
        // Loading starts with places set and a falloff of 7.0. Every case must either take the
        // values from the file or reset them, never keep these.
        loaded.m_falloff = 7.0f;
        ASSERT_EQ(ProjectFile::Load(path, loaded), Result::Ok);
        ASSERT_EQ(loaded.m_points.size(), 2u);
        EXPECT_EQ(loaded.m_points[1].color, 0xFF4EC0BBu);
        EXPECT_EQ(loaded.m_shape, c.shape);
        EXPECT_EQ(loaded.m_falloff, c.falloff);
        // Checks one coordinate of each point: x of the first place and y of the second.
        EXPECT_EQ(loaded.m_points[0].place.x, c.placed ? -120.5f : UNSET_COORD);
        EXPECT_EQ(loaded.m_points[1].place.y, c.placed ? -180.0f : UNSET_COORD);
    }
}
