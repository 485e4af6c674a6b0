#pragma once

// Running a check on every SIMD target the program was compiled for: kernels
// exist once per target, and dynamic dispatch runs the best one the
// processor has, so a fault in one target's code could hide behind another.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <hwy/targets.h>

// The targets compiled in that this processor supports, best first
// (Highway's lower bits are the better targets).
inline std::vector<int64_t> SimdTargets() { return hwy::SupportedAndGeneratedTargets(); }

inline std::string TargetLabel(int64_t target)
{
    const std::string name = hwy::TargetName(target);
    return name != "Unknown" ? name : "Target" + std::to_string(target);
}

// Makes dynamic dispatch choose target while it lives, and leaves the choice
// to Highway again when it goes, also when a check fails on the way. Highway
// caches the chosen target; SetSupportedTargetsForTest resets that cache, so
// the next dispatched call chooses again among the given targets.
class OnlyTarget {
public:
    explicit OnlyTarget(int64_t target) { hwy::SetSupportedTargetsForTest(target); }
    ~OnlyTarget() { hwy::SetSupportedTargetsForTest(0); }
    OnlyTarget(const OnlyTarget&) = delete;
    OnlyTarget& operator=(const OnlyTarget&) = delete;
};

// Runs check once with each of targets chosen, its failures traced with the
// target's name. A fatal failure ends that target's run, not the others'.
template <class Check>
void OnTargets(const std::vector<int64_t>& targets, const Check& check)
{
    for (int64_t target : targets) {
        SCOPED_TRACE("SIMD target " + TargetLabel(target));
        const OnlyTarget only(target);
        if (hwy::SupportedTargets() != target) {
            ADD_FAILURE() << TargetLabel(target) << " is not selectable";
            continue;
        }
        check();
    }
}

template <class Check>
void OnEachTarget(const Check& check)
{
    OnTargets(SimdTargets(), check);
}
