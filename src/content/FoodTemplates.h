#pragma once
#include <vector>

#include "gameplay/ThrowMechanism.h"

namespace content {

/// Registers one template per food kind ("Food/Apple" ...).
void RegisterFoodTemplates();
/// The food templates a play field can throw, with their keys.
std::vector<game::ThrowablePrefab> FoodPrefabs();

}  // namespace content
