#pragma once
#include "engine/gfx/Color.h"
#include "engine/gui/EventHandlers.h"
#include "engine/gui/UIEvent.h"
#include "engine/object/Component.h"

namespace engine {

class Graphic;

/// A control that calls its listeners when clicked (a finger lands and lifts on it). While not interactable
/// it still catches touches, so nothing under it reacts, but it does not click and it shows its disabled
/// tint.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
  public:
    /// Tints multiplied into the target graphic's colour.
    struct ColorBlock {
        Color normalColor = Color::white();
        Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    };

    UIEvent<> onClick;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    /// The graphic that shows the button's state; by default the first graphic on its own object.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& colors);
    /// A finger is down on it.
    bool isPressed() const { return pressed_; }

    /// Active, enabled and interactable.
    bool IsInteractable() const;
    /// Clicks as if pressed: the listeners run when it is interactable.
    void Press();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    /// Brings the target graphic's tint in line with the state (the UI does it every frame).
    void ApplyTint() const;

  protected:
    void OnEnable() override { ApplyTint(); }
    void OnDisable() override;

  private:
    bool interactable_ = true;
    bool pressed_ = false;
    bool explicitTarget_ = false;
    mutable Ref<Graphic> target_;  // found on first use unless set
    ColorBlock colors_;
};

}  // namespace engine
