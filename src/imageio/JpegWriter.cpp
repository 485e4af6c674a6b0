// Image output library (src/imageio/, lumora_imageio): no Qt, depends on render/, model/ and platform/ only.
#include "JpegWriter.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#include "platform/TaskProgress.h"
#include "render/Bitmap.h"

namespace lumora {

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void OnJpegError(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void OnJpegMessage(j_common_ptr) {}

// Everything that may raise a libjpeg error. Only trivially destructible
// objects live between the setjmp and the calls that may longjmp.
bool Encode(jpeg_compress_struct& cinfo, ErrorManager& err, const Bitmap& bitmap, FILE* out, int quality,
            TaskProgress* progress)
{
    if (setjmp(err.jump))
        return false;
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = JDIMENSION(bitmap.Width());
    cinfo.image_height = JDIMENSION(bitmap.Height());
    // The pixels are the bytes B, G, R, A in memory.
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(bitmap.Row(int(cinfo.next_scanline))));
        jpeg_write_scanlines(&cinfo, &row, 1);
        if (progress && !progress->Report(double(cinfo.next_scanline) / double(cinfo.image_height)))
            return false;
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

}  // namespace

bool JpegWriter::Write(const Bitmap& bitmap, FILE* out, int quality, TaskProgress* progress)
{
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnJpegError;
    err.base.output_message = OnJpegMessage;
    const bool ok = Encode(cinfo, err, bitmap, out, quality, progress);
    jpeg_destroy_compress(&cinfo);
    return ok;
}

}  // namespace lumora
