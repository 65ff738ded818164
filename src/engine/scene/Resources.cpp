#include "engine/scene/Resources.h"
#include "engine/prefs/FileIO.h"

#include <fmt/format.h>

#include "engine/log/Log.h"

namespace engine {

namespace fs = std::filesystem;

bool Resources::FindAssetRoot(const fs::path& overrideDir, const fs::path& executableDir,
                              std::string* error) {
    auto fail = [&](std::string why) {
        if (error)
            *error = std::move(why);
        else
            Log::Error("{}", why);
        return false;
    };
    auto holdsResources = [](const fs::path& dir) {
        std::error_code ec;
        return fs::is_directory(dir / "Resources", ec);
    };
    // A folder the user named is used or refused; nothing else is tried behind their back.
    if (!overrideDir.empty()) {
        std::error_code ec;
        if (!fs::is_directory(overrideDir, ec))
            return fail(fmt::format("asset folder '{}' does not exist", overrideDir.string()));
        if (!holdsResources(overrideDir))
            return fail(fmt::format("asset folder '{}' holds no 'Resources' folder", overrideDir.string()));
        root_ = overrideDir;
        return true;
    }
    // The installed layout, which the build tree mirrors; never a path fixed at build time.
    if (executableDir.empty()) return fail("no asset folder found: the program's own folder is unknown");
    const fs::path installed = (executableDir / fromExecutable_).lexically_normal();
    if (!holdsResources(installed))
        return fail(
            fmt::format("no asset folder found: '{}' holds no 'Resources' folder", installed.string()));
    root_ = installed;
    return true;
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
        const fs::file_status status = fs::status(candidate, ec);
        if (fs::is_regular_file(status)) return candidate;
        // A FIFO or a device in an asset's place would block or never end: say so rather than go quiet.
        if (fs::exists(status))
            Log::Error("Resources: '{}' is not a regular file; not read", candidate.string());
    }
    return {};
}

std::optional<TextAsset> Resources::LoadText(std::string_view path) {
    fs::path file = FindFile(path, {".json", ".JSON", ".txt", ".bytes"});
    if (file.empty()) return std::nullopt;
    // Never blocks: a FIFO or a device in a document's place is refused (and logged) by ReadFile.
    std::optional<std::string> text = ReadFile(file);
    if (!text) return std::nullopt;
    return TextAsset{std::move(*text), true};
}

}  // namespace engine
