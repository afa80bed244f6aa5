// A picture painted by its parent window, scaled with its proportions kept to
// fit the control's box (smaller or larger) and centred in it.
#pragma once

#include <span>

#include "Control.h"
#include "Picture.h"
#include "PreparedPicture.h"

class TImage : public TGraphicControl {
  public:
    explicit TImage(TComponent* AOwner);

    // Decodes PNG data; false, and no picture, when they cannot be read.
    bool LoadFromPng(std::span<const unsigned char> data);
    // Shows PNG data that live as long as the image, of which prepared holds
    // the picture already scaled to one size: while the picture is shown at
    // that size, it is painted from prepared and the data are not decoded.
    void LoadFromPng(std::span<const unsigned char> data, const TPreparedPicture& prepared);
    int PictureWidth() const { return FPictureWidth; }
    int PictureHeight() const { return FPictureHeight; }

  protected:
    void Paint() override;

  private:
    // The picture at width x height, before it is laid over the background.
    TBitmapPixels Scaled(int width, int height);

    std::span<const unsigned char> FPng;  // not decoded yet; not owned
    TPreparedPicture FPrepared;
    TBitmapPixels FPicture;
    int FPictureWidth = 0;
    int FPictureHeight = 0;
    TBitmapPixels FShown;  // scaled and put over the background, as last painted
    COLORREF FShownBackground = 0;
};
