#include "LibpngWriter.h"

#include <csetjmp>
#include <png.h>

#include "render/Bitmap.h"

namespace lumora::bench {

namespace {

[[noreturn]] void OnPngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Everything that may raise a libpng error. Only trivially destructible
// objects live between the setjmp and the calls that may longjmp.
bool Encode(png_structp png, png_infop info, const Bitmap& bitmap, FILE* out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, out);
    const int colorType = bitmap.HasAlpha() ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    png_set_IHDR(png, info, png_uint_32(bitmap.Width()), png_uint_32(bitmap.Height()), 8, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The pixels are the bytes B, G, R, A in memory.
    png_set_bgr(png);
    if (!bitmap.HasAlpha())
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < bitmap.Height(); ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(bitmap.Row(y)));
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool WriteWithLibpngDefaults(const Bitmap& bitmap, FILE* out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    const bool ok = info && Encode(png, info, bitmap, out);
    png_destroy_write_struct(&png, &info);
    return ok;
}

}  // namespace lumora::bench
