#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/PlayerAttribute.h"
#include "engine/gfx/Sprite.h"
#include "engine/scene/Resources.h"

namespace game {

/// The game's shared constants and the player's progress store. The player data is loaded once, on first
/// use, brought in line with the design data, and written back (atomically) after every change. A file that
/// is damaged is kept aside and replaced by the last good copy (".bak"), else by the packed data.
class Global {
  public:
    Global() = delete;

    static inline const float RotateForce = 50;
    static inline const float MagnetForce = 80;
    static inline const float FoodItemDestructionTime = 8;
    static inline const float FoodScoreDestructionTime = 0.5f;
    static inline const float MagnetMinDistance = 8;
    static inline const std::string Coins = "Coins";
    static inline const std::string Gems = "Gems";
    static inline const std::string LEVEL = "LEVEL";
    static inline const std::string Red = "Red";
    static inline const std::string VaccumInhaler = "VaccumInhaler";
    static inline const std::string FreezMove = "FreezMove";
    static inline const std::string FeedTheAnimal = "FeedTheAnimal";
    static inline const std::string BullsEye = "BullsEye";
    static inline const std::string StreakMultiplier = "StreakMultiplier";
    static inline const std::string BarometerReduction = "BarometerReduction";
    static inline const std::string EventThrowAtTarget = "ThrowAtTargetEvent";
    static inline const std::string PlayerDataResourcePath = "Data/PlayerData";
    /// The layout of the progress file that this game writes ("Version").
    static inline const int PlayerDataVersion = 1;
    static inline const std::string FoodTransitionDataResourcePath = "Data/FoodTransition";
    /// The live player data file: persistent data path + "/PlayerData.JSON".
    static std::string PlayerDataFilePath();

    /// Collision tags of scene objects.
    struct Tags {
        static inline const std::string Player = "Player";
        static inline const std::string PlayerMouth = "PlayerMouth";
        static inline const std::string Ground = "Ground";
    };

    struct PlayerBoosters {
        static inline const std::string Coins = "Coins ";
        static inline const std::string Jewels = "Jewels";
        static inline const std::string Energy = "Energy";
    };

    /// The resource packed at `resourcePath` (no extension) as a T; empty when there is none.
    template <class T>
    static T LoadAsset(std::string_view resourcePath) {
        if constexpr (std::is_same_v<T, std::shared_ptr<engine::Sprite>>)
            return engine::Sprite::Load(resourcePath);
        else
            return engine::Resources::Load<T>(resourcePath);
    }

    /// The loaded player data, or none before the first use.
    static inline std::optional<PlayerAttribute> playerAttributes;

    /// The stored record of a level (not a copy), or null.
    static PlayerLevel* GetPlayerLevel(int argLevelID);
    static std::vector<PlayerLevel>& GetPlayerLevels();
    /// Sum of the stored level scores.
    static int GetPlayerScore();
    static void SetPlayerLevel(const PlayerLevel& arglvl, bool ImprovedOnly);
    static void SetUnlockNextLevel(const PlayerLevel& arglvl);
    /// The count under `key`; an absent key is added with 0 in memory (saved with the next change).
    static int GetPlayerBooster(const std::string& key);
    static void SetPlayerBooster(const std::pair<std::string, int>& kv);

    /// While one lives, changes are kept in memory; when the last one ends they are written in one save, so
    /// that a crash leaves either none or all of them.
    class SaveScope {
      public:
        SaveScope();
        ~SaveScope();
        SaveScope(const SaveScope&) = delete;
        SaveScope& operator=(const SaveScope&) = delete;
    };

    /// True while changes could not be written (a full or read-only disk); each change and the quit retry.
    static bool HasUnsavedProgress();
    /// True when the last quit could not save what was unsaved (the changes are lost).
    static bool ProgressLostAtQuit();

    /// The running total of completed levels' scores. It is saved in the progress file with the records it
    /// counts, so it never counts a level whose record is not saved; a file from before it was kept there
    /// goes on from the "Score" preference.
    static int GetRunningTotal();
    /// Adds a completed level's score to the total (stopping at the int limit) and saves it like any change.
    static void AddToRunningTotal(int points);
    /// Makes the "Score" preference show the saved total, which it only mirrors; nothing while the total is
    /// not saved.
    static void MirrorRunningTotal();

    /// Forgets the loaded data, so the next use reads the file again (a fresh start of the runtime).
    static void Unload();
    /// The copy of the last player data file that read correctly, kept beside it.
    static std::string LastGoodCopyPath();

  private:
    static void LoadPlayerAttributes();
    static void SavePlayerAttributes(std::optional<std::string> playerJSON = std::nullopt);
    static PlayerAttribute& Data();
    /// At quit: a last try at what is unsaved, then Unload.
    static void OnShutdown();

    static inline int saveHolds = 0;
    static inline bool savePending = false;
    static inline bool unsaved = false;
    static inline bool lostAtQuit = false;
};

}  // namespace game
