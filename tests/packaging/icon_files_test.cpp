// The icon file writers: the checksums against their published check values, the
// PNG's framing read back chunk by chunk and block by block, and the SVG's rectangles.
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

std::span<const std::uint8_t> bytesOf(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(Checksums, MatchTheirCheckValues) {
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
    std::size_t at = 8;
    while (at < png.size()) {
        const std::uint32_t length = big32(png, at);
        const std::span<const std::uint8_t> typed(png.data() + at + 4, length + 4);
        EXPECT_EQ(big32(png, at + 8 + length), crc32(typed)) << "chunk at " << at;
        chunks.push_back({std::string(typed.begin(), typed.begin() + 4), {typed.begin() + 4, typed.end()}});
        at += 12 + length;
    }
    EXPECT_EQ(at, png.size());
    return chunks;
}

// Unpacks a zlib stream made only of stored blocks; `blocks` gets each block's length.
std::vector<std::uint8_t> readStored(const std::vector<std::uint8_t>& z, std::vector<std::size_t>& blocks) {
    EXPECT_EQ((z.at(0) << 8 | z.at(1)) % 31, 0) << "zlib header check bits";
    EXPECT_EQ(z.at(0) & 0x0F, 8) << "deflate";
    std::vector<std::uint8_t> raw;
    std::size_t at = 2;
    bool last = false;
    while (!last) {
        last = z.at(at) & 1;
        EXPECT_EQ(z.at(at) >> 1, 0) << "stored block";
        const unsigned len = z.at(at + 1) | z.at(at + 2) << 8;
        const unsigned nlen = z.at(at + 3) | z.at(at + 4) << 8;
        EXPECT_EQ(len ^ nlen, 0xFFFFu);
        raw.insert(raw.end(), z.begin() + static_cast<std::ptrdiff_t>(at + 5),
                   z.begin() + static_cast<std::ptrdiff_t>(at + 5 + len));
        blocks.push_back(len);
        at += 5 + len;
    }
    EXPECT_EQ(big32(z, at), adler32(raw));
    EXPECT_EQ(at + 4, z.size());
    return raw;
}

TEST(Png, FramesTheRowsAsUnfilteredRgba) {
    // 200 x 100 RGBA is 80100 bytes with the filter bytes: more than one stored block.
    struct Case {
        int w, h;
        std::vector<std::size_t> blocks;
    };
    const Case cases[] = {{1, 1, {5}}, {3, 2, {26}}, {200, 100, {65535, 14565}}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(c.w) * c.h * 4);
        for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7 + 3);
        const auto png = encodePng(c.w, c.h, rgba);
        ASSERT_GE(png.size(), 8u);
        EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
                  (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
        const auto chunks = readChunks(png);
        ASSERT_EQ(chunks.size(), 3u);
        EXPECT_EQ(chunks[0].type, "IHDR");
        EXPECT_EQ(chunks[1].type, "IDAT");
        EXPECT_EQ(chunks[2].type, "IEND");
        EXPECT_TRUE(chunks[2].data.empty());
        ASSERT_EQ(chunks[0].data.size(), 13u);
        EXPECT_EQ(big32(chunks[0].data, 0), static_cast<std::uint32_t>(c.w));
        EXPECT_EQ(big32(chunks[0].data, 4), static_cast<std::uint32_t>(c.h));
        EXPECT_EQ(std::vector<std::uint8_t>(chunks[0].data.begin() + 8, chunks[0].data.end()),
                  (std::vector<std::uint8_t>{8, 6, 0, 0, 0}));

        std::vector<std::size_t> blocks;
        const auto raw = readStored(chunks[1].data, blocks);
        EXPECT_EQ(blocks, c.blocks) << c.w << " x " << c.h;
        std::vector<std::uint8_t> expected;
        for (int y = 0; y < c.h; ++y) {
            expected.push_back(0);
            const auto row = rgba.begin() + static_cast<std::ptrdiff_t>(y) * c.w * 4;
            expected.insert(expected.end(), row, row + c.w * 4);
        }
        EXPECT_EQ(raw, expected) << c.w << " x " << c.h;
    }
}

TEST(Png, RefusesPixelsThatDoNotFitTheSize) {
    const std::vector<std::uint8_t> four(4 * 4 * 4);
    EXPECT_TRUE(encodePng(4, 3, four).empty());
    EXPECT_TRUE(encodePng(0, 16, {}).empty());
    EXPECT_TRUE(encodePng(-4, -4, four).empty());
    EXPECT_FALSE(encodePng(4, 4, four).empty());
}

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
        for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 13 + size);
        images.push_back({size, rgba});
    }
    const auto ico = encodeIco(images);
    ASSERT_GE(ico.size(), 6u + 16 * images.size());
    EXPECT_EQ(little(ico, 0, 2), 0u);
    EXPECT_EQ(little(ico, 2, 2), 1u);
    ASSERT_EQ(little(ico, 4, 2), images.size());
    std::size_t end = 6 + 16 * images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        const IcoImage& image = images[i];
        const auto side = static_cast<std::size_t>(image.size);
        const std::size_t entry = 6 + 16 * i;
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
        const std::size_t maskRow = (side + 31) / 32 * 4;
        ASSERT_EQ(body.size(), 40 + side * side * 4 + maskRow * side) << image.size;
        EXPECT_EQ(little(body, 0, 4), 40u);
        EXPECT_EQ(little(body, 4, 4), side);
        EXPECT_EQ(little(body, 8, 4), 2 * side) << "colour and mask rows";
        EXPECT_EQ(little(body, 14, 2), 32u);
        EXPECT_EQ(little(body, 16, 4), 0u) << "uncompressed";
        for (const auto& [x, y] : {std::pair<std::size_t, std::size_t>{0, 0}, {side - 1, 0}, {3, side - 1}}) {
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
        ASSERT_LT(i, rects.size());
        const std::smatch& m = *it;
        const IconRect& r = rects[i];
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
