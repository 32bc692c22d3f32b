// The icon file writers: the checksums against their published check values, the
// PNG's framing read back chunk by chunk, its pixels inflated, and the SVG's rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <regex>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "icon_files.h"
#include "render/ship_icon.h"

namespace {

// Encoder output is decoded by small readers written here and compared with the input pixels. A
// PNG goes through readChunks, which splits it and checks each CRC; the IDAT data then goes to
// inflate, which pulls bits from a BitReader and symbols from fixedSymbol, and the result must
// equal the rows with their filter bytes. Icon files are read at fixed offsets with little, and
// SVG text with a regular expression. Both PNG readers call the crc32 and adler32 under test, so
// the fixed values in the checksum test are what anchor them.
std::span<const std::uint8_t> bytesOf(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(Checksums, MatchTheirCheckValues) {
    // The low Adler sum reaches 1 + 100000 * 255 = 25500001, which modulo 65521 is 12332, the
    // 0x302C that ends the expected value.
    const std::vector<std::uint8_t> ones(100000, 0xFF);  // long enough for Adler's modulus to wrap
    struct Case {
        std::span<const std::uint8_t> bytes;
        std::uint32_t crc, adler;
        const char* what;
    };
    const Case cases[] = {
        {bytesOf(""), 0x00000000u, 0x00000001u, "empty"},
        {bytesOf("123456789"), 0xCBF43926u, 0x091E01DEu, "the CRC check string"},
        {bytesOf("Wikipedia"), 0xADAAC02Eu, 0x11E60398u, "the Adler example"},
        {bytesOf("IEND"), 0xAE426082u, 0x02D70121u, "the last PNG chunk's type"},
        {ones, 0x68C6CEC4u, 0x149A302Cu, "100000 bytes of 0xFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(crc32(c.bytes), c.crc) << c.what;
        EXPECT_EQ(adler32(c.bytes), c.adler) << c.what;
    }
}

// Reads four bytes, highest first, as PNG and the zlib trailer store them. Each byte is widened
// before its shift because a byte of 0x80 or more moved up 24 places would not fit a signed int.
// at() throws on a short buffer, which fails the test.
std::uint32_t big32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t{b.at(at)} << 24 | std::uint32_t{b.at(at + 1)} << 16 | std::uint32_t{b.at(at + 2)} << 8 |
           b.at(at + 3);
}

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

// Splits a PNG into chunks, checking each one's CRC on the way.
std::vector<Chunk> readChunks(const std::vector<std::uint8_t>& png) {
    std::vector<Chunk> chunks;
    // Skips the eight signature bytes, which the caller compares itself.
    std::size_t at = 8;
    while (at < png.size()) {
        const std::uint32_t length = big32(png, at);
        // The length field counts only the data, while the CRC covers type and data, hence the
        // four extra bytes. For an empty IEND the span is just its four type letters and the CRC
        // sits at offset 8.
        const std::span<const std::uint8_t> typed(png.data() + at + 4, length + 4);
        EXPECT_EQ(big32(png, at + 8 + length), crc32(typed)) << "chunk at " << at;
        chunks.push_back({std::string(typed.begin(), typed.begin() + 4), {typed.begin() + 4, typed.end()}});
        // Length, type and CRC take four bytes each on top of the data.
        at += 12 + length;
    }
    // Holds only if the last chunk ends exactly at the end of the file, with no stray bytes after
    // it.
    EXPECT_EQ(at, png.size());
    return chunks;
}

// Reads deflate's bits, least significant first.
struct BitReader {
    // Held by reference, so the vector must outlive the reader.
    const std::vector<std::uint8_t>& bytes;
    // Position counted in bits from the start of the buffer: bit 19 is bit 3 of byte 2. inflate
    // also moves it directly, to skip the header and to align stored blocks.
    std::size_t bit = 0;
    // The first bit read becomes bit 0 of the result, and asking for 0 bits returns 0 without
    // moving, which codes with no extra bits rely on. The bits 1, 1, 0 give 3 here but 6 from
    // code().
    unsigned take(int n) {
        unsigned v = 0;
        for (int i = 0; i < n; ++i, ++bit) v |= ((bytes.at(bit / 8) >> (bit % 8)) & 1u) << i;
        return v;
    }
    unsigned code(int n) {  // a Huffman code, most significant bit first
        unsigned v = 0;
        for (int i = 0; i < n; ++i) v = v << 1 | take(1);
        return v;
    }
};

// One symbol of the fixed literal/length code, read 7, 8 or 9 bits long.
unsigned fixedSymbol(BitReader& in) {
    // Codes are prefix-free, so the value of the first 7 bits tells whether more follow. Up to
    // 0x17 they stand for 256 to 279: end of block and the shorter lengths.
    unsigned c = in.code(7);
    if (c <= 0x17) return 256 + c;
    c = c << 1 | in.take(1);
    // Eight-bit codes 0x30 to 0xBF are the literals 0 to 143, so 0x71 is 0x41, the letter A.
    if (c >= 0x30 && c <= 0xBF) return c - 0x30;
    if (c >= 0xC0 && c <= 0xC7) return 280 + c - 0xC0;
    // What remains starts with 0xC8 or more and takes a ninth bit: 0x190 to 0x1FF are the literals
    // 144 to 255.
    return 144 + ((c << 1 | in.take(1)) - 0x190);
}

// Unpacks a zlib stream of stored and fixed-Huffman blocks, written from the format's
// tables rather than the writer's.
std::vector<std::uint8_t> inflate(const std::vector<std::uint8_t>& z) {
    static const unsigned lengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                          31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const unsigned distanceBase[] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                            33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                            1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    // The two header bytes, read as one big-endian number, must divide by 31: 0x78 0x01 is 30721,
    // or 31 * 991.
    EXPECT_EQ((z.at(0) << 8 | z.at(1)) % 31, 0) << "zlib header check bits";
    EXPECT_EQ(z.at(0) & 0x0F, 8) << "deflate";
    std::vector<std::uint8_t> raw;
    BitReader in{z, 16};
    bool last = false;
    while (!last) {
        last = in.take(1);
        const unsigned type = in.take(2);
        if (type == 0) {
            // A stored block's length starts on a byte boundary, so the rest of the current byte
            // is dropped; a position already on one stays put.
            in.bit = (in.bit + 7) / 8 * 8;
            const unsigned len = in.take(16), nlen = in.take(16);
            // The second length is the first one's complement: 5 is paired with 0xFFFA.
            EXPECT_EQ(len ^ nlen, 0xFFFFu);
            for (unsigned i = 0; i < len; ++i) raw.push_back(static_cast<std::uint8_t>(in.take(8)));
            continue;
        }
        EXPECT_EQ(type, 1u) << "only stored and fixed blocks are expected";
        // The expectation above does not stop the function, so it returns here rather than read
        // another block type with the fixed code.
        if (type != 1) return raw;
        for (unsigned symbol = fixedSymbol(in); symbol != 256; symbol = fixedSymbol(in)) {
            if (symbol < 256) {
                raw.push_back(static_cast<std::uint8_t>(symbol));
                continue;
            }
            const unsigned l = symbol - 257;
            // From the ninth length code on, every four codes gain one extra bit. Symbol 266 gives
            // l = 9, one extra bit and base 13, so length 13 or 14. The last code, l = 28, breaks
            // the pattern: it means exactly 258.
            const int lengthExtra = l < 8 || l == 28 ? 0 : static_cast<int>(l / 4 - 1);
            const unsigned length = lengthBase[l] + in.take(lengthExtra);
            const unsigned d = in.code(5);
            // Distance codes gain an extra bit every two codes: d = 10 has 4 extra bits on base
            // 33, covering 33 to 48.
            const int distanceExtra = d < 4 ? 0 : static_cast<int>(d / 2 - 1);
            const unsigned distance = distanceBase[d] + in.take(distanceExtra);
            EXPECT_LE(distance, raw.size()) << "a match reaches back before the start";
            // Without this return the unsigned subtraction below would wrap and index far outside
            // the output.
            if (distance > raw.size()) return raw;
            // Copies one byte at a time because a match may overlap its own output: distance 4
            // with length 258 repeats the last pixel over and over. The source moves along as raw
            // grows.
            for (unsigned i = 0; i < length; ++i) raw.push_back(raw[raw.size() - distance]);
        }
    }
    // The checksum begins at the next whole byte after the last block, and its four bytes must end
    // the stream.
    const std::size_t end = (in.bit + 7) / 8;
    EXPECT_EQ(big32(z, end), adler32(raw));
    EXPECT_EQ(end + 4, z.size());
    return raw;
}

TEST(Png, CompressesTheRowsAsUnfilteredRgba) {
    // Patterns that repeat at the writer's distances and one that never repeats.
    struct Case {
        const char* what;
        int w, h;
        std::uint8_t (*byte)(std::size_t i, std::size_t rowBytes);
        // Keeps compression honest: the flat image is 262144 bytes raw but must fit in 3000. Noise
        // may grow, up to 5 bytes per pixel.
        std::size_t atMost;  // bytes of the whole file
    };
    const Case cases[] = {
        {"one pixel", 1, 1, [](std::size_t, std::size_t) -> std::uint8_t { return 200; }, 200},
        {"a ramp", 3, 2, [](std::size_t i, std::size_t) { return static_cast<std::uint8_t>(i * 7 + 3); }, 200},
        {"one flat colour", 256, 256,
         [](std::size_t i, std::size_t) {
             constexpr std::uint8_t kSteel[] = {0x46, 0x82, 0xb4, 0xff};
             return kSteel[i % 4];
         },
         3000},
        {"rows of stripes", 200, 100,
         [](std::size_t i, std::size_t row) { return static_cast<std::uint8_t>(i % row / 40 * 50); }, 3000},
        {"noise", 64, 64, [](std::size_t i, std::size_t) { return static_cast<std::uint8_t>((i * 2654435761u) >> 13); },
         64 * 64 * 5},
    };
    for (const Case& c : cases) {
        const std::size_t rowBytes = static_cast<std::size_t>(c.w) * 4;
        std::vector<std::uint8_t> rgba(rowBytes * c.h);
        for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = c.byte(i, rowBytes);
        const auto png = encodePng(c.w, c.h, rgba);
        ASSERT_GE(png.size(), 8u);
        EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
                  (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
        EXPECT_LE(png.size(), c.atMost) << c.what;
        const auto chunks = readChunks(png);
        ASSERT_EQ(chunks.size(), 3u);
        EXPECT_EQ(chunks[0].type, "IHDR");
        EXPECT_EQ(chunks[1].type, "IDAT");
        EXPECT_EQ(chunks[2].type, "IEND");
        EXPECT_TRUE(chunks[2].data.empty());
        ASSERT_EQ(chunks[0].data.size(), 13u);
        EXPECT_EQ(big32(chunks[0].data, 0), static_cast<std::uint32_t>(c.w));
        EXPECT_EQ(big32(chunks[0].data, 4), static_cast<std::uint32_t>(c.h));
        // Bit depth 8, colour type 6 for RGBA, then the compression, filter and interlace methods,
        // all 0.
        EXPECT_EQ(std::vector<std::uint8_t>(chunks[0].data.begin() + 8, chunks[0].data.end()),
                  (std::vector<std::uint8_t>{8, 6, 0, 0, 0}));

        std::vector<std::uint8_t> expected;
        for (int y = 0; y < c.h; ++y) {
            // Each row is preceded by its filter type, 0 for none, so one pixel unpacks to 5
            // bytes.
            expected.push_back(0);
            const auto row = rgba.begin() + static_cast<std::ptrdiff_t>(y) * c.w * 4;
            expected.insert(expected.end(), row, row + c.w * 4);
        }
        EXPECT_EQ(inflate(chunks[1].data), expected) << c.what;
    }
}

TEST(Png, RefusesPixelsThatDoNotFitTheSize) {
    const std::vector<std::uint8_t> four(4 * 4 * 4);
    // 64 bytes are given where 4 by 3 needs 48. The next two cases have a byte count that does
    // match the product, 0 * 16 and -4 * -4, so they pass only if the sides themselves are
    // checked.
    EXPECT_TRUE(encodePng(4, 3, four).empty());
    EXPECT_TRUE(encodePng(0, 16, {}).empty());
    EXPECT_TRUE(encodePng(-4, -4, four).empty());
    EXPECT_FALSE(encodePng(4, 4, four).empty());
}

// Reads a little-endian number of up to four bytes, starting from its last and highest byte.
std::uint32_t little(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes; i-- > 0;) v = v << 8 | b.at(at + static_cast<std::size_t>(i));
    return v;
}

// Read back as a Windows reader does: the directory, then each entry's image at its
// offset, a bitmap's rows bottom-up in BGRA order behind a clear mask, or the PNG.
TEST(Ico, HoldsEverySizeAsWindowsReadsIt) {
    std::vector<IcoImage> images;
    for (const int size : {16, 33, 256}) {  // 33: mask rows padded to 32 bits
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
        // Neighbouring bytes differ by 13, so swapped channels or shifted pixels show up in the
        // comparisons.
        for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 13 + size);
        images.push_back({size, rgba});
    }
    const auto ico = encodeIco(images);
    ASSERT_GE(ico.size(), 6u + 16 * images.size());
    EXPECT_EQ(little(ico, 0, 2), 0u);
    EXPECT_EQ(little(ico, 2, 2), 1u);
    ASSERT_EQ(little(ico, 4, 2), images.size());
    // A 6-byte header and 16 bytes per entry put the first of three images at 54; after that, end
    // follows each image's last byte.
    std::size_t end = 6 + 16 * images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        const IcoImage& image = images[i];
        const auto side = static_cast<std::size_t>(image.size);
        const std::size_t entry = 6 + 16 * i;
        // One byte cannot hold 256, so that size is written as 0.
        EXPECT_EQ(ico.at(entry), image.size % 256) << image.size;
        EXPECT_EQ(ico.at(entry + 1), image.size % 256) << image.size;
        EXPECT_EQ(little(ico, entry + 6, 2), 32u);
        const std::uint32_t bytes = little(ico, entry + 8, 4), at = little(ico, entry + 12, 4);
        EXPECT_EQ(at, end) << "images follow each other";
        ASSERT_LE(std::size_t{at} + bytes, ico.size());
        const std::vector<std::uint8_t> body(ico.begin() + at, ico.begin() + at + bytes);
        end = at + bytes;
        if (image.size == 256) {
            EXPECT_EQ(body, encodePng(256, 256, image.rgba));
            continue;
        }
        // One bit per pixel, rounded up to whole 32-bit words: 4 bytes for side 16, 8 for side 33.
        const std::size_t maskRow = (side + 31) / 32 * 4;
        ASSERT_EQ(body.size(), 40 + side * side * 4 + maskRow * side) << image.size;
        EXPECT_EQ(little(body, 0, 4), 40u);
        EXPECT_EQ(little(body, 4, 4), side);
        // The header's height counts both the colour rows and the mask rows, so side 33 is stored
        // as 66.
        EXPECT_EQ(little(body, 8, 4), 2 * side) << "colour and mask rows";
        EXPECT_EQ(little(body, 14, 2), 32u);
        EXPECT_EQ(little(body, 16, 4), 0u) << "uncompressed";
        for (const auto& [x, y] : {std::pair<std::size_t, std::size_t>{0, 0}, {side - 1, 0}, {3, side - 1}}) {
            // The top row is stored last: for side 16, pixel (0, 0) lies at 40 + 15 * 16 * 4 =
            // 1000.
            const std::size_t pixel = 40 + ((side - 1 - y) * side + x) * 4, source = (y * side + x) * 4;
            EXPECT_EQ(body[pixel], image.rgba[source + 2]) << image.size << " blue at " << x << "," << y;
            EXPECT_EQ(body[pixel + 1], image.rgba[source + 1]);
            EXPECT_EQ(body[pixel + 2], image.rgba[source]);
            EXPECT_EQ(body[pixel + 3], image.rgba[source + 3]) << "alpha";
        }
        EXPECT_TRUE(std::all_of(body.end() - static_cast<std::ptrdiff_t>(maskRow * side), body.end(),
                                [](std::uint8_t b) { return b == 0; }))
            << "mask";
    }
    EXPECT_EQ(end, ico.size());
}

TEST(Ico, RefusesSizesNoEntryCanHold) {
    const auto square = [](int size) { return std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4); };
    // The third list puts a good image before one with too few pixels, so a single bad entry must
    // refuse the whole file. The size -2 comes with the 16 bytes its product asks for, so only its
    // sign is wrong.
    const std::vector<IcoImage> cases[] = {
        {{0, {}}}, {{257, square(257)}}, {{16, square(16)}, {32, square(16)}}, {{-2, square(2)}}};
    for (const auto& images : cases) EXPECT_TRUE(encodeIco(images).empty()) << images.back().size;
    EXPECT_FALSE(encodeIco(std::vector<IcoImage>{{1, square(1)}}).empty());
}

TEST(Svg, DrawsEachIconRectangleInOrder) {
    const std::string svg = shipIconSvg();
    EXPECT_NE(svg.find("viewBox=\"0 0 64 64\""), std::string::npos);
    const std::regex rectRe(
        R"re(<rect x="([^"]+)" y="([^"]+)" width="([^"]+)" height="([^"]+)" fill="#([0-9a-f]{6})"/>)re");
    const std::vector<IconRect> rects = shipIconRects();
    std::size_t i = 0;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), rectRe); it != std::sregex_iterator(); ++it, ++i) {
        // Stops before indexing past the rectangles if the SVG has extra ones; the count after the
        // loop catches missing ones, or any written in a form the pattern does not match.
        ASSERT_LT(i, rects.size());
        const std::smatch& m = *it;
        const IconRect& r = rects[i];
        // Compared exactly, so the printed decimals must parse back to the very same float.
        EXPECT_EQ(std::stof(m[1]), r.rect.x);
        EXPECT_EQ(std::stof(m[2]), r.rect.y);
        EXPECT_EQ(std::stof(m[3]), r.rect.w);
        EXPECT_EQ(std::stof(m[4]), r.rect.h);
        const unsigned long rgb = std::stoul(m[5], nullptr, 16);
        EXPECT_EQ(rgb, static_cast<unsigned long>(r.colour.r << 16 | r.colour.g << 8 | r.colour.b)) << "rect " << i;
    }
    EXPECT_EQ(i, rects.size());
}

}  // namespace
