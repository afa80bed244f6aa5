/*
 * Builds PNG files for the decoder tests from their parts. Header fills the thirteen-byte IHDR
 * body, Chunk frames any body with its length, type and CRC, Deflate turns bytes into a zlib
 * stream, and Png puts the signature before chunks that are already built. SimplePng chains these
 * in the order IHDR, extras, one IDAT, IEND. FilterRows prepares the filtered rows that go into
 * IDAT, as an encoder would.
 */
#include "PngWriter.h"

#include <cstdlib>
#include <stdexcept>

#include <zlib.h>

namespace ostrafel::test {
namespace {

void AppendBigEndian32(Bytes& out, std::uint32_t value) {
    // High byte first, as PNG stores every multi-byte number.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

// The predictor of the PNG definition: whichever neighbour is nearest to a + b - c.
int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    // Ties go to a first, then to b, so the test picture's ties resolve as the comments there
    // expect.
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

}  // namespace

Bytes Chunk(std::string_view type, const Bytes& body) {
    Bytes out;
    AppendBigEndian32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), body.begin(), body.end());
    // The CRC covers the type and the body but not the four length bytes in front of them.
    uLong crc = crc32(0, out.data() + 4, static_cast<uInt>(out.size() - 4));
    AppendBigEndian32(out, static_cast<std::uint32_t>(crc));
    return out;
}

Bytes Header(std::uint32_t width, std::uint32_t height, int bitDepth, int colorType, int interlace) {
    Bytes body;
    AppendBigEndian32(body, width);
    AppendBigEndian32(body, height);
    // The compression and filter method bytes are always 0.
    for (int value : {bitDepth, colorType, 0, 0, interlace})
        body.push_back(static_cast<unsigned char>(value));
    return body;
}

Bytes Deflate(const Bytes& data) {
    // compressBound gives the worst-case size for level 9; the buffer is then cut to the size
    // compress2 reports.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9) != Z_OK)
        throw std::runtime_error("compress2");
    out.resize(size);
    return out;
}

Bytes Png(std::initializer_list<Bytes> chunks) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Bytes& chunk : chunks)
        out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

Bytes SimplePng(std::uint32_t width, std::uint32_t height, int bitDepth, int colorType,
                const Bytes& rows, std::initializer_list<Bytes> extra) {
    Bytes out = Png({Chunk("IHDR", Header(width, height, bitDepth, colorType))});
    for (const Bytes& chunk : extra)
        out.insert(out.end(), chunk.begin(), chunk.end());
    for (const Bytes& chunk : {Chunk("IDAT", Deflate(rows)), Chunk("IEND", {})})
        out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

Bytes FilterRows(const Bytes& pixels, std::size_t rowBytes, std::size_t step, int filter) {
    Bytes out;
    // pixels must hold whole rows, because the loop reads rowBytes bytes from each start.
    for (std::size_t start = 0; start < pixels.size(); start += rowBytes) {
        out.push_back(static_cast<unsigned char>(filter));
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const int x = pixels[start + i];
            // Neighbours outside the picture count as 0: there is no left neighbour in the first
            // pixel and no row above in the first row.
            const int a = i >= step ? pixels[start + i - step] : 0;
            const int b = start > 0 ? pixels[start - rowBytes + i] : 0;
            const int c = start > 0 && i >= step ? pixels[start - rowBytes + i - step] : 0;
            // filter indexes this array, so it must be 0 to 4; (a + b) / 2 rounds down, as the
            // Average filter requires.
            const int predictions[] = {0, a, b, (a + b) / 2, Paeth(a, b, c)};
            // The cast wraps mod 256; for example, x = 10 and a = 250 give -240 and store 16,
            // which a decoder adds back mod 256.
            out.push_back(static_cast<unsigned char>(x - predictions[filter]));
        }
    }
    return out;
}

}  // namespace ostrafel::test
