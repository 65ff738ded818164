#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/gui/EventHandlers.h"
#include "engine/gui/LayoutGroup.h"
#include "engine/gui/ScrollRect.h"
#include "engine/gui/Text.h"

namespace engine {
namespace {

// Counts drags on itself, and fails loudly if it hears from the event system after it was destroyed.
struct Draggable : Component, IDragHandler {
    void OnDrag(PointerEventData&) override { EXPECT_TRUE(IsAlive() && !IsDestroying()); }
};

using UiSoak = UiTest;

// Random fingers tap and drag over buttons whose listeners destroy, hide, move, disable and make buttons,
// including the one being pressed. Nothing may crash, and no listener runs on a dead button.
TEST_F(UiSoak, ListenersThatChangeTheUiWhileFingersAreDown) {
    std::mt19937 rng(7);
    auto uniform = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    RectTransform& list = Element("List", {1000, 1800});
    list.gameObject().AddComponent<VerticalLayoutGroup>().spacing = 4;
    list.gameObject().AddComponent<Image>().SetColor({0, 0, 0, 0.2f});
    list.gameObject().AddComponent<ScrollRect>().SetContent(&list);
    // The fixture's counting listener holds `pressed` by reference, so it must outlive every button.
    int made = 0, clicks = 0, pressed = 0;
    std::function<void(RectTransform*)> make = [&](RectTransform* parent) {
        const std::string name = fmt::format("B{}", made++);
        Button& b = ButtonAt(name, {uniform(100, 900), uniform(40, 300)}, {0, 0}, pressed, parent);
        if (made % 3 == 0) b.gameObject().AddComponent<Draggable>();
        if (made % 4 == 0)
            RectTransform::CreateObject("Label", &b.transform()).AddComponent<Text>().SetText(name);
        Ref<Button> self(b);
        b.onClick.AddListener([&, self] {
            ASSERT_TRUE(self) << "a listener ran on a destroyed button";
            ++clicks;
            GameObject& go = self->gameObject();
            switch (std::uniform_int_distribution<int>(0, 6)(rng)) {
                case 0:
                    Object::Destroy(&go);
                    break;
                case 1:
                    Object::DestroyImmediate(&go);
                    break;
                case 2:
                    go.SetActive(false);
                    break;
                case 3:
                    self->SetInteractable(false);
                    break;
                case 4:
                    go.transform().SetParent(nullptr, false);
                    break;
                case 5:
                    make(&list);
                    break;
                default:
                    self->onClick.RemoveAllListeners();
                    break;
            }
        });
    };
    for (int i = 0; i < 30; ++i) make(&list);

    // Each finger taps, drags a little or a lot, and lifts where it is or somewhere else.
    Vec2 at[2];
    bool down[2] = {false, false};
    for (int frame = 0; frame < 1500; ++frame) {
        for (int finger = 0; finger < 2; ++finger) {
            const float roll = uniform(0, 1);
            if (!down[finger]) {
                if (roll < 0.5f) continue;
                at[finger] = {uniform(0, 1080), uniform(0, 1920)};
                harness.TouchDown(at[finger], finger);
                down[finger] = true;
            } else if (roll < 0.4f) {
                harness.TouchUp(at[finger], finger);
                down[finger] = false;
            } else if (roll < 0.5f) {
                harness.TouchUp({uniform(0, 1080), uniform(0, 1920)}, finger);
                down[finger] = false;
            } else {
                const float reach = roll < 0.8f ? 3.0f : 200.0f;
                at[finger] += Vec2{uniform(-reach, reach), uniform(-reach, reach)};
                harness.TouchMove(at[finger], finger);
            }
        }
        if (frame % 50 == 0)
            for (Transform* t : list.children()) t->gameObject().SetActive(true);
        harness.Step();
    }
    EXPECT_GT(clicks, 40);
    EXPECT_EQ(pressed, clicks) << "every click runs both listeners, in the order they were added";
    EXPECT_FALSE(harness.Logged("threw"));
}

}  // namespace
}  // namespace engine
