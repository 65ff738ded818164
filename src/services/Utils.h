#pragma once

namespace game {

/// Small services shared by the screens.
class Utils {
  public:
    Utils() = delete;
    /// Level ends counted since the last interstitial.
    static inline int gamePlayCount = 0;
    /// Counts a level end; every third one shows an interstitial when one is ready.
    static void showInterstitial();
};

}  // namespace game
