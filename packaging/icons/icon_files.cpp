/*
 * Turns RGBA pixels into PNG or ICO bytes, and the ship's part rectangles into SVG text, entirely
 * in memory; writing to disk is the caller's job. For a PNG the rows each gain a filter byte,
 * deflateZlib compresses them through BitWriter, and putChunk seals the result with its CRC. An
 * ICO sends its 256 px entry down that same path and lays smaller ones out as bitmaps. Unusable
 * dimensions come back as an empty vector. Calls share only constant tables.
 */
#include "icon_files.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <string_view>

#include "render/ship_icon.h"

namespace {

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        // Reflected CRC: the low bit leaves first, and the polynomial is folded in when that bit
        // was 1. Eight steps cover one byte, so crc32 needs a single lookup per byte. For n = 128,
        // seven plain shifts leave 1 and the eighth step gives 0xEDB88320.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr auto kCrcTable = makeCrcTable();

void putBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.insert(out.end(), {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                           static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
}

// Length, type, data, and the CRC over type and data.
void putChunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> data) {
    putBig32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    // The CRC is worked out before putBig32 grows `out`, so the span is finished with by the time
    // a reallocation could move the bytes. An empty chunk still gets a CRC over its type.
    putBig32(out, crc32(std::span(out).subspan(typeAt)));
}

// Deflate's bits go out least significant first; its Huffman codes most significant first.
class BitWriter {
public:
    // Holds a reference, so the vector must outlive the writer, and whole bytes may be appended to
    // it directly only after flush().
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void bits(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) put((value >> i) & 1);
    }
    // Sends the top bit first: code(0x30, 8) at a byte's start puts 0,0,1,1,0,0,0,0 and leaves
    // 0x0C in the output.
    void code(std::uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) put((code >> i) & 1);
    }
    // Pads a part-filled byte with zero bits and does nothing on a byte boundary. Call it from
    // outside only after the end symbol: padding in mid-stream would be read as codes.
    void flush() {
        if (used_ > 0) out_.push_back(byte_);
        byte_ = 0;
        used_ = 0;
    }

private:
    void put(std::uint32_t bit) {
        byte_ |= static_cast<std::uint8_t>(bit << used_);
        if (++used_ == 8) flush();
    }
    std::vector<std::uint8_t>& out_;
    std::uint8_t byte_ = 0;
    int used_ = 0;
};

// A literal, a length (257..285) or the block's end (256), in the fixed Huffman code.
void putSymbol(BitWriter& w, int symbol) {
    // Each range has its own run of codes, and the lengths must match or a decoder loses its
    // place. Symbol 65 is 0x71 in 8 bits, 200 is 0x1C8 in 9, 256 is seven zeros and 285 is 0xC5 in
    // 8.
    if (symbol < 144)
        w.code(0x30 + symbol, 8);
    else if (symbol < 256)
        w.code(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        w.code(symbol - 256, 7);
    else
        w.code(0xC0 + symbol - 280, 8);
}

constexpr int kLengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
// Parallel to kLengthBase. Length 258 has a code of its own with no extra bits, so it costs less
// than 227 plus 31.
constexpr int kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistanceBase[] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                 33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                  6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Finds the code whose base is the largest not above `value`.
int codeFor(const int* base, int count, int value) {
    // Needs an ascending table and a value not below its first entry, or the caller's offset from
    // the base would go negative.
    int i = 0;
    while (i + 1 < count && base[i + 1] <= value) ++i;
    return i;
}

// The order is fixed by the format: length code, its extra bits, distance code, its extra bits.
// Length 20 takes index 12 (base 19), so symbol 269 and the value 1 in 2 bits; distance 68 takes
// code 12 (base 65) and the value 3 in 5 bits.
void putMatch(BitWriter& w, int length, int distance) {
    const int l = codeFor(kLengthBase, 29, length);
    putSymbol(w, 257 + l);
    w.bits(static_cast<std::uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
    const int d = codeFor(kDistanceBase, 30, distance);
    w.code(static_cast<std::uint32_t>(d), 5);
    w.bits(static_cast<std::uint32_t>(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

// A zlib stream of one fixed-Huffman block. Matches are looked for at the distances an
// icon repeats itself at (the pixel before, the row above, and short runs back), longest
// first: the ship's flat parts shrink to a few bytes a row without a general matcher.
std::vector<std::uint8_t> deflateZlib(std::span<const std::uint8_t> raw, std::size_t rowBytes) {
    constexpr int kMaxMatch = 258;
    constexpr std::size_t kWindow = 32768;
    std::vector<std::uint8_t> z{0x78, 0x01};  // deflate, 32 KiB window, check bits
    BitWriter w(z);
    w.bits(1, 1);  // the last block
    w.bits(1, 2);  // fixed Huffman codes
    // 4 bytes is one pixel. A row is rowBytes + 1 long because of its filter byte, so that
    // distance reaches the same byte one row up.
    const std::size_t distances[] = {1, 2, 3, 4, 8, 12, 16, rowBytes + 1, 2 * (rowBytes + 1)};
    std::size_t at = 0;
    while (at < raw.size()) {
        int bestLength = 0;
        std::size_t bestDistance = 0;
        for (const std::size_t d : distances) {
            // Skips distances that reach before the data or beyond the window. At 4096 px wide,
            // one row back is 16385 and allowed, two rows back is 32770 and not.
            if (d > at || d > kWindow) continue;
            int n = 0;
            while (n < kMaxMatch && at + n < raw.size() && raw[at + n] == raw[at + n - d]) ++n;
            // Strictly longer, so on a tie the distance listed first stays.
            if (n > bestLength) {
                bestLength = n;
                bestDistance = d;
            }
        }
        // Deflate has no code for lengths below 3; such bytes go out as literals.
        if (bestLength >= 3) {
            putMatch(w, bestLength, static_cast<int>(bestDistance));
            at += static_cast<std::size_t>(bestLength);
        } else {
            putSymbol(w, raw[at]);
            ++at;
        }
    }
    // The end symbol and the flush must come before the checksum, which starts on a byte boundary
    // and covers the uncompressed bytes.
    putSymbol(w, 256);
    w.flush();
    putBig32(z, adler32(raw));
    return z;
}

void putLittle16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.insert(out.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)});
}

void putLittle32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    putLittle16(out, v & 0xFFFF);
    putLittle16(out, v >> 16);
}

// An icon entry's bitmap: a BITMAPINFOHEADER of twice the height (colour rows, then the
// mask's), BGRA rows bottom-up, and an all-clear 1-bit mask, the alpha channel being the
// transparency every reader since Windows XP uses.
std::vector<std::uint8_t> icoBitmap(int size, std::span<const std::uint8_t> rgba) {
    const auto side = static_cast<std::size_t>(size);
    // Mask rows are one bit per pixel, padded to 4 bytes: 16 px takes 4 bytes, 48 px takes 8
    // rather than 6.
    const std::size_t maskRow = (side + 31) / 32 * 4;
    std::vector<std::uint8_t> out;
    putLittle32(out, 40);
    putLittle32(out, static_cast<std::uint32_t>(size));
    putLittle32(out, static_cast<std::uint32_t>(size) * 2);
    putLittle16(out, 1);   // planes
    putLittle16(out, 32);  // bits per pixel
    putLittle32(out, 0);   // uncompressed
    putLittle32(out, static_cast<std::uint32_t>(side * side * 4 + maskRow * side));
    for (int i = 0; i < 4; ++i) putLittle32(out, 0);  // resolution and palette: unused
    // Tests before decrementing, so the unsigned y runs from side - 1 down to 0 without wrapping.
    for (std::size_t y = side; y-- > 0;) {
        for (std::size_t x = 0; x < side; ++x) {
            const std::uint8_t* p = &rgba[(y * side + x) * 4];
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    out.resize(out.size() + maskRow * side, 0);
    return out;
}

void appendHex(std::string& s, std::uint8_t v) {
    constexpr char kDigits[] = "0123456789abcdef";
    s += kDigits[v >> 4];
    s += kDigits[v & 15];
}

// Canvas units are whole or short fractions; print them without trailing zeros.
std::string number(float v) {
    char buf[32];
    // Keeps six significant digits. The icon check compares coordinates exactly, so one that needs
    // more digits could fail it.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

// Starting from all ones makes leading zero bytes count. Empty input gives 0.
std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(std::span<const std::uint8_t> bytes) {
    constexpr std::uint32_t kMod = 65521;
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : bytes) {
        // Reducing at every byte keeps both sums within 16 bits, as the packing below requires.
        // Bytes 1, 2 give a = 4, b = 6, so 0x00060004; empty input gives 1.
        a = (a + v) % kMod;
        b = (b + a) % kMod;
    }
    return (b << 16) | a;
}

std::vector<std::uint8_t> encodePng(int width, int height, std::span<const std::uint8_t> rgba) {
    // Checked before the casts, which would turn a negative size into a huge one.
    if (width <= 0 || height <= 0) return {};
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    if (rgba.size() != rowBytes * static_cast<std::size_t>(height)) return {};

    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putBig32(header, static_cast<std::uint32_t>(width));
    putBig32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    putChunk(png, "IHDR", header);

    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        raw.push_back(0);  // filter: none
        const auto row = rgba.subspan(y * rowBytes, rowBytes);
        raw.insert(raw.end(), row.begin(), row.end());
    }
    putChunk(png, "IDAT", deflateZlib(raw, rowBytes));
    putChunk(png, "IEND", {});
    return png;
}

std::vector<std::uint8_t> encodeIco(std::span<const IcoImage> images) {
    // Bodies are encoded first because the directory, written ahead of them, needs their lengths.
    // One bad image rejects the whole file.
    std::vector<std::vector<std::uint8_t>> bodies;
    for (const IcoImage& image : images) {
        const auto side = static_cast<std::size_t>(image.size);
        if (image.size < 1 || image.size > 256 || image.rgba.size() != side * side * 4) return {};
        bodies.push_back(image.size == 256 ? encodePng(256, 256, image.rgba) : icoBitmap(image.size, image.rgba));
    }
    std::vector<std::uint8_t> ico;
    putLittle16(ico, 0);  // reserved
    putLittle16(ico, 1);  // an icon, not a cursor
    putLittle16(ico, static_cast<std::uint32_t>(images.size()));
    // The first body follows the 6-byte header and 16 bytes per entry: with two images, at 38.
    // Bodies must then be appended in directory order.
    auto offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const auto side = static_cast<std::uint8_t>(images[i].size & 0xFF);  // 256 is written as 0
        ico.insert(ico.end(), {side, side, 0, 0});                           // no palette, reserved
        putLittle16(ico, 1);                                                 // planes
        putLittle16(ico, 32);                                                // bits per pixel
        putLittle32(ico, static_cast<std::uint32_t>(bodies[i].size()));
        putLittle32(ico, offset);
        offset += static_cast<std::uint32_t>(bodies[i].size());
    }
    for (const auto& body : bodies) ico.insert(ico.end(), body.begin(), body.end());
    return ico;
}

std::string shipIconSvg() {
    const std::string side = number(kIconCanvas);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      side + "\" height=\"" + side + "\" viewBox=\"0 0 " + side + " " + side + "\">\n";
    // Order matters: later rectangles paint over earlier ones, and the icon check pairs them with
    // the parts by position.
    for (const IconRect& r : shipIconRects()) {
        svg += "  <rect x=\"" + number(r.rect.x) + "\" y=\"" + number(r.rect.y) + "\" width=\"" + number(r.rect.w) +
               "\" height=\"" + number(r.rect.h) + "\" fill=\"#";
        appendHex(svg, r.colour.r);
        appendHex(svg, r.colour.g);
        appendHex(svg, r.colour.b);
        svg += '"';
        // Left out for opaque parts, where the icon check expects the attribute to be absent.
        if (r.colour.a != 255) svg += " fill-opacity=\"" + number(r.colour.a / 255.0f) + '"';
        svg += "/>\n";
    }
    svg += "</svg>\n";
    return svg;
}
