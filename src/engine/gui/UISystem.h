#pragma once
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/gfx/Color.h"
#include "engine/object/Math.h"
#include "engine/object/Ref.h"
#include "engine/time/FrameLoop.h"

namespace engine {

class Canvas;
class Component;
class GameObject;
class Graphic;
class Transform;
class UiBatch;
class WorldText;

/// Runs the UI in the frame: at the input poll (after the input system's) it lays out every canvas and
/// delivers pointer events, so click listeners run before the frame's Update; at render time it lays out
/// again and submits the quads of every world label and canvas to the UI batch.
class UISystem final : public FrameSystem {
  public:
    static UISystem& Get();

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void AddWorldText(WorldText& label);
    void RemoveWorldText(WorldText& label);

    void PollInput() override;
    /// Fits canvases to the screen and runs their fitters, layout groups, anchors and scroll bounds.
    void UpdateLayout();
    /// Raycast-target graphics under a screen point, topmost first.
    std::vector<Graphic*> RaycastAll(Vec2 screenPoint);
    /// The object of the topmost graphic under the point, or null.
    GameObject* Raycast(Vec2 screenPoint);
    /// Adds this frame's UI quads: world labels first, then canvases in drawing order.
    void Submit(UiBatch& batch);
    /// Forgets canvases, labels and pointer state (runtime start).
    void Reset();

  private:
    UISystem();
    struct Item {
        Graphic* graphic;
        std::optional<Rect> clip;
        float scale;
    };
    void Collect(bool layout, std::vector<Item>& items);
    void Visit(Transform& node, bool layout, std::optional<Rect> clip, float scale, std::vector<Item>& items);
    std::vector<Canvas*> SortedCanvases();
    // What the walk does with a component, worked out once per concrete type.
    enum class Role { None, Graphic, Button, Group, Fitter, Scroll, Mask };
    Role RoleOf(Component& component);
    std::unordered_map<const std::type_info*, Role> roles_;

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<WorldText>> labels_;
    std::vector<Item> items_;
};

}  // namespace engine
