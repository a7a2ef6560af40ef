// PNG files of rendered pixels, through libpng.
#pragma once

#include <string>

#include "render/render.h"

namespace render {

// Writes `height` scan lines of `width` pixels, `stride` pixels apart, as an
// 8-bit RGB PNG. False when the file cannot be written (errno says why), and
// a file it made is removed again.
bool writePng(const std::string& path, const Pixel* pixels, int width, int height, int stride);
inline bool writePng(const std::string& path, const Frame& frame) {
    return writePng(path, frame.pixels.data(), frame.width, frame.height, frame.width);
}

}  // namespace render
