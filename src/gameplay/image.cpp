/*
 * Runs once at start: the neutral face picture becomes a sprite spanning its full width and
 * height, and without a picture the screen image stays as it was.
 */
#include "gameplay/image.h"

#include "engine/gui/Image.h"
#include "engine/log/Log.h"
#include "gameplay/FacePictures.h"

namespace game {

void image::Start() {
    engine::Log::Debug("in   ");
    auto picture = LoadFacePicture("/Neutral.png");
    if (!picture) return;
    sprite = engine::Sprite::Create(
        picture, {0, 0, static_cast<float>(picture->width()), static_cast<float>(picture->height())}, {0, 0},
        1.0f);
    if (auto* screenImage = GetComponent<engine::Image>()) screenImage->SetSprite(sprite);
}

}  // namespace game
