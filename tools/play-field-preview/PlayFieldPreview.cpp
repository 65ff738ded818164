// play_field_preview [--window WxH] [--frames N] [--out FILE] [--show LIST] [--view field|close|foods]
// Builds the garden, the character at the middle position, the two waiting food items and, on request, more
// of the field (LIST: comma-separated crowd, foods, alert, freeze, whirl, fire, angry, open), looks at it
// through the game's camera (or close up at the character, or at the row of foods) and writes the last frame
// as PNG.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "PreviewRunner.h"
#include "content/EffectModels.h"
#include "content/FoodModels.h"
#include "content/GameIdentity.h"
#include "content/GardenScenery.h"
#include "content/GrumpelModel.h"
#include "content/PlayField.h"
#include "core/FaceFiles.h"
#include "engine/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gfx/Window.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

// Both are filled while the command line is parsed, which RunPreview does before it loads the
// scene, so BuildField can read them without parameters.
std::set<std::string> shown;
std::string view = "field";

// Names in the list are not checked against the known ones; a word that no caller asks about has
// no effect.
bool Shows(const char* what) {
    return shown.count(what) > 0;
}

const char* const kFoods[] = {"Apple", "Burger", "Donut", "Pizza", "Banana", "Cupcake"};

// Builds one figure at `at`. The copies get the bare model, and the requested moods and effects go
// to the main one, hence the early return.
void Character(Transform& field, Vec3 at, bool main) {
    auto& root = GameObject::Create(main ? "GrumpelMate" : "GrumpelCopy", &field);
    root.transform().SetPosition(at);
    const content::GrumpelParts parts = content::BuildGrumpelModel(root.transform());
    if (!main) return;
    if (Shows("alert")) parts.alert->SetActive(true);
    auto& face = *parts.face->GetComponent<MeshRenderer>()->material();
    // There is one face texture, so angry wins when open is asked for as well. Angry also tints
    // the face red.
    if (Shows("angry")) {
        face.mainTexture = Texture2D::Load(game::DefaultFaceResource(game::Face::Angry));
        face.SetColor("_Color", {0.924f, 0.47f, 0.47f, 1});
    } else if (Shows("open")) {
        face.mainTexture = Texture2D::Load(game::DefaultFaceResource(game::Face::Open_Mouth));
    }
    if (Shows("freeze"))
        content::BuildFreezeEffect(GameObject::Create("FreezEffect", &root.transform()).transform());
    if (Shows("whirl"))
        content::BuildWhirlwindEffect(GameObject::Create("WhirlwindEffect", &root.transform()).transform());
}

// The fire is made a child of the item, so it belongs to that food's place in the scene and not to
// the field.
void Food(Transform& field, std::string_view key, Vec3 at, float scale, bool fire) {
    auto& item = GameObject::Create(std::string(key), &field);
    item.transform().SetPosition(at);
    item.transform().SetLocalScale(Vec3{scale});
    content::BuildFoodModel(key, item.transform());
    if (fire) content::BuildFireEffect(GameObject::Create("FireEffect", &item.transform()).transform());
}

void BuildField() {
    auto& field = GameObject::Create("Garden");
    Transform& t = field.transform();
    content::BuildGardenScenery(t);
    const auto& spots = content::playfield::kStandingPositions;
    // The positions are flat pairs: their y becomes the depth z, and the height is 0. Index 3 is
    // the main character's place, which the crowd loop has to skip.
    Character(t, {spots[3].x, 0, spots[3].y}, true);
    // The request is part of the loop condition, so without crowd the loop ends before its first
    // round.
    for (std::size_t i = 0; Shows("crowd") && i < spots.size(); ++i)
        if (i != 3) Character(t, {spots[i].x, 0, spots[i].y}, false);
    Food(t, "Apple", content::playfield::kCurrentItemAnchor, 1.0f, Shows("fire"));
    Food(t, "Burger", content::playfield::kNextItemAnchor, 0.65f, false);
    // In the game's view the six foods stand in a row; close up they stand in two rows of three.
    for (int i = 0; Shows("foods") && i < 6; ++i) {
        // In the close layout, i = 4 gives column 1 and the lower row: x = -0.42 + 0.42 = 0, y =
        // 0.95. In the field layout, x runs from -1.25 to -1.25 + 0.5 * 5 = 1.25, centred on 0.
        // The view picks the layout only; the foods still have to be asked for with --show foods.
        const Vec3 at = view == "foods" ? Vec3{-0.42f + 0.42f * (i % 3), i < 3 ? 1.38f : 0.95f, -1.0f}
                                        : Vec3{-1.25f + 0.5f * i, 1.15f, -1.0f};
        Food(t, kFoods[i], at, 1.0f, Shows("fire"));
    }

    auto& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    if (view == "close") {
        cam.transform().SetPosition({0.6f, 1.9f, -1.6f});
        cam.transform().LookAt({0, 1.45f, 2.0f});
    } else if (view == "foods") {
        cam.transform().SetPosition({0, 1.45f, -3.3f});
        // Aims between the two rows, whose heights 1.38 and 0.95 have their middle at about 1.17,
        // and at their depth of -1. Move this along with the rows.
        cam.transform().LookAt({0, 1.17f, -1.0f});
    } else {
        // Takes the game's own constants, so this view follows when the game's camera is moved.
        cam.transform().SetPosition(content::playfield::kCameraPosition);
        cam.transform().LookAt(content::playfield::kCameraLooksAt);
    }
    auto& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 60;
    camera.backgroundColor = {0.53f, 0.81f, 0.98f, 1.0f};
}

}  // namespace

int main(int argc, char** argv) {
    tools::PreviewTool tool;
    tool.name = "play_field_preview";
    tool.title = "Play field preview";
    tool.runtime = content::GameRuntimeOptions();
    // Captures nothing, since the options write to the two variables above. Without --view the
    // variable keeps "field".
    tool.options = [](CLI::App& cli) {
        cli.add_option("--view", view, "What the camera looks at")
            ->check(CLI::IsMember({"field", "close", "foods"}));
        cli.add_option_function<std::string>(
               "--show",
               [](const std::string& value) {
                   std::stringstream list{value};
                   // Splits at commas and trims nothing: "crowd,fire" gives two names, while a
                   // space after the comma would become part of the second.
                   for (std::string item; std::getline(list, item, ',');) shown.insert(item);
               },
               "Comma-separated crowd, foods, alert, freeze, whirl, fire, angry, open")
            ->type_name("LIST");
    };
    tool.buildScene = BuildField;
    return tools::RunPreview(tool, argc, argv);
}
