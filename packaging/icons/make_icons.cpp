// Build step: writes the ship icon into a hicolor tree under OUT_DIR,
//   OUT_DIR/hicolor/scalable/apps/quorix.svg
//   OUT_DIR/hicolor/NxN/apps/quorix.png   for each SIZE given
// Usage: quorix_make_icons OUT_DIR SIZE...
// or, for the Windows build's resources, one .ico holding every SIZE:
//        quorix_make_icons --ico FILE.ico SIZE...
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "icon_files.h"
#include "render/ship_icon.h"

namespace fs = std::filesystem;

namespace {

bool writeFile(const fs::path& path, std::string_view bytes) {
    std::error_code ec;
    // The error code is not read here: if the directory can't be made, opening the file fails and
    // the stream reports it.
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test flushes the buffer, so a write that fails only then, as on a full
    // disk, still counts.
    out.close();
    if (!out) std::fprintf(stderr, "quorix_make_icons: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

bool parseSize(std::string_view s, int& size) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), size);
    // The whole text must be the number: "16px" stops early and is refused, "-5" parses but fails
    // the range. `size` may have been changed even when this returns false.
    return ec == std::errc{} && end == s.data() + s.size() && size > 0 && size <= 4096;
}

}  // namespace

// Exit status 2 means unusable arguments, 1 a file that couldn't be written.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT_DIR SIZE...\n", argv[0]);
        return 2;
    }
    if (std::string_view(argv[1]) == "--ico") {
        std::vector<IcoImage> images;
        for (int i = 3; i < argc; ++i) {
            int size = 0;
            if (!parseSize(argv[i], size)) {
                std::fprintf(stderr, "quorix_make_icons: not a size: %s\n", argv[i]);
                return 2;
            }
            images.push_back({size, rasteriseShipIcon(size)});
        }
        // parseSize lets sizes up to 4096 through; encodeIco narrows that to 256 by returning
        // nothing, so 512 ends here with no file written.
        const auto ico = encodeIco(images);
        if (ico.empty()) {
            std::fprintf(stderr, "quorix_make_icons: an .ico holds sizes 1 to 256 only\n");
            return 2;
        }
        return writeFile(argv[2], {reinterpret_cast<const char*>(ico.data()), ico.size()}) ? 0 : 1;
    }
    const fs::path hicolor = fs::path(argv[1]) / "hicolor";
    bool ok = writeFile(hicolor / "scalable/apps/quorix.svg", shipIconSvg());
    for (int i = 2; i < argc; ++i) {
        int size = 0;
        if (!parseSize(argv[i], size)) {
            std::fprintf(stderr, "quorix_make_icons: not a size: %s\n", argv[i]);
            return 2;
        }
        const auto png = encodePng(size, size, rasteriseShipIcon(size));
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        // writeFile stands left of && so that it runs even after an earlier failure; swapped, one
        // failed file would skip all later sizes.
        ok =
            writeFile(hicolor / dir / "apps/quorix.png", {reinterpret_cast<const char*>(png.data()), png.size()}) && ok;
    }
    return ok ? 0 : 1;
}
