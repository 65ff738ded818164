#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/gfx/Screen.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/UISystem.h"
#include "engine/object/GameObject.h"
#include "support/Harness.h"

namespace engine {

inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "Rect(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}

/// A headless runtime with one screen canvas on a phone-sized screen.
class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        canvas = &RectTransform::CreateObject("Canvas").AddComponent<Canvas>();
    }

    RectTransform& Root() { return *canvas->rectTransform(); }

    /// A UI object under `parent` (the canvas by default), anchored at the parent's centre.
    RectTransform& Element(const std::string& name, Vec2 size, Vec2 position = {0, 0},
                           RectTransform* parent = nullptr) {
        GameObject& go = RectTransform::CreateObject(name, parent ? parent : &Root());
        auto& rt = *RectTransform::Of(go);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return rt;
    }

    Image& ImageAt(const std::string& name, Vec2 size, Vec2 position = {0, 0},
                   RectTransform* parent = nullptr) {
        return Element(name, size, position, parent).gameObject().AddComponent<Image>();
    }

    /// An image with a button that counts its clicks in `clicks`, which must outlive the button.
    Button& ButtonAt(const std::string& name, Vec2 size, Vec2 position, int& clicks,
                     RectTransform* parent = nullptr) {
        ImageAt(name, size, position, parent);
        auto& button = GameObject::Find(name)->AddComponent<Button>();
        button.onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }

    /// Centre of an element on the screen.
    static Vec2 Centre(const RectTransform& rt) {
        const auto c = rt.GetWorldCorners();
        return (Vec2(c[0]) + Vec2(c[2])) * 0.5f;
    }

    testing_support::Harness harness;
    Canvas* canvas = nullptr;
};

}  // namespace engine
