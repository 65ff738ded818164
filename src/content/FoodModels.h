#pragma once
#include <string_view>

namespace engine {
class Transform;
}

namespace content {

/// Builds the look of a food kind ("Apple", "Burger", "Donut", "Pizza", "Banana", "Cupcake") under
/// `parent`, inside a ball of radius 0.17 around the parent's origin; other keys get a plain ball.
void BuildFoodModel(std::string_view key, engine::Transform& parent);

/// Builds flickering flames around a food item under `parent` (shown while a streak is on).
void BuildFireEffect(engine::Transform& parent);

}  // namespace content
