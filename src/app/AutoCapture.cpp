/*
 * Walks the capture screen one step at a time by queueing touches before each frame. BeforeFrame
 * first lifts a finger left down by Press, then looks for an error message and a timeout, and only
 * then works on the current step. Most steps retry Press until the button can be pressed, then
 * Advance to the next step and restart its clock. With UseGallery the path goes through a picture
 * pick and a queue of planned gestures before the first capture. Both endings, success and Fail,
 * leave step_ at Done.
 */
#include "app/AutoCapture.h"

#include <cstdlib>
#include <filesystem>

#include "avatar/AvatarCaptureScreen.h"
#include "avatar/ScreenShotCapture.h"
#include "core/FaceFiles.h"
#include "engine/gfx/Screen.h"
#include "engine/gui/Button.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/gui/UISystem.h"
#include "engine/input/InputSystem.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Paths.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "platform/CameraDevices.h"
#include "ui/MainMenuUIPanel.h"

namespace app {

namespace {
constexpr std::int64_t kAutoFinger = -2001;    // apart from the mouse, real fingers and the autoplayer
constexpr std::int64_t kSecondFinger = -2002;  // the other finger of a pinch

// taken_ reaches 3 after the last picture, and a message shown then is reported under the last
// name, "angry".
const char* StepName(int taken) {
    static const char* const names[] = {"neutral", "open-mouth", "angry"};
    return names[taken < 3 ? taken : 2];
}
}  // namespace

AutoCapture::AutoCapture(std::string gender, double stepSeconds)
    : gender_(std::move(gender)), stepSeconds_(stepSeconds) {}

// Has an effect only when called before the gender is pressed, as that step chooses between
// gallery and camera.
void AutoCapture::UseGallery(engine::Vec2 drag, int zoomSteps) {
    gallery_ = true;
    drag_ = drag;
    zoomSteps_ = zoomSteps;
}

void AutoCapture::PlanGestures(engine::Vec2 centre) {
    using Action = engine::InputSystem::PointerAction;
    // Nothing is sent here: each call adds one frame's work to gestures_. The inner lambda copies
    // its values, because it runs long after this method has returned.
    auto pointer = [this](std::int64_t finger, Action action, engine::Vec2 at) {
        gestures_.push_back([=] { engine::InputSystem::Get().QueuePointer(finger, action, at); });
    };
    if (drag_ != engine::Vec2{0, 0}) {
        constexpr int kMoves = 10;
        pointer(kAutoFinger, Action::Down, centre);
        // A drag of 100 pixels gives moves at 10, 20 and so on up to 100 from the centre, and the
        // finger lifts at the last.
        for (int i = 1; i <= kMoves; ++i)
            pointer(kAutoFinger, Action::Move, centre + drag_ * (static_cast<float>(i) / kMoves));
        pointer(kAutoFinger, Action::Up, centre + drag_);
    }
    if (zoomSteps_ != 0) {
        // Both fingers move a pixel a frame, apart or together: one zoom step each frame.
        const int steps = std::abs(zoomSteps_);
        const float dir = zoomSteps_ > 0 ? 1.0f : -1.0f;
        // Half the distance between the fingers, never below 8 pixels. With zoomSteps_ at 5 it
        // grows from 8 to 13; at -5 it starts at 13 and shrinks to 8, so the fingers do not cross.
        float half = zoomSteps_ > 0 ? 8.0f : 8.0f + static_cast<float>(steps);
        gestures_.push_back([=] {
            auto& input = engine::InputSystem::Get();
            input.QueuePointer(kAutoFinger, Action::Down, centre - engine::Vec2{half, 0});
            input.QueuePointer(kSecondFinger, Action::Down, centre + engine::Vec2{half, 0});
        });
        for (int i = 1; i <= steps; ++i) {
            const float at = half + dir * static_cast<float>(i);
            gestures_.push_back([=] {
                auto& input = engine::InputSystem::Get();
                input.QueuePointer(kAutoFinger, Action::Move, centre - engine::Vec2{at, 0});
                input.QueuePointer(kSecondFinger, Action::Move, centre + engine::Vec2{at, 0});
            });
        }
        // The lambdas above hold their own copies of the starting distance, so changing it now
        // affects only the lift, which must happen where the last move ended.
        half += dir * static_cast<float>(steps);
        gestures_.push_back([=] {
            auto& input = engine::InputSystem::Get();
            input.QueuePointer(kAutoFinger, Action::Up, centre - engine::Vec2{half, 0});
            input.QueuePointer(kSecondFinger, Action::Up, centre + engine::Vec2{half, 0});
        });
    }
}

bool AutoCapture::Press(const char* name) {
    auto* object = engine::GameObject::Find(name);
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    auto* rect = object ? engine::RectTransform::Of(*object) : nullptr;
    if (!button || !rect || !button->IsInteractable()) return false;
    engine::UISystem::Get().UpdateLayout();
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 lie across from each other: (100, 40) and (300, 120) give the centre (200,
    // 80).
    const engine::Vec2 centre = (engine::Vec2(corners[0]) + engine::Vec2(corners[2])) * 0.5f;
    auto* top = engine::UISystem::Get().Raycast(centre);
    if (!top || !top->transform().IsChildOf(object->transform())) return false;  // covered, for now
    engine::InputSystem::Get().QueuePointer(kAutoFinger, engine::InputSystem::PointerAction::Down, centre);
    // Only the landing is queued here. The next BeforeFrame lifts at this point before it does
    // anything else, so two taps cannot overlap.
    lift_ = centre;
    return true;
}

void AutoCapture::Fail(std::string why) {
    failure_ = std::move(why);
    step_ = Step::Done;
}

// Each step gets the full stepSeconds_, counted from the moment it was entered.
void AutoCapture::Advance(Step next) {
    step_ = next;
    stepStart_ = engine::Time::realtimeSinceStartup();
}

bool AutoCapture::BeforeFrame() {
    if (step_ == Step::Done) return false;
    if (lift_) {  // a tap is a landing in one frame and a lift in the next
        // Done ahead of the checks that can fail, so a finger put down by Press is lifted even
        // when the run fails in the frame after.
        engine::InputSystem::Get().QueuePointer(kAutoFinger, engine::InputSystem::PointerAction::Up, *lift_);
        lift_.reset();
        return true;
    }
    const auto* screen = engine::FindObjectOfType<game::AvatarCaptureScreen>();
    // A visible message is taken as a failure in whatever step it shows. In Framed it concerns the
    // gallery pick, elsewhere the picture being taken.
    const bool said = screen && screen->txtMessage && screen->txtMessage->gameObject().activeInHierarchy();
    if (said && step_ == Step::Framed) {
        Fail("autocapture: the gallery picture cannot be used: " + screen->txtMessage->text());
        return false;
    }
    if (said) {
        Fail("autocapture: the " + std::string(StepName(taken_)) +
             " capture failed: " + screen->txtMessage->text());
        return false;
    }
    if (engine::Time::realtimeSinceStartup() - stepStart_ > stepSeconds_) {
        static const char* const waits[] = {
            "the main menu",       "the capture screen",   "the gallery button",
            "the gallery picture", "the framing gestures", "the capture button",
            "the preview",         "the last panel",       "the way out of the capture screen"};
        std::string why = "autocapture: gave up waiting for " + std::string(waits[static_cast<int>(step_)]);
        if (step_ == Step::Capture && platform::CameraService::Current().devices().empty())
            why += ": there is no camera (give one with --camera-image FILE)";
        Fail(why);
        return false;
    }
    switch (step_) {
        case Step::Menu:
            if (!game::MainMenuUIPanel::instance) break;
            // A first visit's Play leads to the capture screen; later the menu's Photo button does.
            if (Press(engine::PlayerPrefs::GetInt("AvatarSelected") == 0 ? "Play" : "Avatar"))
                Advance(Step::Gender);
            break;
        case Step::Gender:
            if (screen && Press(gender_ == "female" ? "Female" : "Male"))
                Advance(gallery_ ? Step::Gallery : Step::Capture);
            break;
        case Step::Gallery:
            if (Press("Gallery")) Advance(Step::Framed);
            break;
        case Step::Framed:
            if (screen && screen->photoCapture && screen->photoCapture->GalleryPhoto) {
                const engine::Vec2 centre{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
                PlanGestures(centre);
                Advance(Step::Gesture);
            }
            break;
        case Step::Gesture:
            // Without a drag or a zoom the queue is empty from the start and this step takes a
            // single frame. After real gestures, that frame keeps the last lift apart from the tap
            // on Capture.
            if (gestures_.empty()) {
                Advance(Step::Capture);
                break;
            }
            gestures_.front()();
            gestures_.pop_front();
            break;
        case Step::Capture:
            if (Press("Capture")) Advance(Step::Next);
            break;
        case Step::Next:
            // Press comes last in the condition, so nothing is tapped before the preview shows.
            // taken_ grows only after a successful press: the first two lead back to Capture, the
            // third to Share.
            if (screen && screen->PreviewOverlay && screen->PreviewOverlay->activeInHierarchy() &&
                Press("Next"))
                Advance(++taken_ == 3 ? Step::Share : Step::Capture);
            break;
        case Step::Share:
            if (Press("Share")) Advance(Step::Shared);
            break;
        case Step::Shared:
            if (!screen || !screen->txtShared || !screen->txtShared->gameObject().activeInHierarchy()) break;
            // The text shows that sharing has ended, not that it worked; the picture on disk
            // decides, and the text becomes the reason for a failure.
            if (!std::filesystem::exists(game::ScreenShotCapture::SharedPicturePath())) {
                Fail("autocapture: the share failed: " + screen->txtShared->text());
                return false;
            }
            Advance(Step::Skip);
            break;
        case Step::Skip:
            if (Press("Skip")) Advance(Step::Leave);
            break;
        case Step::Leave:
            // The screen object disappearing is the sign of having left; only then are the files
            // listed.
            if (screen) break;
            for (game::Face face : game::kFaces) files_.push_back(game::FaceFilePath(face));
            files_.push_back(game::ScreenShotCapture::SharedPicturePath());
            step_ = Step::Done;
            return false;
        case Step::Done:
            return false;
    }
    return true;
}

}  // namespace app
