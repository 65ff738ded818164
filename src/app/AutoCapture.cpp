#include "app/AutoCapture.h"

#include "avatar/AvatarCaptureScreen.h"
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
constexpr std::int64_t kAutoFinger = -2001;  // apart from the mouse, real fingers and the autoplayer

const char* StepName(int taken) {
    static const char* const names[] = {"neutral", "open-mouth", "angry"};
    return names[taken < 3 ? taken : 2];
}
}  // namespace

AutoCapture::AutoCapture(std::string gender, double stepSeconds)
    : gender_(std::move(gender)), stepSeconds_(stepSeconds) {}

bool AutoCapture::Press(const char* name) {
    auto* object = engine::GameObject::Find(name);
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    auto* rect = object ? engine::RectTransform::Of(*object) : nullptr;
    if (!button || !rect || !button->IsInteractable()) return false;
    engine::UISystem::Get().UpdateLayout();
    const auto corners = rect->GetWorldCorners();
    const engine::Vec2 centre = (engine::Vec2(corners[0]) + engine::Vec2(corners[2])) * 0.5f;
    auto* top = engine::UISystem::Get().Raycast(centre);
    if (!top || !top->transform().IsChildOf(object->transform())) return false;  // covered, for now
    engine::InputSystem::Get().QueuePointer(kAutoFinger, engine::InputSystem::PointerAction::Down, centre);
    lift_ = centre;
    return true;
}

void AutoCapture::Fail(std::string why) {
    failure_ = std::move(why);
    step_ = Step::Done;
}

void AutoCapture::Advance(Step next) {
    step_ = next;
    stepStart_ = engine::Time::realtimeSinceStartup();
}

bool AutoCapture::BeforeFrame() {
    if (step_ == Step::Done) return false;
    if (lift_) {  // a tap is a landing in one frame and a lift in the next
        engine::InputSystem::Get().QueuePointer(kAutoFinger, engine::InputSystem::PointerAction::Up, *lift_);
        lift_.reset();
        return true;
    }
    const auto* screen = engine::FindObjectOfType<game::AvatarCaptureScreen>();
    if (screen && screen->txtMessage && screen->txtMessage->gameObject().activeInHierarchy()) {
        Fail("autocapture: the " + std::string(StepName(taken_)) +
             " capture failed: " + screen->txtMessage->text());
        return false;
    }
    if (engine::Time::realtimeSinceStartup() - stepStart_ > stepSeconds_) {
        static const char* const waits[] = {"the main menu",      "the capture screen",
                                            "the capture button", "the preview",
                                            "the last panel",     "the way out of the capture screen"};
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
            if (screen && Press(gender_ == "female" ? "Female" : "Male")) Advance(Step::Capture);
            break;
        case Step::Capture:
            if (Press("Capture")) Advance(Step::Next);
            break;
        case Step::Next:
            if (screen && screen->PreviewOverlay && screen->PreviewOverlay->activeInHierarchy() &&
                Press("Next"))
                Advance(++taken_ == 3 ? Step::Skip : Step::Capture);
            break;
        case Step::Skip:
            if (Press("Skip")) Advance(Step::Leave);
            break;
        case Step::Leave:
            if (screen) break;
            for (const char* stem : {"Neutral", "Open_Mouth", "Angry"})
                files_.push_back(engine::Paths::persistentDataPath().string() + "/" + stem + ".png");
            step_ = Step::Done;
            return false;
        case Step::Done:
            return false;
    }
    return true;
}

}  // namespace app
