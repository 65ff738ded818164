/*
 * Pointer events, the interactable flag and the colours all lead to ApplyTint(), which picks one
 * tint for the target graphic. Clicks go through Press(), which checks that the button is usable
 * before invoking onClick.
 */
#include "engine/gui/Button.h"

#include "engine/gui/Graphic.h"
#include "engine/object/GameObject.h"

namespace engine {

void Button::SetInteractable(bool on) {
    interactable_ = on;
    if (!on) pressed_ = false;
    ApplyTint();
}

Graphic* Button::targetGraphic() const {
    // Looked up while target_ is empty, but not after SetTargetGraphic, so a null given there
    // stays null.
    if (!explicitTarget_ && !target_) target_ = gameObject().GetComponent<Graphic>();
    return target_.Get();
}

void Button::SetTargetGraphic(Graphic* graphic) {
    // The old graphic goes back to white, or it would keep this button's last tint.
    if (Graphic* old = targetGraphic()) old->SetTint(Color::white());
    target_ = graphic;
    explicitTarget_ = true;
    ApplyTint();
}

void Button::SetColors(const ColorBlock& colors) {
    colors_ = colors;
    ApplyTint();
}

bool Button::IsInteractable() const {
    return interactable_ && isActiveAndEnabled();
}

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
    pressed_ = IsInteractable();
    ApplyTint();
}

void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::OnDisable() {
    pressed_ = false;
}

void Button::ApplyTint() const {
    Graphic* g = targetGraphic();
    if (!g) return;
    // Disabled wins over pressed.
    g->SetTint(!interactable_ ? colors_.disabledColor
               : pressed_     ? colors_.pressedColor
                              : colors_.normalColor);
}

}  // namespace engine
