#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/gfx/Color.h"
#include "engine/gui/Button.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Template.h"

namespace game {
class PopUp;
class PopupDescribe;
}  // namespace game

namespace content {

/// Where a UI element sits in its parent: anchored at one point of the parent (fractions, (0, 0) its lower
/// left), its pivot at the same point of itself unless given, `offset` from there, `size` in canvas units
/// (the canvas is 1080 x 1920 units).
struct Place {
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 offset{0, 0};
    engine::Vec2 size{100, 100};
    engine::Vec2 pivot{-1, -1};  // negative: the anchor
};

/// The game's palette for screens.
namespace ui_colors {
inline constexpr engine::Color kInk{0.30f, 0.13f, 0.30f, 1.0f};  // dark plum, the outline of every picture
inline constexpr engine::Color kCream{1.0f, 0.98f, 0.92f, 1.0f};
inline constexpr engine::Color kScoreGold{1.0f, 0.84f, 0.25f, 1.0f};
inline constexpr engine::Color kStreakOrange{1.0f, 0.55f, 0.12f, 1.0f};
inline constexpr engine::Color kScorePink{0.88f, 0.16f, 0.47f, 1.0f};  // reads on the character, lawn and sky
inline constexpr engine::Color kShade{0.18f, 0.08f, 0.2f, 0.55f};      // dims the screen behind a card
}  // namespace ui_colors

/// Registers a template whose root is a UI element.
void RegisterUiTemplate(const char* path, engine::TemplateBuilder builder);

/// A new UI element under `parent`.
engine::GameObject& Element(std::string name, engine::Transform& parent, const Place& place);
/// Makes `object` cover its parent, with `inset` canvas units kept free on every side.
void Fill(engine::GameObject& object, float inset = 0);
/// A picture packed under "Resources/" (by path without extension) on a new element; a plain colour when the
/// picture is missing.
engine::Image& Picture(std::string name, engine::Transform& parent, const Place& place,
                       std::string_view sprite);
/// A text on a new element.
engine::Text& Label(std::string name, engine::Transform& parent, const Place& place, std::string text,
                    int fontSize, engine::Color color = ui_colors::kInk,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
/// A text that breaks into lines at the element's width: messages of any length.
engine::Text& Paragraph(std::string name, engine::Transform& parent, const Place& place, std::string text,
                        int fontSize, engine::Color color = ui_colors::kInk);
/// A button with a picture; `onClick` is bound when given.
engine::Button& PictureButton(std::string name, engine::Transform& parent, const Place& place,
                              std::string_view sprite, std::function<void()> onClick = {});

/// The picture `sprite` with the slice border its tools wrote beside it (see SpriteGeometry); null when the
/// picture is missing. Throws when the picture is there and its geometry is not.
std::shared_ptr<engine::Sprite> SlicedSprite(std::string_view sprite);

/// A picture drawn sliced: its border keeps its size, the rest stretches to the element.
engine::Image& SlicedPicture(std::string name, engine::Transform& parent, const Place& place,
                             std::string_view sprite);

/// A cream text with a plum rim and shadow: reads on any of the game's colours.
engine::Text& ShadowLabel(std::string name, engine::Transform& parent, const Place& place, std::string text,
                          int fontSize, engine::Color color = ui_colors::kCream);

/// The game's button: a candy face of `Sprites/Menu/Button<face>` stretched to the place, an optional icon
/// (`Sprites/Menu/Icon<icon>`) at its left and the word in the middle of what is left.
engine::Button& CandyButton(std::string name, engine::Transform& parent, const Place& place, std::string word,
                            std::string_view face, std::string_view icon = {},
                            std::function<void()> onClick = {});

/// Binds a component's operation to a button through a handle: the component may be gone by the time of
/// the press (a second panel of a class removes its own).
template <class C>
std::function<void()> Call(C& component, void (C::*operation)()) {
    return [self = engine::Ref<C>(&component), operation] {
        if (self) (self.Get()->*operation)();
    };
}

/// The button that starts a rewarded video ("+200 coins"): a holder with the video's handler and the button
/// under it, shown only while a video is available.
void RewardedVideoButton(engine::Transform& parent, const Place& place);

/// The game's title and its mascot, where the main menu shows them.
void TitleAndMascot(engine::Transform& screen);

/// The menus' sky and lawn over the whole of `root`.
void Backdrop(engine::GameObject& root);

/// The top of a full screen: `title` on a ribbon and a back button ("Back") at the left.
void ScreenHeader(engine::GameObject& root, const char* title, std::function<void()> onBack);

/// A card in the middle of a dimmed screen with `title` on a ribbon across its top (none when empty); the
/// card's children are laid out from its top.
engine::Transform& Card(engine::GameObject& root, const char* title, float height);

// Built with the other cards (UiTemplates.cpp); screens that hold their own boxes build them on a child.
/// The message box over the whole of `root`, hidden by its OK button ("Close").
game::PopUp& MessageBox(engine::GameObject& root);
/// The titled description box over the whole of `root`: a close button ("Dismiss") and a confirm button
/// ("Confirm") that calls `onConfirm`.
game::PopupDescribe& DescriptionBox(engine::GameObject& root, std::function<void()> onConfirm);

}  // namespace content
