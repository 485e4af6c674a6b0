// Saving an image as the program does: encode, write, fsync and rename over
// the target (WriteImageFile), on rendered gradients. Each PNG case has an
// anchor in the same run: libpng with its defaults saving the same pixels
// the same way. The files go to the temporary folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "LibpngWriter.h"
#include "Ratios.h"
#include "imageio/ImageFormat.h"
#include "model/CVantelData.h"
#include "platform/AtomicFile.h"
#include "render/Bitmap.h"

namespace lumora::bench {
namespace {

// Width and height in pixels. The third PNG size is neither square nor a power of two.
struct Size {
    int width;
    int height;
};
// Each size is registered with every type below, opaque and translucent, for both the program's
// encoder and libpng: 3 × 4 × 2 cases per encoder.
constexpr Size kPngSizes[] = {{2048, 2048}, {8192, 8192}, {3001, 1003}};

struct TypeName {
    GradientType type;
    const char* name;
};
constexpr TypeName kTypes[] = {
    {TopToBottom, "TopToBottom"}, {LeftToRight, "LeftToRight"}, {Diagonal, "Diagonal"}, {Radial, "Radial"}};

// Four points at 0, 35, 70 and 100. When translucent, only the points at 35 and 100 take alpha
// 0x80; the other two stay opaque. A null result from Render makes BM_Save skip the case.
std::shared_ptr<Bitmap> RenderedGradient(GradientType type, Size size, bool translucent)
{
    CVantelData data;
    data.m_width = size.width;
    data.m_height = size.height;
    data.m_type = type;
    const uint32_t alpha = translucent ? 0x80000000u : 0xFF000000u;
    data.m_points = {{0.0f, 0xFFFFFFFFu, 0}, {35.0f, alpha | 0x4EC0BBu, 0}, {70.0f, 0xFF203080u, 0},
                     {100.0f, alpha | 0xE07020u, 0}};
    return data.Render();
}

// The process id keeps two benchmark processes from sharing a file. For example, pid 4242 and
// "a.png" give <temp>/lumora-bench-4242-a.png.
std::string TargetPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("lumora-bench-" + std::to_string(getpid()) + "-" + name))
        .string();
}

// The program's save, or the same with libpng's defaults as the encoder.
bool SaveWithLibpng(const Bitmap& bitmap, const std::string& path)
{
    // The && chain stops at the first failure: a failed Open skips encoding, and a failed encode
    // skips Commit.
    AtomicFile file(path);
    return file.Open() && WriteWithLibpngDefaults(bitmap, file.Stream()) && file.Commit();
}

using Save = bool (*)(const Bitmap&, const std::string&);

// Every iteration saves over the same path, so the file left at the end is the last iteration's.
void BM_Save(benchmark::State& state, const std::shared_ptr<Bitmap>& bitmap, Save save, const std::string& file)
{
    if (!bitmap) {
        state.SkipWithError("render failed");
        return;
    }
    const std::string path = TargetPath(file);
    for (auto _ : state) {
        if (!save(*bitmap, path)) {
            state.SkipWithError("save failed");
            break;
        }
    }
    // st is zero-initialised, so if stat fails (no save ever succeeded), file_KiB reports 0
    // instead of garbage. The file is removed after its size is read.
    struct stat st{};
    stat(path.c_str(), &st);
    unlink(path.c_str());
    const double pixels = double(bitmap->PixelCount());
    // kIsRate divides the count by the measured time. For example, 5 iterations at 2048×2048 count
    // 5 × 4,194,304 / 1e6 ≈ 20.97 Mpixel before that division.
    state.counters["Mpixel/s"] = benchmark::Counter(pixels * double(state.iterations()) / 1e6,
                                                    benchmark::Counter::kIsRate);
    state.counters["file_KiB"] = double(st.st_size) / 1024.0;
}

// Gives names such as "Save/png/Radial/3001x1003/rgba". PngRatioPairs rebuilds these names, so any
// change here must produce the same names in both places.
std::string PngName(const char* encoder, const TypeName& t, Size size, bool translucent)
{
    return std::string("Save/") + encoder + "/" + t.name + "/" + std::to_string(size.width) + "x" +
           std::to_string(size.height) + (translucent ? "/rgba" : "/rgb");
}

// Bitmaps are rendered when the benchmark runs, not when it is registered.
void Register(const std::string& name, GradientType type, Size size, bool translucent, const char* file, Save save)
{
    // The lambda captures by value; file is a string literal, so the pointer stays valid. The
    // bitmap is rendered inside the lambda, outside the timed loop of BM_Save.
    auto* b = benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        BM_Save(state, RenderedGradient(type, size, translucent), save, file);
    });
    // The pixel product is taken in 64 bits. Only 8192×8192 (67,108,864) passes 16,000,000;
    // 2048×2048 (4,194,304) and 3001×1003 (3,010,003) keep automatic iteration counts.
    b->Unit(benchmark::kMillisecond)->UseRealTime();
    // libpng needs seconds for one large image.
    if (size.width * int64_t{size.height} > 16'000'000)
        b->Iterations(1)->Repetitions(3);
}

[[maybe_unused]] const bool kRegistered = [] {
    // A captureless lambda, so it converts to the Save function pointer.
    const Save ours = [](const Bitmap& bitmap, const std::string& path) {
        return WriteImageFile(bitmap, ImageFormat::Png, path);
    };
    for (Size size : kPngSizes)
        for (const TypeName& t : kTypes)
            for (bool translucent : {false, true}) {
                // The two encoders write to distinct file names, so their targets never collide.
                Register(PngName("png", t, size, translucent), t.type, size, translucent, "a.png", ours);
                Register(PngName("libpng", t, size, translucent), t.type, size, translucent, "b.png",
                         &SaveWithLibpng);
            }
    // JPEG and BMP each have a single case and no anchor in PngRatioPairs.
    Register("Save/jpeg/Radial/2048x2048/rgb", Radial, {2048, 2048}, false, "c.jpg",
             [](const Bitmap& bitmap, const std::string& path) {
                 return WriteImageFile(bitmap, ImageFormat::Jpeg, path);
             });
    Register("Save/bmp/Radial/2048x2048/rgb", Radial, {2048, 2048}, false, "d.bmp",
             [](const Bitmap& bitmap, const std::string& path) {
                 return WriteImageFile(bitmap, ImageFormat::Bmp, path);
             });
    return true;
}();

}  // namespace

// Walks the same three loops as the registration, giving 24 product/anchor pairs.
std::vector<RatioPair> PngRatioPairs()
{
    std::vector<RatioPair> pairs;
    for (Size size : kPngSizes)
        for (const TypeName& t : kTypes)
            for (bool translucent : {false, true})
                pairs.push_back({PngName("png", t, size, translucent), PngName("libpng", t, size, translucent)});
    return pairs;
}

}  // namespace lumora::bench
