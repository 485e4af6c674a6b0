// The gradient library at scale: reading a folder of 2,000 GIMP gradients
// (what the pane does off the user-interface thread before the list fills)
// and drawing one thumbnail (what it does for each row that comes into view).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "gradlib/GradientLibrary.h"
#include "render/Bitmap.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 2000;
constexpr int kBrokenEvery = 100;  // one broken file in a hundred

// A scratch folder of kFiles gradients: the built-in ones again and again
// under other names, every kBrokenEvery-th one cut short.
class GradientFolder {
public:
    GradientFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "lumora-bench-XXXXXX").string();
        m_path = mkdtemp(pattern.data()) ? pattern : "";
        std::vector<std::string> texts;
        for (const fs::directory_entry& file : fs::directory_iterator(lumora::LibraryFolders::BuiltIn())) {
            std::ifstream in(file.path());
            texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        for (int i = 0; i < kFiles && !texts.empty(); ++i) {
            const std::string& text = texts[size_t(i) % texts.size()];
            std::ofstream(m_path + "/g" + std::to_string(i) + ".ggr")
                << (i % kBrokenEvery == 0 ? text.substr(0, text.size() / 2) : text);
        }
    }
    ~GradientFolder()
    {
        std::error_code error;
        fs::remove_all(m_path, error);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

void BM_LoadFolderOf2000(benchmark::State& state)
{
    const GradientFolder folder;
    size_t entries = 0;
    for (auto _ : state) {
        const lumora::GradientLibrary library = lumora::GradientLibrary::Load({{lumora::LibraryGroup::Mine, folder.Path()}});
        entries = library.Entries().size();
        benchmark::DoNotOptimize(library.Entries().data());
    }
    state.counters["files"] = double(entries);
}
BENCHMARK(BM_LoadFolderOf2000)->Unit(benchmark::kMillisecond);

void BM_Thumbnail(benchmark::State& state)
{
    const lumora::GradientLibrary library =
        lumora::GradientLibrary::Load({{lumora::LibraryGroup::Lumora, lumora::LibraryFolders::BuiltIn()}});
    const lumora::LibraryEntry* sunset = library.Find("Sunset");
    if (!sunset) {
        state.SkipWithError("no built-in Sunset");
        return;
    }
    lumora::CVantelData data = *sunset->gradient;
    data.m_width = 96;
    data.m_height = 40;
    data.m_type = lumora::LeftToRight;
    for (auto _ : state)
        benchmark::DoNotOptimize(data.Render());
}
BENCHMARK(BM_Thumbnail)->Unit(benchmark::kMicrosecond);

}  // namespace
