#include "engine/scene/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/log/Log.h"

namespace engine {

namespace fs = std::filesystem;

bool Resources::FindAssetRoot(const fs::path& overrideDir, const fs::path& executableDir) {
    std::vector<fs::path> candidates;
    if (!overrideDir.empty()) {
        if (!fs::is_directory(overrideDir)) {
            Log::Error("Asset folder '{}' does not exist", overrideDir.string());
            return false;
        }
        candidates.push_back(overrideDir);
    }
    if (!executableDir.empty()) candidates.push_back(executableDir / "assets");
    candidates.push_back(GRUMPEL_SOURCE_ASSETS);
    candidates.push_back(GRUMPEL_INSTALL_ASSETS);
    for (const fs::path& dir : candidates) {
        std::error_code ec;
        if (fs::is_directory(dir / "Resources", ec)) {
            root_ = dir;
            return true;
        }
    }
    Log::Error(
        "No asset folder found (looked for a folder holding 'Resources' beside the executable, in the "
        "source tree and in the install prefix)");
    return false;
}

fs::path Resources::FindFile(std::string_view path, std::initializer_list<std::string_view> extensions) {
    // Paths come from documents: refuse anything that could leave the Resources folder.
    fs::path relative(path);
    if (path.empty() || relative.is_absolute()) return {};
    for (const auto& part : relative)
        if (part == "..") return {};
    const fs::path base = root_ / "Resources" / relative;
    for (std::string_view ext : extensions) {
        fs::path candidate = base;
        candidate += ext;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

std::optional<TextAsset> Resources::LoadText(std::string_view path) {
    fs::path file = FindFile(path, {".json", ".JSON", ".txt", ".bytes"});
    if (file.empty()) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return TextAsset{text.str(), true};
}

}  // namespace engine
