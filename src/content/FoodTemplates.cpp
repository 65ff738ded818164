#include "content/FoodTemplates.h"

#include <string>

#include "content/PlayField.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/Primitive.h"
#include "engine/gui/WorldText.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/DestroyGameObject.h"
#include "gameplay/ThrowableItem.h"

namespace content {

using engine::GameObject;

namespace {
const std::vector<std::string> kFoodKeys{"Apple", "Banana", "Burger", "Pizza", "Donut", "Cupcake"};

std::string PathOf(const std::string& key) {
    return "Food/" + key;
}

// Stand-in looks until the food models exist.
void BuildLook(const std::string& key, engine::Transform& parent) {
    auto& ball = engine::CreatePrimitive(engine::PrimitiveType::Sphere, "Model", &parent);
    ball.transform().SetLocalScale(engine::Vec3(2 * playfield::kFoodRadius));
    const engine::Color color = key == "Apple"    ? engine::Color{0.9f, 0.15f, 0.15f, 1}
                                : key == "Banana" ? engine::Color{1.0f, 0.88f, 0.2f, 1}
                                : key == "Burger" ? engine::Color{0.75f, 0.45f, 0.2f, 1}
                                : key == "Pizza"  ? engine::Color{1.0f, 0.7f, 0.3f, 1}
                                : key == "Donut"  ? engine::Color{1.0f, 0.5f, 0.75f, 1}
                                                  : engine::Color{0.6f, 0.4f, 0.9f, 1};
    ball.GetComponent<engine::MeshRenderer>()->material()->SetColor(color);
}

void BuildFireLook(engine::Transform& parent) {
    auto& flame = engine::CreatePrimitive(engine::PrimitiveType::Sphere, "Flame", &parent);
    flame.transform().SetLocalPosition({0, 0, -0.12f});
    flame.transform().SetLocalScale({0.3f, 0.3f, 0.45f});
    flame.GetComponent<engine::MeshRenderer>()->material()->SetColor({1.0f, 0.45f, 0.05f, 1});
}

void BuildFood(const std::string& key, GameObject& root) {
    root.SetTag("FoodItems");
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(1.0f);
    auto& ball = root.AddComponent<engine::SphereCollider>();
    ball.SetRadius(playfield::kFoodRadius);
    ball.SetBounciness(0.1f);
    BuildLook(key, root.transform());

    auto& label = GameObject::Create("Label", &root.transform());
    label.transform().SetLocalPosition({0, 0.32f, 0});
    auto& text = label.AddComponent<engine::WorldText>();
    text.SetLineHeight(0.16f);

    auto& fire = GameObject::Create("FireEffect", &root.transform());
    BuildFireLook(fire.transform());
    fire.SetActive(false);

    auto& item = root.AddComponent<game::ThrowableItem>();
    item.foodItemKey = key;
    item.rigidbody = &body;
    item.itemText = &text;
    item.FireEffect = &fire;
    root.AddComponent<game::DestroyGameObject>();
}
}  // namespace

void RegisterFoodTemplates() {
    for (const std::string& key : kFoodKeys)
        engine::Template::Register(PathOf(key), [key](GameObject& root) { BuildFood(key, root); });
}

std::vector<game::ThrowablePrefab> FoodPrefabs() {
    std::vector<game::ThrowablePrefab> prefabs;
    for (const std::string& key : kFoodKeys) prefabs.push_back({engine::Template::Find(PathOf(key)), key});
    return prefabs;
}

}  // namespace content
