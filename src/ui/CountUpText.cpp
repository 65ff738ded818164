/*
 * Start splits the source's text into leading digits and a suffix, and Update raises the number
 * from 0 along an easing curve. Text that cannot be counted is finished at once and merely
 * mirrored.
 */
#include "ui/CountUpText.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/time/Time.h"

namespace game {

void CountUpText::Start() {
    const std::string shown = source ? source->text() : "";
    std::size_t digits = 0;
    while (digits < shown.size() && std::isdigit(static_cast<unsigned char>(shown[digits]))) ++digits;
    // The limit of 15 digits keeps std::stoll within range.
    if (digits == 0 || digits > 15) {
        finished_ = true;  // not a count: shown as it is
        Show(shown);
        return;
    }
    target_ = std::stoll(shown.substr(0, digits));
    suffix_ = shown.substr(digits);
    Show("0" + suffix_);
}

void CountUpText::Update() {
    if (finished_) {
        if (source) Show(source->text());
        return;
    }
    elapsed_ += engine::Time::unscaledDeltaTime();
    // With the default times, 0.8 seconds in gives t = 0.5 and eased = 0.875, so 340 shows as 297.
    const float t = std::clamp((elapsed_ - delay) / duration, 0.0f, 1.0f);
    const float eased = 1 - (1 - t) * (1 - t) * (1 - t);  // fast at first, settling on the number
    // The end takes `target_` itself, free of float rounding.
    const auto value =
        t >= 1 ? target_ : static_cast<long long>(std::floor(eased * static_cast<float>(target_)));
    Show(std::to_string(value) + suffix_);
    finished_ = t >= 1;
}

void CountUpText::Show(const std::string& text) {
    if (auto* own = gameObject().GetComponent<engine::Text>(); own && own->text() != text) own->SetText(text);
}

}  // namespace game
