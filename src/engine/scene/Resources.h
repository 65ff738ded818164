#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/object/Template.h"

namespace engine {

/// A text document packed with the game.
struct TextAsset {
    std::string text;
};

/// Packed assets, found by path without extension under "Resources/" of the asset folder.
class Resources {
  public:
    /// Picks the asset folder: `overrideDir`, else "assets" beside the executable, else the source tree's,
    /// else the installed one. False (and logged) when none exists.
    static bool FindAssetRoot(const std::filesystem::path& overrideDir,
                              const std::filesystem::path& executableDir);
    static void SetAssetRoot(const std::filesystem::path& root) { root_ = root; }
    static const std::filesystem::path& assetRoot() { return root_; }

    /// The text document "Resources/<path>.<ext>" (json, txt, bytes), or nullopt.
    static std::optional<TextAsset> LoadText(std::string_view path);
    /// The template registered under `path`, or an empty one.
    static Template LoadTemplate(std::string_view path) { return Template::Find(path); }
    /// The file that `path` names, or empty; for loaders of other kinds (pictures, sounds).
    static std::filesystem::path FindFile(std::string_view path,
                                          std::initializer_list<std::string_view> extensions);

  private:
    static inline std::filesystem::path root_;
};

}  // namespace engine
