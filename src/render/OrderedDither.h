#pragma once

namespace lumora {

// Offsets in (-0.5, 0.5) added to exact channel values before they are rounded
// to 8 bits: a 16 x 16 ordered (Bayer) pattern. A run of pixels whose exact
// value lies between two levels then shows both, in proportion, instead of a
// flat band; a value that is already whole stays as it is. The pattern is
// fixed, so the output is the same on every run.
class OrderedDither {
public:
    static constexpr int kPeriod = 16;

    // The offsets of image row j, repeated: Row(j)[c % kPeriod + k] is the
    // offset of column c + k, for k below kPeriod.
    static const float* Row(int j);
};

}  // namespace lumora
