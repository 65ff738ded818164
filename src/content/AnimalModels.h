#pragma once
#include <string_view>

#include "engine/anim/AnimationClip.h"

namespace engine {
class Transform;
}

namespace content {

/// The kinds of animal the play field knows, each a procedural model in the garden's toy look.
enum class Species { Dog, Cat, Goose, Duck, Bird };

/// Builds the visible model of `species` under `root`, facing +Z and standing on y = 0. Everything hangs
/// under one "Body" pivot (so a jump lifts the whole animal), with "Body/Head" and the legs as pivots that
/// the species' rig names. No colliders.
void BuildAnimalModel(Species species, engine::Transform& root);

/// The child names that the walking, eating and jumping clips move on a model of `species`: four-legged
/// animals swing their front legs as "arms", birds their wings.
engine::Rig AnimalRig(Species species);

}  // namespace content
