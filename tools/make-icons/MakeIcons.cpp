// Writes the game's icon for desktop icon themes: hicolor/<n>x<n>/apps/<name>.png and
// hicolor/scalable/apps/<name>.svg under the output folder; with --web, the page's icons instead:
// icon-<n>.png for a phone's home screen and the web app manifest.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/Icon.h"
#include "engine/gfx/Texture2D.h"
#include "engine/prefs/FileIO.h"

namespace {

// The sizes icon themes look for, from menus to high-density launchers.
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
// What phones' browsers ask a page for: 180 (iOS' home screen), 192 and 512 (the manifest's).
constexpr int kWebSizes[] = {180, 192, 512};

bool Write(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (!ec && engine::WriteFileAtomic(file, bytes)) return true;
    std::fprintf(stderr, "make_icons: cannot write '%s'\n", file.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icons NAME OUTDIR | make_icons --web OUTDIR\n");
        return 2;
    }
    if (std::string_view(argv[1]) == "--web") {
        for (int size : kWebSizes) {
            const auto png = app::MakeGameIcon(size)->EncodeToPNG();
            const auto file = std::filesystem::path(argv[2]) / ("icon-" + std::to_string(size) + ".png");
            if (png.empty() || !Write(file, {reinterpret_cast<const char*>(png.data()), png.size()}))
                return 1;
        }
        return 0;
    }
    const std::string name = argv[1];
    const std::filesystem::path out = std::filesystem::path(argv[2]) / "hicolor";
    for (int size : kSizes) {
        const auto png = app::MakeGameIcon(size)->EncodeToPNG();
        const auto dir = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        if (png.empty() ||
            !Write(dir / (name + ".png"), {reinterpret_cast<const char*>(png.data()), png.size()}))
            return 1;
    }
    return Write(out / "scalable/apps" / (name + ".svg"), app::GameIconSvg()) ? 0 : 1;
}
