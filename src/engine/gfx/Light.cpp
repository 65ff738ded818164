/*
 * Lists enabled lights once each in enabling order; disabling the first promotes the next.
 */
#include "engine/gfx/Light.h"

#include <algorithm>

namespace engine {

void Light::OnEnable() {
    if (std::find(lights_.begin(), lights_.end(), this) == lights_.end()) lights_.push_back(this);
}

void Light::OnDisable() {
    std::erase(lights_, this);
}

}  // namespace engine
