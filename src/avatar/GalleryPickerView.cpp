/*
 * Loads a gallery picture chosen by the player and shows it for a short time on a quad before the
 * main camera, with the work done in the picker's callback and failures only logged or dropped.
 */
#include "avatar/GalleryPickerView.h"

#include "engine/gfx/Camera.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/Primitive.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "platform/GalleryPicker.h"

namespace game {

using engine::Log;

void galleryPicker::Awake() {
    platform::GalleryPicker::Current().RequestPermission();
}

void galleryPicker::PickImage(int maxSize) {
    const engine::Ref<galleryPicker> self(this);
    const auto permission = platform::GalleryPicker::Current().PickImage(
        "Select a PNG image", "image/*", [self, maxSize](std::string path) {
            Log::Debug("Image path: {}", path);
            // An empty path shows nothing, and the captured Ref lets the callback stop if the
            // component is gone by then.
            if (path.empty() || !self) return;
            std::string why;
            auto picture = platform::GalleryPicker::Current().LoadImageAtPath(path, maxSize, why);
            if (!picture) {
                Log::Error("Couldn't load texture from {}", path);
                return;
            }
            const auto* camera = engine::Camera::main();
            if (!camera) return;
            auto& quad = engine::CreatePrimitive(engine::PrimitiveType::Quad, "GalleryPicture");
            const auto& eye = camera->transform();
            // The camera's pose is copied once, so the quad does not follow a camera that moves
            // afterwards.
            quad.transform().SetPosition(eye.position() + eye.forward() * kDistance);
            quad.transform().SetRotation(eye.rotation());
            // Width stays 1 and height takes the picture's ratio: 1024 x 512 gives 0.5, which
            // integer division would turn into 0.
            quad.transform().SetLocalScale(
                {1, static_cast<float>(picture->height()) / static_cast<float>(picture->width()), 1});
            // Every shader of ours runs wherever the game does: no fallback shader is needed.
            if (auto* renderer = quad.GetComponent<engine::MeshRenderer>())
                renderer->material()->mainTexture = picture;
            Destroy(&quad, kSeconds);  // the texture goes with its material
        });
    // Any result other than Granted is logged as Denied.
    Log::Debug("Permission result: {}",
               permission == platform::GalleryPicker::Permission::Granted ? "Granted" : "Denied");
}

}  // namespace game
