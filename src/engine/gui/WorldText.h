#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/gfx/Color.h"
#include "engine/gfx/UiBatch.h"
#include "engine/gui/Text.h"
#include "engine/object/Component.h"

namespace engine {

class Font;
class UiBatch;

/// A text label that hangs at its object's place in the 3D world ("Throw It!" over a food item), seen through
/// the main camera and drawn under the screen's canvases. It faces the camera unless told to follow its
/// object's rotation.
class WorldText : public Component {
  public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    /// Null: the game's default font.
    void SetFont(std::shared_ptr<Font> font) { font_ = std::move(font); }
    /// World units from one line to the next (before the object's scale).
    float lineHeight() const { return lineHeight_; }
    void SetLineHeight(float height) { lineHeight_ = height; }
    /// Which point of the text block sits on the object.
    TextAnchor anchor() const { return anchor_; }
    void SetAnchor(TextAnchor anchor) { anchor_ = anchor; }
    bool faceCamera() const { return faceCamera_; }
    void SetFaceCamera(bool on) { faceCamera_ = on; }

    /// Adds the label's glyphs, projected to the screen by the main camera; nothing behind or without one.
    void Populate(UiBatch& batch);
    /// The screen rectangle (pixels) its glyphs cover as the main camera sees them; nullopt when none show.
    std::optional<Rect> ScreenRect();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    // The glyphs projected to the screen; false when nothing shows (or the atlas started over meanwhile).
    bool Quads(std::vector<UiQuad>& quads);

    std::string text_;
    std::shared_ptr<Font> font_;
    Color color_ = Color::white();
    float lineHeight_ = 0.3f;
    TextAnchor anchor_ = TextAnchor::MiddleCenter;
    bool faceCamera_ = true;
};

}  // namespace engine
