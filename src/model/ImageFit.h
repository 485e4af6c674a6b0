#pragma once

namespace lumora {

// How a picture meets an image of other proportions than its own.
enum class ImageFit {
    Stretch,  // each side scaled on its own: shapes follow the image
    Cover,    // scaled alike until the image is covered, overflow cut off
    Contain,  // scaled alike until the picture fits inside the image
};

}  // namespace lumora
