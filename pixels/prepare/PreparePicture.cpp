// Build tool, run on the build machine: decodes a PNG file and scales it to the
// size at which the window first shows it, with the program's own picture code,
// and writes a C++ source that returns those pixels. The program then starts
// without decoding or scaling the picture.
//
//   prepare-picture INPUT.png WIDTH HEIGHT OUTPUT.cpp FUNCTION HEADER
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PictureScaling.h"
#include "PngDecoder.h"

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: prepare-picture INPUT.png WIDTH HEIGHT OUTPUT.cpp FUNCTION HEADER\n");
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    const std::vector<unsigned char> png{std::istreambuf_iterator<char>(input), {}};
    const TPngDecoding decoded = DecodePng(png);
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    const TBitmapPixels scaled = ScalePicture(decoded.Picture, width, height);
    if (decoded.Status != PngStatus::Decoded || scaled.Empty()) {
        std::fprintf(stderr, "prepare-picture: %s cannot be decoded and scaled to %d x %d\n", argv[1],
                     width, height);
        return 1;
    }
    std::string name = argv[1];
    name = name.substr(name.find_last_of("/\\") + 1);
    std::ofstream output(argv[4], std::ios::binary);
    output << "// Made by prepare-picture from " << name << " at " << width << " x " << height
           << "; do not edit.\n#include \"" << argv[6] << "\"\n\nnamespace {\nconst std::uint32_t kPixels[] = {";
    char pixel[16];
    for (std::size_t i = 0; i < scaled.Pixels.size(); ++i) {
        std::snprintf(pixel, sizeof pixel, "0x%08x,", static_cast<unsigned>(scaled.Pixels[i]));
        output << (i % 8 == 0 ? "\n    " : " ") << pixel;
    }
    output << "\n};\n}\n\nTPreparedPicture " << argv[5] << "() { return {" << width << ", " << height
           << ", kPixels, " << decoded.Picture.Width << ", " << decoded.Picture.Height << "}; }\n";
    return output ? 0 : 1;
}
