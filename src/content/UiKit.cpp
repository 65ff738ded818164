/*
 * Builds the menus' widgets in layers: each starts as an element set in its parent by a Place,
 * then gains the components that draw it or take touches. Richer widgets call the simpler ones, so
 * a candy button is a sliced picture with an icon and a label as children, and a card is a filled
 * root with a shade, a sliced picture and a ribbon. The functions keep no state between calls and
 * return the new component or transform, so that callers can restyle it or build under it.
 * Children are made back to front, because later ones are drawn over earlier ones.
 */
#include "content/UiKit.h"

#include "content/SpriteGeometry.h"
#include "engine/gfx/Sprite.h"
#include "services/RewardedVideo.h"

namespace content {

void RegisterUiTemplate(const char* path, engine::TemplateBuilder builder) {
    // Make gives the template's root a RectTransform; Card and Fill use the root's rect without a
    // null check, so a plain root would break them.
    engine::Template::Register(path, std::move(builder), &engine::RectTransform::Make);
}

engine::GameObject& Element(std::string name, engine::Transform& parent, const Place& place) {
    auto& object = engine::RectTransform::CreateObject(std::move(name), &parent);
    auto* rect = engine::RectTransform::Of(object);
    // With both anchors at one point the size delta is the element's whole size, whatever the
    // parent's size.
    rect->SetAnchorMin(place.anchor);
    rect->SetAnchorMax(place.anchor);
    // Only x is tested, so a pivot with a negative x is replaced as a whole by the anchor.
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
    // The anchors span the parent, so the size delta is what gets added to the parent's size: an
    // inset of 10 gives -20, and a parent 1080 wide leaves 1060.
    rect->SetSizeDelta({-2 * inset, -2 * inset});
    rect->SetAnchoredPosition({0, 0});
}

engine::Image& Picture(std::string name, engine::Transform& parent, const Place& place,
                       std::string_view sprite) {
    auto& image = Element(std::move(name), parent, place).AddComponent<engine::Image>();
    image.SetSprite(engine::Sprite::Load(sprite));
    // Keeps the picture's shape inside its place; a caller that wants it stretched switches this
    // off again.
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
    // One line, unless Paragraph changes it. Best fit may go down to half the asked size, 38 for
    // 76; the floor of 1 matters for a size of 1, where the integer half is 0.
    label.SetHorizontalOverflow(engine::Text::HorizontalOverflow::Overflow);
    // Names and messages vary in length: a long one comes down in size rather than past its place.
    label.SetBestFit(true, std::max(1, fontSize / 2));
    return label;
}

engine::Text& Paragraph(std::string name, engine::Transform& parent, const Place& place, std::string text,
                        int fontSize, engine::Color color) {
    auto& label = Label(std::move(name), parent, place, std::move(text), fontSize, color);
    label.SetHorizontalOverflow(engine::Text::HorizontalOverflow::Wrap);
    return label;
}

engine::Button& PictureButton(std::string name, engine::Transform& parent, const Place& place,
                              std::string_view sprite, std::function<void()> onClick) {
    auto& image = Picture(std::move(name), parent, place, sprite);
    auto& button = image.gameObject().AddComponent<engine::Button>();
    // An empty function is not added, since calling one throws std::bad_function_call.
    if (onClick) button.onClick.AddListener(std::move(onClick));
    return button;
}

std::shared_ptr<engine::Sprite> SlicedSprite(std::string_view sprite) {
    auto picture = engine::Sprite::Load(sprite);
    // The geometry is read only once the picture is known to exist, so a missing picture gives
    // null while missing geometry throws.
    if (picture) picture->SetBorder(ReadSpriteGeometry(sprite).border());
    return picture;
}

engine::Image& SlicedPicture(std::string name, engine::Transform& parent, const Place& place,
                             std::string_view sprite) {
    auto& image = Element(std::move(name), parent, place).AddComponent<engine::Image>();
    // Without a picture the image keeps no sprite, which Card checks to choose a plain colour
    // instead.
    if (auto picture = SlicedSprite(sprite)) image.SetSprite(std::move(picture));
    image.SetType(engine::Image::Type::Sliced);
    return image;
}

engine::Text& ShadowLabel(std::string name, engine::Transform& parent, const Place& place, std::string text,
                          int fontSize, engine::Color color) {
    auto& label = Label(std::move(name), parent, place, std::move(text), fontSize, color);
    // Rim and shadow grow with the text: size 100 gets a shadow 3 right and 9 down, and a rim of
    // 4.
    label.SetShadow(ui_colors::kInk, {fontSize * 0.03f, -fontSize * 0.09f});
    label.SetOutline(ui_colors::kInk, fontSize * 0.04f);
    return label;
}

engine::Button& CandyButton(std::string name, engine::Transform& parent, const Place& place, std::string word,
                            std::string_view face, std::string_view icon, std::function<void()> onClick) {
    auto& image = SlicedPicture(std::move(name), parent, place, "Sprites/Menu/Button" + std::string(face));
    auto& object = image.gameObject();
    auto& button = object.AddComponent<engine::Button>();
    // The inner layout is worked out from the place's size, not from the finished rect, so
    // resizing the button later does not move its icon or word.
    const engine::Vec2 size = place.size;
    float left = 0;
    if (!icon.empty()) {
        // At a height of 150 the icon is 84 wide with a margin of 30, so the word starts 114 from
        // the left; on a button 580 wide it gets 466 units, centred 57 right of the middle.
        const float side = size.y * 0.56f, margin = size.y * 0.2f;
        Picture("Icon", object.transform(), {{0, 0.5f}, {margin, size.y * 0.03f}, {side, side}, {0, 0.5f}},
                "Sprites/Menu/Icon" + std::string(icon))
            .SetRaycastTarget(false);
        left = margin + side;
    }
    // Dark words on the bright faces read best, to players and to text readers alike. The word sits in the
    // middle of what the icon leaves, a little above centre (the face has a lip below).
    const Place wordPlace{{0.5f, 0.5f}, {left * 0.5f, size.y * 0.05f}, {size.x - left, size.y}};
    // The cast drops the fraction: a height of 140 gives 58.8, so size 58.
    Label("Label", object.transform(), wordPlace, std::move(word), static_cast<int>(size.y * 0.42f));
    if (onClick) button.onClick.AddListener(std::move(onClick));
    return button;
}

namespace {
// Copies of `root`'s size side by side, from two to the left to two to the right: a portrait stage in a wide
// window (the canvas keeps the layout's shape) is flanked by them instead of by bare background.
template <class Paint>
void Beside(engine::GameObject& root, const char* name, Paint paint) {
    for (int i = -2; i <= 2; ++i) {
        auto& copy = Element(name, root.transform(), {});
        auto* rect = engine::RectTransform::Of(copy);
        // Copy i spans the parent's width from i to i + 1, so copy 0 covers the root itself. The
        // default place leaves the pivot in the middle and the offset at zero, which lets Backdrop
        // mirror a copy without moving it.
        rect->SetAnchorMin({static_cast<float>(i), 0});
        rect->SetAnchorMax({static_cast<float>(i + 1), 1});
        rect->SetSizeDelta({0, 0});
        auto& image = copy.AddComponent<engine::Image>();
        image.SetRaycastTarget(false);
        paint(image, i);
    }
}
}  // namespace

void RewardedVideoButton(engine::Transform& parent, const Place& place) {
    // The handler sits on the holder rather than on the button, so hiding the button leaves the
    // handler's own object active.
    auto& holder = Element("RewardedVideo", parent, place);
    auto& video = holder.AddComponent<game::RewardedVideo>();
    auto& button = CandyButton("Reward", holder.transform(), {{0.5f, 0.5f}, {0, 0}, place.size}, "+200 coins",
                               "Orange", "Play", Call(video, &game::RewardedVideo::onRewardedVideoBtn));
    video.button = &button.gameObject();
}

void TitleAndMascot(engine::Transform& screen) {
    // Narrow enough for the narrowest stage (about 900 units on a 2:5 phone); the words shrink to fit it.
    auto& title = ShadowLabel("Title", screen, {{0.5f, 0.845f}, {0, 0}, {860, 200}}, "Grumpel Mate", 128,
                              ui_colors::kScoreGold);
    // Replaces the rim and shadow that ShadowLabel derived from the size, about 5 and 11.5 down,
    // with heavier ones.
    title.SetOutline(ui_colors::kInk, 8);
    title.SetShadow(ui_colors::kInk, {4, -16});
    Picture("Mascot", screen, {{0.5f, 0.6f}, {0, 0}, {580, 580}}, "Sprites/Menu/Mascot")
        .SetRaycastTarget(false);
}

void Backdrop(engine::GameObject& root) {
    Fill(root);
    root.AddComponent<engine::Image>().SetColor({0, 0, 0, 0});  // takes the touches that miss every button
    const auto picture = engine::Sprite::Load("Sprites/Menu/Background");
    // The picture is loaded once and shared by the copies. For i = -1 the remainder is -1, not 1,
    // hence the comparison with 0 below.
    Beside(root, "Backdrop", [&](engine::Image& sky, int i) {
        sky.SetSprite(picture);
        sky.SetColor(picture ? engine::Color::white() : engine::Color{0.62f, 0.84f, 0.96f, 1});
        // Every other copy mirrored, so the hills and the lawn run on across each edge.
        if (i % 2 != 0) sky.transform().SetLocalScale({-1, 1, 1});
    });
}

void ScreenHeader(engine::GameObject& root, const char* title, std::function<void()> onBack) {
    auto& screen = root.transform();
    // Moved 40 right to clear the back button: on a stage 1080 wide the button's place ends at 190
    // and the ribbon's starts at 220.
    auto& ribbon =
        Picture("Ribbon", screen, {{0.5f, 1}, {40, -50}, {720, 180}, {0.5f, 1}}, "Sprites/Menu/Ribbon");
    ribbon.SetRaycastTarget(false);
    ShadowLabel("Title", ribbon.transform(), {{0.5f, 0.5f}, {0, 14}, {560, 110}}, title, 80);
    PictureButton("Back", screen, {{0, 1}, {40, -60}, {150, 150}, {0, 1}}, "Sprites/Menu/Back",
                  std::move(onBack));
}

engine::Transform& Card(engine::GameObject& root, const char* title, float height) {
    Fill(root);
    root.AddComponent<engine::Image>().SetColor({0, 0, 0, 0});  // keeps touches off the screen below
    Beside(root, "Shade", [](engine::Image& shade, int) { shade.SetColor(ui_colors::kShade); });
    auto& card =
        SlicedPicture("Card", root.transform(), {{0.5f, 0.5f}, {0, 0}, {880, height}}, "Sprites/Menu/Card");
    if (!card.sprite()) card.SetColor(ui_colors::kCream);
    // The title must not be null; an empty one leaves out the ribbon.
    if (*title) {
        // The ribbon's top stands 40 above the card and its place covers the card's first 140
        // units. Rows are still measured from the card's edge, not from the ribbon.
        auto& ribbon =
            Picture("Ribbon", card.transform(), {{0.5f, 1}, {0, 40}, {720, 180}}, "Sprites/Menu/Ribbon");
        if (!ribbon.sprite()) ribbon.SetColor(ui_colors::kScorePink);
        ShadowLabel("Title", ribbon.transform(), {{0.5f, 0.5f}, {0, 14}, {560, 110}}, title, 76);
    }
    // Callers get the card to lay out rows on, while their panel components go on the root, which
    // also holds the shade.
    return card.transform();
}

}  // namespace content
