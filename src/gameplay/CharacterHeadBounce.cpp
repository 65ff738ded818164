/*
 * Pushes a rigidbody tagged FoodItems along this object's own axes on contact, four times as hard
 * upward as forward.
 */
#include "gameplay/CharacterHeadBounce.h"

#include "engine/object/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void characterHeadBounce::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.tag != "FoodItems" || !collision.rigidbody) return;
    collision.rigidbody->AddForce(transform().forward() * 50.0f + transform().up() * 200.0f);
}

}  // namespace game
