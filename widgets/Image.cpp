#include "Image.h"

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) {}

bool TImage::LoadFromPng(std::span<const unsigned char> data) {
    FPng = {};
    FPrepared = {};
    FPicture = DecodePng(data).Picture;
    FPictureWidth = FPicture.Width;
    FPictureHeight = FPicture.Height;
    FShown = {};
    Invalidate();
    return !FPicture.Empty();
}

void TImage::LoadFromPng(std::span<const unsigned char> data, const TPreparedPicture& prepared) {
    FPng = data;
    FPrepared = prepared;
    FPicture = {};
    FPictureWidth = prepared.SourceWidth;
    FPictureHeight = prepared.SourceHeight;
    FShown = {};
    Invalidate();
}

TBitmapPixels TImage::Scaled(int width, int height) {
    if (width == FPrepared.Width && height == FPrepared.Height)
        return {width, height, {FPrepared.Pixels.begin(), FPrepared.Pixels.end()}};
    if (!FPng.empty()) {
        FPicture = DecodePng(FPng).Picture;
        FPng = {};
    }
    return ScalePicture(FPicture, width, height);
}

void TImage::Paint() {
    const RECT target = FitProportional(FPictureWidth, FPictureHeight, Width(), Height());
    const int width = target.right - target.left;
    const int height = target.bottom - target.top;
    if (width <= 0 || height <= 0)
        return;
    const COLORREF background = ColorToRGB(Color());
    if (FShown.Width != width || FShown.Height != height || FShownBackground != background) {
        FShown = Scaled(width, height);
        CompositeOver(FShown, background);
        FShownBackground = background;
    }
    if (FShown.Empty())
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // rows top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(Canvas.Handle(), target.left, target.top, static_cast<DWORD>(width),
                      static_cast<DWORD>(height), 0, 0, 0, static_cast<UINT>(height),
                      FShown.Pixels.data(), &info, DIB_RGB_COLORS);
}
