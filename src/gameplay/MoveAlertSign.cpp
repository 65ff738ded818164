/*
 * Copies the animator's bool to the sign's active state only when they differ.
 */
#include "gameplay/MoveAlertSign.h"

namespace game {

void MoveAlertSign::LateUpdate() {
    if (!animator || !sign) return;
    const bool alert = animator->GetBool("MoveAlert");
    if (sign->activeSelf() != alert) sign->SetActive(alert);
}

}  // namespace game
