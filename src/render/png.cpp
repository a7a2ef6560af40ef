#include "render/png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace render {
namespace {

// libpng reports errors by longjmp; everything that needs cleaning up lives
// outside this function, so nothing is skipped.
bool encode(std::FILE* file, png_structp png, png_infop info, const Pixel* pixels, int width, int height,
            int stride, png_bytep row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const Pixel* in = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<png_byte>(in[x] >> 16);
            row[3 * x + 1] = static_cast<png_byte>(in[x] >> 8);
            row[3 * x + 2] = static_cast<png_byte>(in[x]);
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    return true;
}

// The caller reports a failure in its own words; libpng's would be a second line.
[[noreturn]] void quietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quietWarning(png_structp, png_const_charp) {}

}  // namespace

bool writePng(const std::string& path, const Pixel* pixels, int width, int height, int stride) {
    if (width <= 0 || height <= 0) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    const bool ok = info && encode(file, png, info, pixels, width, height, stride, row.data());
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (std::fclose(file) == 0 && ok) return true;
    const int error = errno;
    std::remove(path.c_str());  // a picture cut short is none
    errno = error;
    return false;
}

}  // namespace render
