#pragma once

#include <string>
#include <vector>

namespace lumora::bench {

// A product benchmark and the anchor it is compared with.
struct RatioPair {
    std::string product;
    std::string anchor;
};

// The render/anchor pairs registered by RenderBench.cpp, in report order.
std::vector<RatioPair> RenderRatioPairs();
// The PNG save/libpng save pairs registered by WriterBench.cpp.
std::vector<RatioPair> PngRatioPairs();

}  // namespace lumora::bench
