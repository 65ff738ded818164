#include <string>

#include "audio/SoundManager.h"
#include "content/Content.h"
#include "content/ScreenShotStage.h"
#include "content/UiKit.h"
#include "core/GameManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/RectTransform.h"
#include "engine/object/GameObject.h"
#include "engine/object/Template.h"
#include "engine/scene/SceneManager.h"
#include "engine/sound/AudioClip.h"
#include "engine/sound/AudioSource.h"
#include "flow/Director.h"
#include "gameplay/MagnetViewCamera.h"
#include "services/AdsManager.h"
#include "services/LeaderboardManager.h"
#include "ui/StartupSplash.h"
#include "ui/UIManager.h"

namespace content {

using engine::GameObject;
using engine::Template;

namespace {
void BuildStartupScene() {
    // The menus are drawn over a clear sky until a level brings its own camera.
    auto& menuCamera = GameObject::Create("Main Camera");
    menuCamera.SetTag("MainCamera");
    menuCamera.AddComponent<engine::Camera>().backgroundColor = {0.53f, 0.81f, 0.98f, 1.0f};

    auto& ui = GameObject::Create("UIManager");
    auto& canvas = engine::RectTransform::CreateObject("MainCanvas", &ui.transform());
    auto& uiManager = ui.AddComponent<game::UIManager>();
    uiManager.MainCanvas = &canvas.AddComponent<engine::Canvas>();
    uiManager.MainCanvas->SetKeepReferenceAspect(true);  // a portrait stage in any window
    uiManager.MainMenuUIPrefab = Template::Find("UI/MainMenu");
    uiManager.PauseUIPrefab = Template::Find("UI/Pause");
    uiManager.GamePlayUIPrefab = Template::Find("UI/GamePlay");
    uiManager.ScoreEffectText = Template::Find("UI/ScoreEffectText");
    uiManager.AbilityAlerEffect = Template::Find("UI/AbilityAlert");
    uiManager.GameOverUIPrefab = Template::Find("UI/GameOver");
    uiManager.SettinUIPrefab = Template::Find("UI/Settings");
    uiManager.CameraPopup = Template::Find("UI/CameraPopup");
    uiManager.LevelCompelteUIPrefab = Template::Find("UI/LevelComplete");
    uiManager.LevelSelectionUIPrefab = Template::Find("UI/LevelSelection");
    uiManager.ShopUIPrefab = Template::Find("UI/Shop");
    uiManager.MessagePopUp = Template::Find("UI/PopUp");
    // The title and the mascot from the first frame, through the second before the main menu.
    auto& splash = engine::RectTransform::CreateObject("Splash", &canvas.transform());
    Backdrop(splash);
    TitleAndMascot(splash.transform());
    splash.AddComponent<game::StartupSplash>();

    auto& sound = GameObject::Create("SoundManager");
    auto& soundManager = sound.AddComponent<game::SoundManager>();
    auto source = [&](const char* name, float volume, bool loop = false) {
        auto& audio = GameObject::Create(name, &sound.transform()).AddComponent<engine::AudioSource>();
        audio.SetVolume(volume);
        audio.SetLoop(loop);
        return engine::Ref<engine::AudioSource>(audio);
    };
    // The clips carry the balance between the effects (tools/make-sounds.py levels them by loudness); the
    // sources only set effects against music. The music's level in play (0.07, 0.08) is the game manager's,
    // so the effects come down to meet it: they stay about 8 LU over the music in play.
    constexpr float kEffects = 0.3f;
    soundManager.musicSource = source("Music", 0.1f, true);
    soundManager.hitButtonSource = source("Buttons", kEffects);
    soundManager.throwFoodSource = source("Throws", kEffects);
    soundManager.FoodSource = source("Food", kEffects);
    soundManager.getPointsSource = source("Points", kEffects);
    soundManager.loseGameSource = source("Splat", kEffects);
    soundManager.GameOver = source("LevelEnd", kEffects);
    soundManager.SpecialAbiltiesSource = source("Abilities", kEffects);

    auto clip = [](const char* name) {
        return engine::AudioClip::LoadResource(std::string("Audio/") + name);
    };
    soundManager.musicSource->SetClip(clip("Music"));
    soundManager.getPointsSource->SetClip(clip("Points"));
    soundManager.loseGameSource->SetClip(clip("Bonk"));
    soundManager.GameCompleteClip = clip("LevelComplete");
    soundManager.GameOverClip = clip("GameOver");
    soundManager.ClickClip = clip("Click");
    soundManager.OnPlayClicClip = clip("PlayClick");
    soundManager.throwClip = clip("Throw");
    soundManager.StreakThrowClip = clip("StreakThrow");
    soundManager.BurpClip = clip("Burp");
    soundManager.StreakStartClip = clip("StreakStart");
    soundManager.missFoodClip = clip("Miss");
    soundManager.eatFoodClip = clip("Eat");
    soundManager.FreezClip = clip("Freeze");
    soundManager.VacumeinHalerClip = clip("Magnet");
    soundManager.BullsEye = clip("BullsEye");
    soundManager.StarClip = clip("Star");

    auto& managers = GameObject::Create("GameManager");
    auto& extraCamera = GameObject::Create("ExtraCamera", &managers.transform());
    auto& gameManager = managers.AddComponent<game::GameManager>();
    managers.AddComponent<game::Director>();  // after the manager: it takes over the manager's flow
    gameManager.AvatarCapture = Template::Find("AvatarCapture");
    // A picture-in-picture view of the whirlwind, drawn over the main view while a magnet ability runs: a
    // close look at the face under the gauge's happy end (the gauge reaches down to 0.85 of the height).
    auto& magnetView = extraCamera.AddComponent<engine::Camera>();
    magnetView.depth = 1;
    magnetView.rect = {0.63f, 0.57f, 0.34f, 0.22f};
    magnetView.fieldOfView = 40;
    magnetView.backgroundColor = {0.53f, 0.81f, 0.98f, 1.0f};  // the garden's sky
    extraCamera.AddComponent<game::MagnetViewCamera>();
    gameManager.ExtraCamera = &magnetView;
    gameManager.GamePlayObjectPrefab = &managers;
    managers.AddComponent<game::LeaderboardManager>();
    GameObject::Create("AdsManager").AddComponent<game::AdsManager>();
    gameManager.screenShotCapture = &BuildScreenShotStage(managers.transform());
}
}  // namespace

void RegisterStartupScene() {
    engine::SceneManager::RegisterScene(kStartupScene, BuildStartupScene);
}

}  // namespace content
