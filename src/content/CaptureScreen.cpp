// The avatar capture screen: the live camera picture full-screen under the face mask and its guide, the
// gender buttons, capture, swap camera, back, the busy veil, the preview and the last panel.
#include <string>

#include "avatar/AvatarCaptureScreen.h"
#include "avatar/DragingImage.h"
#include "avatar/PhotoCapture.h"
#include "content/Content.h"
#include "content/SpriteGeometry.h"
#include "content/UiKit.h"
#include "engine/gfx/Sprite.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/RawImage.h"
#include "platform/FaceFinder.h"

namespace content {

using engine::GameObject;
using engine::Transform;
using engine::Vec2;

namespace {
std::shared_ptr<engine::Sprite> Capture(const std::string& name) {
    return engine::Sprite::Load("Sprites/Capture/" + name);
}

game::SelectionGraphics Graphics(const std::string& gender) {
    return {Capture("Guide" + gender),        Capture("Mask" + gender),
            Capture("Head" + gender + "On"),  Capture("Head" + gender + "Off"),
            Capture("Round" + gender + "On"), Capture("Round" + gender + "Off")};
}

engine::Image& Plain(std::string name, Transform& parent, const Place& place, engine::Color color) {
    auto& image = Element(std::move(name), parent, place).AddComponent<engine::Image>();
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

// The mask and guide pictures are shown at their own size in the middle of the screen, and the screen around
// them dims with the guides' own shade (both genders' pictures share size and shade).
SpriteGeometry GuideShape() {
    return ReadSpriteGeometry("Sprites/Capture/GuideMale");
}

// The camera picture with the mask and guide over its middle, and the shade around the guide.
game::PhotoCapture& CameraView(GameObject& root, game::AvatarCaptureScreen& screen) {
    const SpriteGeometry guideShape = GuideShape();
    const float face = guideShape.size().x;
    const engine::Color dim = guideShape.shade();
    auto& view = Element("CameraView", root.transform(), {});
    Fill(view);
    // Black behind the pictures; it goes with them, so the last panel shows the screenshot stage.
    view.AddComponent<engine::Image>().SetColor({0, 0, 0, 1});
    auto& capture = view.AddComponent<game::PhotoCapture>();
    auto& live = Element("LivePicture", view.transform(), {{0.5f, 0.5f}, {0, 0}, {1080, 1920}});
    auto& picture = live.AddComponent<engine::RawImage>();
    picture.SetColor({0, 0, 0, 1});
    picture.SetRaycastTarget(false);
    picture.SetEnabled(false);  // until the first layout
    capture.mRawImg = &picture;

    auto& galleryView = Element("GalleryView", view.transform(), {});
    Fill(galleryView);
    auto& galleryPicture =
        Element("GalleryPicture", galleryView.transform(), {{0.5f, 0.5f}, {0, 0}, {1080, 1080}});
    capture.mRawImg2 = &galleryPicture.AddComponent<engine::RawImage>();
    auto& framing = galleryPicture.AddComponent<game::DragingImage>();  // the picture takes the drags
    framing.photoCapture = &capture;
    capture.dragingImage = &framing;
    // Only where the game can find faces; it shows with the gallery picture.
    if (platform::FaceFinder::Available())
        CandyButton("AutoFrame", galleryView.transform(), {{1, 1}, {-30, -330}, {330, 120}, {1, 1}},
                    "Find face", "Orange", {}, Call(screen, &game::AvatarCaptureScreen::AutoFrame));
    galleryView.SetActive(false);

    // Only the mask's alpha matters, to the cut; players see the guide.
    auto& mask =
        Element("Mask", view.transform(), {{0.5f, 0.5f}, {0, 0}, {face, face}}).AddComponent<engine::Image>();
    mask.SetColor({1, 1, 1, 0});
    mask.SetRaycastTarget(false);
    capture.m_selection = &mask;
    screen.SelectionMask = &mask;
    auto& guide = Element("Guide", view.transform(), {{0.5f, 0.5f}, {0, 0}, {face, face}})
                      .AddComponent<engine::Image>();
    guide.SetRaycastTarget(false);
    screen.Overlay = &guide;
    const float side = (1080 - face) / 2, band = (1920 - face) / 2;
    Plain("ShadeTop", view.transform(), {{0.5f, 1}, {0, 0}, {1080, band}, {0.5f, 1}}, dim);
    Plain("ShadeBottom", view.transform(), {{0.5f, 0}, {0, 0}, {1080, band}, {0.5f, 0}}, dim);
    Plain("ShadeLeft", view.transform(), {{0, 0.5f}, {0, 0}, {side, face}, {0, 0.5f}}, dim);
    Plain("ShadeRight", view.transform(), {{1, 0.5f}, {0, 0}, {side, face}, {1, 0.5f}}, dim);
    return capture;
}

// A gender button: its round background is the button's own picture, the head sits on it.
engine::Button& GenderButton(const char* name, Transform& parent, float x, engine::Ref<engine::Image>& circle,
                             engine::Ref<engine::Image>& head) {
    auto& button = PictureButton(name, parent, {{0.5f, 0}, {x, 330}, {200, 200}, {0.5f, 0}}, {});
    circle = button.gameObject().GetComponent<engine::Image>();
    auto& icon = Picture("Head", button.transform(), {{0.5f, 0.5f}, {0, 6}, {128, 128}}, {});
    icon.SetRaycastTarget(false);
    head = &icon;
    Label(std::string(name) + "Word", button.transform(), {{0.5f, 0}, {0, -50}, {240, 60}}, name, 44,
          ui_colors::kCream);
    return button;
}

void Controls(GameObject& root, game::AvatarCaptureScreen& screen, game::PhotoCapture& capture) {
    auto& controls = Element("Controls", root.transform(), {});
    Fill(controls);
    screen.UIOverLay = engine::RectTransform::Of(controls);
    auto& c = controls.transform();
    screen.BtnBack = &PictureButton("Back", c, {{0, 1}, {40, -60}, {150, 150}, {0, 1}}, "Sprites/Menu/Back");
    ShadowLabel("Hint", c, {{0.5f, 1}, {40, -70}, {700, 80}, {0.5f, 1}}, "Make this face:", 56);
    screen.txtReactions =
        &ShadowLabel("Reaction", c, {{0.5f, 1}, {40, -160}, {700, 130}, {0.5f, 1}},
                     game::AvatarCaptureScreen::NameOf(game::AvatarCaptureScreen::Reactions::Neutral), 100,
                     ui_colors::kScoreGold);
    const float face = GuideShape().size().x;
    auto& message =
        Paragraph("Message", c, {{0.5f, 0.5f}, {0, -face / 2 - 80}, {960, 140}}, "", 48, ui_colors::kCream);
    message.SetShadow(ui_colors::kInk, {2, -4});
    message.gameObject().SetActive(false);
    screen.txtMessage = &message;
    // Where the picture will be: shown from the screen's first frame, until the camera has a picture.
    auto& camera = Paragraph("CameraStatus", c, {{0.5f, 0.5f}, {0, 0}, {820, 260}},
                             "Starting the camera\u2026", 56, ui_colors::kCream);
    camera.SetShadow(ui_colors::kInk, {2, -4});
    screen.txtCamera = &camera;
    auto& defaultFace = CandyButton("DefaultFace", c, {{0.5f, 0.5f}, {0, face / 2 + 110}, {820, 140}},
                                    "Play with the default face", "Green", {},
                                    Call(screen, &game::AvatarCaptureScreen::PlayWithDefaultFace));
    defaultFace.gameObject().SetActive(false);
    screen.BtnDefaultFace = &defaultFace;

    screen.BtnMale = &GenderButton("Male", c, -130, screen.BtnMaleCircle, screen.BtnMaleHead);
    screen.BtnFemale = &GenderButton("Female", c, 130, screen.BtnFemaleCircle, screen.BtnFemaleHead);
    screen.BtnCapture =
        &PictureButton("Capture", c, {{0.5f, 0}, {0, 60}, {240, 240}, {0.5f, 0}}, "Sprites/Capture/Shutter");
    screen.BtnSwapCamera = &PictureButton("SwapCamera", c, {{0.5f, 0}, {320, 100}, {160, 160}, {0.5f, 0}},
                                          "Sprites/Capture/Swap");
    screen.BtnGallery = &PictureButton("Gallery", c, {{0.5f, 0}, {-320, 100}, {160, 160}, {0.5f, 0}},
                                       "Sprites/Capture/Gallery");
    capture.uiButtons = {screen.BtnCapture, screen.BtnSwapCamera};
}

void Loader(GameObject& root, game::AvatarCaptureScreen& screen) {
    auto& veil = Element("Loader", root.transform(), {});
    Fill(veil);
    veil.AddComponent<engine::Image>().SetColor(ui_colors::kShade);  // keeps touches off while busy
    ShadowLabel("Busy", veil.transform(), {{0.5f, 0.5f}, {0, 0}, {900, 140}}, "Cutting out your face...", 68);
    veil.SetActive(false);
    screen.loader = &veil;
}

void Preview(GameObject& root, game::AvatarCaptureScreen& screen) {
    auto& preview = Element("Preview", root.transform(), {});
    auto& card = Card(preview, "Like it?", 1000);
    auto& picture = Picture("Photo", card, {{0.5f, 1}, {0, -150}, {560, 560}, {0.5f, 1}}, {});
    picture.SetRaycastTarget(false);
    screen.PrieviewOverLayImage = &picture;
    CandyButton("Retake", card, {{0.5f, 0}, {-200, 60}, {380, 150}, {0.5f, 0}}, "Retake", "Orange", "Restart",
                Call(screen, &game::AvatarCaptureScreen::ResetImage));
    CandyButton("Next", card, {{0.5f, 0}, {200, 60}, {380, 150}, {0.5f, 0}}, "Next", "Green", "Next",
                Call(screen, &game::AvatarCaptureScreen::NextImage));
    preview.SetActive(false);
    screen.PreviewOverlay = &preview;
}

// Over the screenshot stage: the title above the character, and share or play below it.
void Finished(GameObject& root, game::AvatarCaptureScreen& screen) {
    auto& panel = Element("Finished", root.transform(), {});
    Fill(panel);
    auto& p = panel.transform();
    ShadowLabel("Title", p, {{0.5f, 1}, {0, -120}, {900, 130}, {0.5f, 1}}, "Looking good!", 100,
                ui_colors::kScoreGold);
    auto& shared =
        Paragraph("Shared", p, {{0.5f, 0}, {0, 300}, {980, 130}, {0.5f, 0}}, "", 40, ui_colors::kCream);
    shared.SetShadow(ui_colors::kInk, {2, -4});
    shared.gameObject().SetActive(false);
    screen.txtShared = &shared;
    screen.btnSaveToGalery =
        &CandyButton("Share", p, {{0.5f, 0}, {-210, 110}, {380, 150}, {0.5f, 0}}, "Share", "Pink");
    screen.btnSkipSaveToGalery =
        &CandyButton("Skip", p, {{0.5f, 0}, {210, 110}, {380, 150}, {0.5f, 0}}, "Play", "Green", "Play");
    panel.SetActive(false);
    screen.ScreenShotUIPanel = &panel;
}

void BuildAvatarCapture(GameObject& root) {
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(1);
    canvas.SetKeepReferenceAspect(true);  // the portrait stage of every screen
    Fill(root);
    auto& screen = root.AddComponent<game::AvatarCaptureScreen>();
    auto& capture = CameraView(root, screen);
    screen.photoCapture = &capture;
    screen.MaleUIGraphics = Graphics("Male");
    screen.FemaleUIGraphics = Graphics("Female");
    Controls(root, screen, capture);
    Loader(root, screen);
    Preview(root, screen);
    Finished(root, screen);
}
}  // namespace

void RegisterCaptureScreen() {
    RegisterUiTemplate("AvatarCapture", BuildAvatarCapture);
}

}  // namespace content
