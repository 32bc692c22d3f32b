// Writing the icon files without an image library: PNG compressed with deflate's fixed
// Huffman code, which every reader accepts, and SVG as plain text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// CRC-32 as PNG chunks use it (ISO 3309, reflected 0xEDB88320).
std::uint32_t crc32(std::span<const std::uint8_t> bytes);

// Adler-32, the zlib stream's trailer.
std::uint32_t adler32(std::span<const std::uint8_t> bytes);

// A complete PNG file: 8-bit RGBA, no interlace, rows unfiltered. `rgba` holds
// width × height × 4 bytes, row by row; a size mismatch gives an empty result.
std::vector<std::uint8_t> encodePng(int width, int height, std::span<const std::uint8_t> rgba);

// A Windows icon file holding one image per size, each drawn by `draw(size)` as RGBA rows like
// encodePng's: 32-bit bitmaps below 256 px (every reader takes those), a PNG at 256 px (the
// only form an entry of that size has). Empty when a size is outside 1..256 or a drawing
// has the wrong size.
struct IcoImage {
    int size;
    std::vector<std::uint8_t> rgba;
};
std::vector<std::uint8_t> encodeIco(std::span<const IcoImage> images);

// The ship icon as a scalable picture of the same rectangles the PNGs are drawn from.
std::string shipIconSvg();
