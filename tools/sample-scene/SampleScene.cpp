// render_sample [--window WxH] [--frames N] [--out FILE]
// Opens a window, shows a lit ground with a few shapes, a textured board, a second camera's view and
// some UI, and writes the last frame as PNG when --out is given.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "PreviewRunner.h"
#include "engine/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Light.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshBuilder.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Screen.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gfx/Window.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Image.h"
#include "engine/gui/RawImage.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

// Shared by the top camera, which draws into it, and the UI's picture, which shows it. Being
// global, it would live until the program ends, so main releases it through afterShutdown.
std::shared_ptr<RenderTexture> topView;

// Places a mesh in the scene with a material of its own, so that setting the colour of one shape
// leaves the others alone. The angles are in degrees.
GameObject& Shape(const char* name, std::shared_ptr<Mesh> mesh, Color color, Vec3 position,
                  Vec3 euler = Vec3{0.0f}) {
    auto& go = GameObject::Create(name);
    go.transform().SetPosition(position);
    go.transform().SetEulerAngles(euler);
    auto material = Material::Create("Toon/Lit");
    material->SetColor("_Color", color);
    go.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return go;
}

// A checker board with a red lower-left and a blue upper-right cell, to show which way up pictures are.
std::shared_ptr<Texture2D> Checker() {
    auto t = Texture2D::Create(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            t->SetPixel(x, y, (x + y) % 2 ? Color::white() : Color{0.2f, 0.2f, 0.25f, 1});
    // Both corners have an even sum of coordinates, 0 and 14, so the loop made them dark; they are
    // overwritten afterwards.
    t->SetPixel(0, 0, Color::red());
    t->SetPixel(7, 7, Color::blue());
    // Keeps the edges of the cells sharp when 8 pixels are stretched over a board 2.4 units wide,
    // 0.3 units for each cell.
    t->filterMode = FilterMode::Point;
    t->Apply();
    return t;
}

// Declared ahead because BuildScene calls it last, once the picture that the UI shows exists.
void BuildUi();

void BuildScene() {
    auto& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 6.5f, -12.5f});
    cam.transform().LookAt({0, 0.6f, 1.2f});
    auto& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 50;
    camera.backgroundColor = {0.55f, 0.78f, 0.95f, 1};

    auto& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({50, -35, 0});
    sun.AddComponent<Light>().color = {1.0f, 0.97f, 0.9f, 1};

    // The shapes stand on the ground at height 0 because each is placed at half its height: the
    // ball of radius 0.8 at 0.8, the capsule 2.0 tall at 1.0, the rounded box 0.9 tall at 0.45.
    Shape("Ground", MeshBuilder::Plane({30, 30}), {0.45f, 0.74f, 0.36f, 1}, {0, 0, 0});
    Shape("Box", MeshBuilder::Box(), {0.9f, 0.28f, 0.25f, 1}, {-2.3f, 0.5f, 0.2f}, {0, 25, 0});
    Shape("Ball", MeshBuilder::Sphere(0.8f), {1.0f, 0.82f, 0.2f, 1}, {0, 0.8f, 0.6f});
    Shape("Capsule", MeshBuilder::Capsule(0.45f, 2.0f), {0.62f, 0.4f, 0.85f, 1}, {2.3f, 1.0f, 0.3f});
    Shape("Cylinder", MeshBuilder::Cylinder(0.45f, 1.0f), {0.3f, 0.55f, 0.95f, 1}, {-1.2f, 0.5f, 2.8f});
    Shape("Rounded box", MeshBuilder::RoundedBox({1.3f, 0.9f, 0.9f}, 0.3f), {1.0f, 0.55f, 0.2f, 1},
          {1.3f, 0.45f, -1.9f}, {0, -20, 0});

    auto& board = GameObject::Create("Board");
    board.transform().SetPosition({0, 1.6f, 5.5f});
    board.transform().SetEulerAngles({-10, 0, 0});
    auto boardMaterial = Material::Create("Unlit/Texture");
    boardMaterial->mainTexture = Checker();
    board.AddComponent<MeshRenderer>(MeshBuilder::Quad({2.4f, 2.4f}), boardMaterial);

    // A second camera looking down on the ball, drawn into a picture that the UI shows.
    topView = RenderTexture::Create(256, 256);
    auto& top = GameObject::Create("Top Camera");
    // Straight above the ball, with the same x and z, so turning by 90 degrees about x puts the
    // ball in the middle of the picture.
    top.transform().SetPosition({0, 7, 0.6f});
    top.transform().SetEulerAngles({90, 0, 0});
    auto& topCamera = top.AddComponent<Camera>();
    topCamera.targetTexture = topView;
    topCamera.depth = -1;
    topCamera.backgroundColor = {0.1f, 0.1f, 0.15f, 1};

    BuildUi();
}

// One point serves as both anchors and as the pivot. With equal anchors the size delta is the
// element's plain size, and the position is the offset from that point of the parent to the same
// point of the element. An anchor of {1, 1} with {-40, -40} thus puts the top right corner 40
// units in from the parent's.
RectTransform& Element(const char* name, RectTransform& parent, Vec2 anchor, Vec2 size, Vec2 position) {
    auto& rt = *RectTransform::Of(RectTransform::CreateObject(name, &parent));
    rt.SetAnchorMin(anchor);
    rt.SetAnchorMax(anchor);
    rt.SetPivot(anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

// The UI over the scene: the second camera's view in a frame, a bar with a title, a coin sprite and a button.
void BuildUi() {
    auto& canvasObject = RectTransform::CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    RectTransform& root = *RectTransform::Of(canvasObject);

    Element("View frame", root, {1, 1}, {340, 340}, {-40, -40})
        .gameObject()
        .AddComponent<Image>()
        .SetColor({1, 1, 1, 0.9f});
    // Smaller by 20 and moved in by 10 more than the frame, which leaves a border of 10 on every
    // side: the frame covers 40 to 380 units from the right edge, the view 50 to 370.
    Element("View", root, {1, 1}, {320, 320}, {-50, -50})
        .gameObject()
        .AddComponent<RawImage>()
        .SetTexture(topView);

    auto& bar = Element("Bar", root, {0.5f, 0}, {1080, 240}, {0, 0});
    bar.gameObject().AddComponent<Image>().SetColor({0.05f, 0.05f, 0.1f, 0.55f});
    auto coin = Texture2D::Create(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Distance from the middle of the picture, which is 15.5 because the pixels run from 0
            // to 31. Below 10 the coin is bright, from 10 to 14 it has a darker rim, and beyond
            // that it is clear: the corner pixel lies about 21.9 away.
            const float d = std::hypot(x - 15.5f, y - 15.5f);
            coin->SetPixel(
                x, y,
                d < 14 ? (d < 10 ? Color{1, 0.85f, 0.2f, 1} : Color{0.85f, 0.6f, 0.1f, 1}) : Color::clear());
        }
    coin->Apply();
    Element("Coin", bar, {0, 0.5f}, {120, 120}, {60, 0})
        .gameObject()
        .AddComponent<Image>()
        .SetSprite(Sprite::Create(coin, {0, 0, 32, 32}));

    auto& button = Element("Play", bar, {1, 0.5f}, {360, 140}, {-60, 0});
    button.gameObject().AddComponent<Image>().SetColor({0.98f, 0.62f, 0.15f, 1});
    button.gameObject().AddComponent<Button>();
    // As large as the button and centred on it, so text aligned to the middle of the label is in
    // the middle of the button.
    auto& label =
        Element("Label", button, {0.5f, 0.5f}, {360, 140}, {0, 0}).gameObject().AddComponent<Text>();
    label.SetText("Play");
    label.SetFontSize(64);
    label.SetAlignment(TextAnchor::MiddleCenter);

    // Starts at 210, which is 30 units after the coin, whose box runs from 60 to 180.
    auto& title = Element("Title", bar, {0, 0.5f}, {460, 140}, {210, 0}).gameObject().AddComponent<Text>();
    title.SetText("Grumpel Mate\nrender sample");
    title.SetFontSize(44);
    title.SetAlignment(TextAnchor::MiddleLeft);
}

}  // namespace

int main(int argc, char** argv) {
    tools::PreviewTool tool;
    tool.name = "render_sample";
    tool.title = "Render sample";
    tool.runtime.applicationName = tool.name;
    tool.runtime.assetsFromExecutable = ASSETS_FROM_BIN;
    tool.buildScene = BuildScene;
    // By now the scene's objects are gone, so this drops the reference that the global still holds
    // while the window is open.
    tool.afterShutdown = [] { topView.reset(); };
    return tools::RunPreview(tool, argc, argv);
}
