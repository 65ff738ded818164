/*
 * Lays out the play screen and the main menu in a range of phone window shapes and checks by
 * rectangles that elements stay on the screen, keep clear of each other and hold their text.
 * Window size and safe area are set before a scene is loaded, and the layout is brought up to date
 * before anything is measured. Interface elements are measured from their corners and food from
 * its projected mesh, which puts both in screen pixels where they can be compared. The screen
 * settings are global, so the fixture puts them back after each run.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/Screen.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/gui/UISystem.h"
#include "engine/gui/WorldText.h"
#include "engine/object/GameObject.h"
#include "support/PlayFixture.h"

namespace {

using engine::Rect;
using engine::Screen;
using engine::Vec2;
using engine::Vec3;

// Without a safe area the whole window counts as usable.
struct Shape {
    int width, height;
    std::optional<Rect> safeArea;
};

// GoogleTest finds this function by its name and argument type and uses it to print the shape in a
// failure, instead of dumping the struct's bytes.
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.width << "x" << s.height << (s.safeArea ? " with a safe area" : "");
}

// Phones' window shapes, from the old 16:9 to the tall ones, with and without a notch.
const Shape kShapes[] = {
    {540, 960, {}},  {360, 640, {}},  {540, 1170, {}},  {540, 1170, Rect{0, 44, 540, 1082}},
    {400, 1000, {}}, {720, 1280, {}}, {1080, 2400, {}}, {1080, 2400, Rect{0, 60, 1080, 2250}},
};

struct Box {
    std::string name;
    Rect rect;
    std::string owner;  // a label and the food it names may touch
};

class HudLayout : public testing_support::PlayFixture, public ::testing::WithParamInterface<Shape> {
  protected:
    // Size and safe area outlive the test, so without this the next one would run in the last
    // phone's shape.
    void TearDown() override {
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        Screen::SetSafeArea(std::nullopt);
    }

    // Gives no box when the object is missing or has no RectTransform, which lets the caller fail
    // with the element's name.
    static std::optional<Rect> UiBox(const char* name) {
        auto* object = engine::GameObject::Find(name);
        auto* rect = object ? engine::RectTransform::Of(*object) : nullptr;
        if (!rect) return std::nullopt;
        const auto c = rect->GetWorldCorners();
        // Corners 0 and 2 lie opposite each other; taking the minimum and maximum keeps width and
        // height from turning negative, whichever of the two comes first.
        const Vec2 low = glm::min(Vec2(c[0]), Vec2(c[2])), high = glm::max(Vec2(c[0]), Vec2(c[2]));
        return Rect{low.x, low.y, high.x - low.x, high.y - low.y};
    }

    // Where the food's meshes show on the screen.
    static std::optional<Rect> FoodBox(engine::GameObject& food) {
        const engine::Camera* camera = engine::Camera::main();
        // Empty until the first vertex is seen, so food without a visible mesh gives no box
        // instead of one stretched to the origin.
        std::optional<Vec2> low, high;
        for (auto* renderer : engine::MeshRenderer::all()) {
            if (!renderer->mesh || !renderer->gameObject().activeInHierarchy() ||
                !renderer->transform().IsChildOf(food.transform()))
                continue;
            const auto& m = renderer->transform().localToWorldMatrix();
            for (const Vec3& v : renderer->mesh->vertices()) {
                // Projects every vertex and not the corners of a bounding box, which would come
                // out larger than the food looks and report overlaps that nobody sees.
                const Vec2 p(camera->WorldToScreenPoint(Vec3(m * engine::Vec4(v, 1.0f))));
                low = low ? glm::min(*low, p) : p;
                high = high ? glm::max(*high, p) : p;
            }
        }
        if (!low) return std::nullopt;
        return Rect{low->x, low->y, high->x - low->x, high->y - low->y};
    }

    std::vector<Box> Boxes() {
        // Corners are read from the last layout, so it has to be refreshed before the first box is
        // taken.
        engine::UISystem::Get().UpdateLayout();
        std::vector<Box> boxes;
        for (const char* name : {"Score", "Target", "GrumpelMeterDial", "Pause", "AbilityItem"}) {
            const auto box = UiBox(name);
            EXPECT_TRUE(box) << name;
            if (box) boxes.push_back({name, *box, {}});
        }
        // The food and its label get the same owner, which lets the overlap check excuse that pair
        // while still comparing both with everything else.
        for (auto [name, food] : {std::pair{"current food", thrower().CurrentFoodItem},
                                  std::pair{"next food", thrower().NextFoodItem}}) {
            if (!food) continue;
            if (const auto box = FoodBox(*food)) boxes.push_back({name, *box, name});
            if (auto* label = food->GetComponentInChildren<engine::WorldText>())
                if (const auto box = label->ScreenRect())
                    boxes.push_back({std::string("\"") + label->text() + "\"", *box, name});
        }
        return boxes;
    }
};

// With a slack of 1, a box ending at 100 and one starting at 99.5 do not overlap (100.5 is past
// 100), but one starting at 98 does (99 is not). Both axes have to overlap.
bool Overlap(const Rect& a, const Rect& b) {
    constexpr float kSlack = 1;  // pixels: edges that touch do not overlap
    return a.x + kSlack < b.xMax() && b.x + kSlack < a.xMax() && a.y + kSlack < b.yMax() &&
           b.y + kSlack < a.yMax();
}

// Every element of the play screen, and both food items waiting with their labels, lie on the screen (inside
// the safe area) and clear of each other, with each food kind in either place.
TEST_P(HudLayout, NoElementOverlapsAnotherOrLeavesTheScreen) {
    const Shape& shape = GetParam();
    Screen::SetSize(shape.width, shape.height);
    Screen::SetSafeArea(shape.safeArea);
    Play(1);
    const Rect screen = shape.safeArea.value_or(
        Rect{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)});
    // A copy, so switching the thrower off and on inside the loop cannot disturb the list being
    // walked.
    const auto kinds = thrower().ThrowablePrefabs;
    ASSERT_FALSE(kinds.empty());
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.foodItemKey);
        // Leaves the level a single kind of food, so that the same kind waits in both the current
        // and the next place.
        manager().currentLevelInfo.FoodItems = kind.foodItemKey;
        // The level is already running when its food changes, so the thrower is restarted to take
        // the new kind and gets two frames before anything is measured.
        thrower().gameObject().SetActive(false);
        thrower().gameObject().SetActive(true);
        harness.Step(2);
        const auto boxes = Boxes();
        for (const Box& b : boxes) {
            EXPECT_TRUE(b.rect.x >= screen.x - 1 && b.rect.xMax() <= screen.xMax() + 1 &&
                        b.rect.y >= screen.y - 1 && b.rect.yMax() <= screen.yMax() + 1)
                << b.name << " leaves the screen: " << b.rect.x << ".." << b.rect.xMax() << " x " << b.rect.y
                << ".." << b.rect.yMax();
            for (const Box& other : boxes) {
                // Comparing addresses within the one vector skips the box itself and takes each
                // pair once. Five elements, two foods and two labels make 36 pairs, less the two
                // of a food with its own label.
                if (&other <= &b || (!b.owner.empty() && b.owner == other.owner)) continue;
                EXPECT_FALSE(Overlap(b.rect, other.rect))
                    << b.name << " (" << b.rect.x << ".." << b.rect.xMax() << " x " << b.rect.y << ".."
                    << b.rect.yMax() << ") overlaps " << other.name << " (" << other.rect.x << ".."
                    << other.rect.xMax() << " x " << other.rect.y << ".." << other.rect.yMax() << ")";
            }
        }
    }
}

// The main menu on the same shapes: every button and picture lies on the screen, and every text's letters
// lie inside its own place (long ones shrink to fit).
TEST_P(HudLayout, TheMainMenuFitsTheScreen) {
    const Shape& shape = GetParam();
    Screen::SetSize(shape.width, shape.height);
    Screen::SetSafeArea(shape.safeArea);
    // Stored before the scene loads, so that it is already in place as the menu starts.
    engine::PlayerPrefs::SetInt("AvatarSelected", 1);
    harness.LoadScene(content::kStartupScene);
    ASSERT_TRUE(harness.AdvanceGameSeconds(1.05));
    harness.Step(2);
    engine::UISystem::Get().UpdateLayout();
    const Rect screen = shape.safeArea.value_or(
        Rect{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)});
    for (const char* name : {"Title", "Mascot", "Play", "Shop", "Leaderboard", "Settings", "Avatar"}) {
        const auto box = UiBox(name);
        ASSERT_TRUE(box) << name;
        EXPECT_TRUE(box->x >= screen.x - 1 && box->xMax() <= screen.xMax() + 1)
            << name << " leaves the screen: " << box->x << ".." << box->xMax();
    }
    auto* canvas = engine::GameObject::Find("Title")->GetComponentInParent<engine::Canvas>();
    ASSERT_TRUE(canvas);
    for (auto* text : engine::FindObjectsOfType<engine::Text>()) {
        // Hidden and empty texts show no letters, so there is nothing to hold inside a place.
        if (!text->isActiveAndEnabled() || text->text().empty()) continue;
        // This rectangle and the glyphs' are both in the text's own space, so they compare
        // directly, with 2 units of slack for letters that lean over the edge.
        const Rect own = text->rectTransform()->rect();
        for (const auto& glyph : text->Glyphs(canvas->scaleFactor()))
            EXPECT_TRUE(glyph.rect.x >= own.x - 2 && glyph.rect.xMax() <= own.xMax() + 2)
                << "\"" << text->text() << "\" runs out of its place";
    }
}

// Runs both tests for each of the eight shapes, sixteen runs in all; a shape added to the table is
// covered without further change.
INSTANTIATE_TEST_SUITE_P(Phones, HudLayout, ::testing::ValuesIn(kShapes));

}  // namespace
