#pragma once

// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.

#include <cstdio>
#include <memory>
#include <string>

#include "ExportSettings.h"
#include "model/CVantelData.h"
#include "platform/AtomicFile.h"

namespace lumora {

class Bitmap;
class TaskProgress;

// One export of a model, the same for the window and lumora-render: the
// picture rendered at the model's size and encoded, or drawn as SVG, into a
// file by way of an atomic write or into a stream. A format without alpha
// (JPEG, BMP) gets a transparent picture drawn over the settings' background.
class ExportJob {
public:
    // NoSvgShape: SVG has no gradient of the model's shape; nothing is written.
    enum class Result { Written, CannotRender, Stopped, WriteProtected, Refused, CannotWrite, NoSvgShape };
    struct Outcome {
        Result result = Result::Written;
        int error = 0;  // the system's reason for CannotWrite, 0 when unknown
        AtomicFile::Kind found = AtomicFile::Kind::File;  // what Refused found at the path
    };

    ExportJob(CVantelData data, ExportSettings settings);

    // Renders, then writes path atomically, or straight into a character
    // device or FIFO: on any failure, a stop included, the file is left as it
    // was and no temporary file remains. An existing write-protected file is
    // refused, and so are folders, block devices and sockets (Refused).
    Outcome WriteFile(const std::string& path, TaskProgress* progress = nullptr) const;
    // Renders, then writes to out and flushes it.
    Outcome WriteStream(FILE* out, TaskProgress* progress = nullptr) const;

private:
    // The picture for an image format; null for SVG, which needs none.
    Outcome Render(TaskProgress* progress, std::shared_ptr<const Bitmap>& bitmap) const;
    bool Encode(const Bitmap* bitmap, FILE* out, TaskProgress* progress) const;
    static Outcome Failed(TaskProgress* progress, int error);

    CVantelData m_data;
    ExportSettings m_settings;
};

}  // namespace lumora
