// A picture prepared at build time at the size the window first shows it:
// 32-bit premultiplied pixels, rows top-down, as TBitmapPixels holds them.
#pragma once

#include <cstdint>
#include <span>

struct TPreparedPicture {
    int Width = 0;
    int Height = 0;
    std::span<const std::uint32_t> Pixels;
};
