#pragma once
#include <functional>
#include <vector>

#include "engine/gui/Text.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace platform {

/// A full-screen card of the desktop's advertising service: one of the game's own house ads. While it is
/// up, game time stands still and every sound holds; closing it gives both back as they were.
/// An interstitial's close button appears after `closeDelay` seconds of real time; a rewarded video counts
/// `videoLength` seconds down and can be closed from the start.
class HouseAdCard : public engine::Component {
  public:
    static inline engine::Ref<HouseAdCard> instance;

    std::vector<engine::Ref<engine::GameObject>> faces;  // scene-set: the house ads, one shown per card
    engine::Ref<engine::GameObject> closeButton;         // scene-set
    engine::Ref<engine::Text> countdown;                 // scene-set, rewarded videos only
    float closeDelay = 0;                                // scene-set, real seconds
    float videoLength = 0;                               // scene-set, real seconds; 0: not a video

    /// Shows face `n` (counted round the faces). `onEnded` runs when a video has played to its end,
    /// `onClosed` when the card is closed.
    void Begin(int n, std::function<void()> onEnded, std::function<void()> onClosed);
    /// Closes the card if its close button is up.
    void Close();
    bool closable() const { return elapsed_ >= closeDelay; }

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Release();

    float elapsed_ = 0;
    bool holding_ = false;
    bool ended_ = false;
    std::function<void()> onEnded_, onClosed_;
};

}  // namespace platform
