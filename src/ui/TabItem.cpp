/*
 * Ties a tab's look and its button to one group key: the key names the object and titles it, and a
 * press hands it back to the listener.
 */
#include "ui/TabItem.h"

#include "audio/SoundManager.h"
#include "engine/object/GameObject.h"

namespace game {

void TabItem::PopulateData(const std::string& argKey, std::function<void(const std::string&)> OnClick) {
    mKey = argKey;
    gameObject().SetName("Tab" + mKey);
    if (TabBtn) {
        TabBtn->onClick.RemoveAllListeners();
        // The listener reads `mKey` when pressed, through a reference that is checked first in
        // case the tab has gone.
        TabBtn->onClick.AddListener([self = engine::Ref<TabItem>(this), OnClick = std::move(OnClick)] {
            if (self && OnClick) OnClick(self->mKey);
        });
    }
    if (TabTitle) TabTitle->SetText(mKey);
}

void TabItem::ReSetColors(engine::Color titleColor, engine::Color BgColor) {
    if (TabTitle) TabTitle->SetColor(titleColor);
    if (TabTitleBg) TabTitleBg->SetColor(BgColor);
    if (SoundManager::instance) SoundManager::instance->PlayHitSound();
}

}  // namespace game
