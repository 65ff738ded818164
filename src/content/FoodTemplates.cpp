/*
 * Defines the throwable food objects as templates, one per key, and lists them for the play field.
 * RegisterFoodTemplates must run before FoodPrefabs, which looks the same paths up again. Each
 * template's builder assembles body, collider, model, label and fire, then hands pointers to these
 * to the gameplay components.
 */
#include "content/FoodTemplates.h"

#include <string>

#include "content/FoodModels.h"
#include "content/PlayField.h"
#include "engine/gui/WorldText.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/DestroyGameObject.h"
#include "gameplay/FlightView.h"
#include "gameplay/ThrowableItem.h"

namespace content {

using engine::GameObject;

namespace {
// Each key must also be known to BuildFoodModel, or the item becomes a plain ball. FoodPrefabs
// keeps this order.
const std::vector<std::string> kFoodKeys{"Apple", "Banana", "Burger", "Pizza", "Donut", "Cupcake"};

std::string PathOf(const std::string& key) {
    return "Food/" + key;
}

void BuildFood(const std::string& key, GameObject& root) {
    root.SetTag("FoodItems");
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(1.0f);
    auto& ball = root.AddComponent<engine::SphereCollider>();
    ball.SetRadius(playfield::kFoodRadius);
    ball.SetBounciness(0.1f);
    BuildFoodModel(key, root.transform());
    // Needs the pivot that BuildFoodModel has just made, so this can't move above that call.
    engine::Transform& model = *root.transform().Find("Model");

    auto& label = GameObject::Create("Label", &root.transform());
    label.transform().SetLocalPosition({0, 0.26f, 0});
    auto& text = label.AddComponent<engine::WorldText>();
    text.SetLineHeight(0.07f);
    text.SetColor({0.3f, 0.12f, 0.4f, 1});  // reads on the light lawn

    // Parented to the model rather than the root, so the flames follow whatever FlightView does to
    // the model.
    auto& fire = GameObject::Create("FireEffect", &model);  // burns where the food is drawn
    BuildFireEffect(fire.transform());
    fire.SetActive(false);

    auto& item = root.AddComponent<game::ThrowableItem>();
    item.foodItemKey = key;
    item.rigidbody = &body;
    item.itemText = &text;
    item.FireEffect = &fire;
    root.AddComponent<game::DestroyGameObject>();
    auto& view = root.AddComponent<game::FlightView>();
    view.model = &model;
    view.flatten = playfield::kDrawnArcFlatten;
}
}  // namespace

void RegisterFoodTemplates() {
    // The lambda copies the key, so the builder doesn't depend on the loop variable.
    for (const std::string& key : kFoodKeys)
        engine::Template::Register(PathOf(key), [key](GameObject& root) { BuildFood(key, root); });
}

std::vector<game::ThrowablePrefab> FoodPrefabs() {
    std::vector<game::ThrowablePrefab> prefabs;
    for (const std::string& key : kFoodKeys) prefabs.push_back({engine::Template::Find(PathOf(key)), key});
    return prefabs;
}

}  // namespace content
