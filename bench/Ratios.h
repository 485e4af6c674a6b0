#pragma once

#include <string>
#include <vector>

namespace lumora::bench {

// A render benchmark and the anchor its time is compared with.
struct RatioPair {
    std::string render;
    std::string anchor;
};

// The render/anchor pairs registered by RenderBench.cpp, in report order.
std::vector<RatioPair> RenderRatioPairs();

}  // namespace lumora::bench
