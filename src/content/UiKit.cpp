#include "content/UiKit.h"

#include "engine/gfx/Sprite.h"

namespace content {

void RegisterUiTemplate(const char* path, engine::TemplateBuilder builder) {
    engine::Template::Register(path, std::move(builder), &engine::RectTransform::Make);
}

engine::GameObject& Element(std::string name, engine::Transform& parent, const Place& place) {
    auto& object = engine::RectTransform::CreateObject(std::move(name), &parent);
    auto* rect = engine::RectTransform::Of(object);
    rect->SetAnchorMin(place.anchor);
    rect->SetAnchorMax(place.anchor);
    rect->SetPivot(place.pivot.x < 0 ? place.anchor : place.pivot);
    rect->SetSizeDelta(place.size);
    rect->SetAnchoredPosition(place.offset);
    return object;
}

void Fill(engine::GameObject& object, float inset) {
    auto* rect = engine::RectTransform::Of(object);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({-2 * inset, -2 * inset});
    rect->SetAnchoredPosition({0, 0});
}

engine::Image& Picture(std::string name, engine::Transform& parent, const Place& place,
                       std::string_view sprite) {
    auto& image = Element(std::move(name), parent, place).AddComponent<engine::Image>();
    image.SetSprite(engine::Sprite::Load(sprite));
    image.SetPreserveAspect(true);
    return image;
}

engine::Text& Label(std::string name, engine::Transform& parent, const Place& place, std::string text,
                    int fontSize, engine::Color color, engine::TextAnchor alignment) {
    auto& label = Element(std::move(name), parent, place).AddComponent<engine::Text>();
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(alignment);
    label.SetRaycastTarget(false);
    label.SetHorizontalOverflow(engine::Text::HorizontalOverflow::Overflow);
    return label;
}

engine::Button& PictureButton(std::string name, engine::Transform& parent, const Place& place,
                              std::string_view sprite, std::function<void()> onClick) {
    auto& image = Picture(std::move(name), parent, place, sprite);
    auto& button = image.gameObject().AddComponent<engine::Button>();
    if (onClick) button.onClick.AddListener(std::move(onClick));
    return button;
}

engine::Button& WordButton(std::string name, engine::Transform& parent, const Place& place, std::string word,
                           engine::Color color, std::function<void()> onClick) {
    auto& object = Element(std::move(name), parent, place);
    object.AddComponent<engine::Image>().SetColor(color);
    auto& button = object.AddComponent<engine::Button>();
    auto& label = Label("Label", object.transform(), {}, std::move(word),
                        static_cast<int>(place.size.y * 0.45f), ui_colors::kCream);
    Fill(label.gameObject());
    if (onClick) button.onClick.AddListener(std::move(onClick));
    return button;
}

}  // namespace content
