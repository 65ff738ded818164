#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/object/Template.h"

namespace engine {

/// A text document packed with the game.
struct TextAsset {
    std::string text;
    bool found = false;
    explicit operator bool() const { return found; }
};

/// Packed assets, found by path without extension under "Resources/" of the asset folder.
class Resources {
  public:
    /// Where the installed layout puts the assets, seen from the executable's folder ("assets" until set; see
    /// RuntimeOptions).
    static void SetAssetsFromExecutable(std::filesystem::path relative) {
        fromExecutable_ = std::move(relative);
    }
    static const std::filesystem::path& assetsFromExecutable() { return fromExecutable_; }

    /// Picks the asset folder: `overrideDir` when given (it must hold "Resources"), else
    /// `executableDir`/assetsFromExecutable() (installed, or the build tree's link). False when that folder
    /// holds no "Resources": the one-line reason goes to `error`, or to the log when `error` is null.
    static bool FindAssetRoot(const std::filesystem::path& overrideDir,
                              const std::filesystem::path& executableDir, std::string* error = nullptr);
    static void SetAssetRoot(const std::filesystem::path& root) { root_ = root; }
    static const std::filesystem::path& assetRoot() { return root_; }

    /// The text document "Resources/<path>.<ext>" (json, txt, bytes), or nullopt.
    static std::optional<TextAsset> LoadText(std::string_view path);
    /// The template registered under `path`, or an empty one.
    static Template LoadTemplate(std::string_view path) { return Template::Find(path); }
    /// Load<TextAsset>("Data/GameData") or Load<Template>("Animals/Cat"); empty (false) when absent.
    template <class T>
    static T Load(std::string_view path) {
        if constexpr (std::is_same_v<T, Template>)
            return LoadTemplate(path);
        else {
            static_assert(std::is_same_v<T, TextAsset>, "Resources::Load knows text documents and templates");
            auto text = LoadText(path);
            return text ? *text : TextAsset{};
        }
    }
    /// The file that `path` names, or empty; for loaders of other kinds (pictures, sounds).
    static std::filesystem::path FindFile(std::string_view path,
                                          std::initializer_list<std::string_view> extensions);

  private:
    static inline std::filesystem::path root_;
    static inline std::filesystem::path fromExecutable_ = "assets";
};

}  // namespace engine
