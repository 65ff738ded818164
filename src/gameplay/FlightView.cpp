#include "gameplay/FlightView.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {
// Metres a second at which the model slides back onto its body after a contact.
constexpr float kSettleSpeed = 4.0f;
}  // namespace

void FlightView::Fly(Vec3 from, Vec3 to) {
    from_ = from;
    to_ = to;
    flying_ = true;
}

void FlightView::OnCollisionEnter(const engine::Collision&) {
    flying_ = false;
}

void FlightView::LateUpdate() {
    if (!model || (!flying_ && lowering_ == 0.0f)) return;
    const Vec3 body = transform().position();
    if (flying_) {
        // How far along the way the body is, by ground distance: height changes nothing of it.
        const Vec2 run(to_.x - from_.x, to_.z - from_.z);
        const float length2 = glm::dot(run, run);
        const float along =
            length2 > 0
                ? std::clamp(glm::dot(Vec2(body.x - from_.x, body.z - from_.z), run) / length2, 0.0f, 1.0f)
                : 1.0f;
        const float line = from_.y + along * (to_.y - from_.y);
        lowering_ = flatten * std::max(0.0f, body.y - line);
        if (along >= 1.0f) flying_ = false;
    } else {
        lowering_ = std::max(0.0f, lowering_ - kSettleSpeed * engine::Time::deltaTime());
    }
    model->SetPosition(body - Vec3(0, lowering_, 0));
}

}  // namespace game
