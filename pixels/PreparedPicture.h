// A picture decoded and scaled at build time to the size at which the window
// first shows it (cmake/PreparedPicture.cmake): 32-bit premultiplied pixels,
// rows top-down, as TBitmapPixels holds them, and the size of the picture it
// was scaled from.
#pragma once

#include <cstdint>
#include <span>

struct TPreparedPicture {
    int Width = 0;
    int Height = 0;
    std::span<const std::uint32_t> Pixels;
    int SourceWidth = 0;
    int SourceHeight = 0;
};
