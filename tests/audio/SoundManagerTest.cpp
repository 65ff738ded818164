/*
 * Checks which audio source each sound cue plays on and with which clip, and how the effects
 * switch, the music switch and level changes act on sources that are already playing. The tests
 * boot the real start-up scene in a headless harness, call the cues through member pointers, step
 * frames, and then read the history each source records. Two tables, one of sources and one of
 * cues, carry the same checks across the whole manager. The manager is reached through its static
 * instance, so a fixture test calls Boot before it touches manager() or source(). Settings meant
 * to act at start-up are written before that boot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "content/Content.h"
#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/sound/AudioClip.h"
#include "engine/sound/AudioSource.h"
#include "support/Harness.h"
#include "ui/UIManager.h"

namespace {

using engine::AudioSource;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Ref;
using game::GameManager;
using game::GameState;
using game::SoundManager;
using testing_support::Harness;
using Action = AudioSource::Action;
using Source = SoundManager::Source SoundManager::*;

// Pairs a member pointer with a printable name, since a member pointer says nothing readable in a
// failure message.
struct NamedSource {
    const char* name;
    Source field;
};
// ClearHistories, OthersTouched and the effects-off test see just the sources listed here, so a
// new source on the manager needs a row or its stray sounds go unnoticed.
const NamedSource kSources[] = {
    {"musicSource", &SoundManager::musicSource},
    {"hitButtonSource", &SoundManager::hitButtonSource},
    {"throwFoodSource", &SoundManager::throwFoodSource},
    {"FoodSource", &SoundManager::FoodSource},
    {"getPointsSource", &SoundManager::getPointsSource},
    {"loseGameSource", &SoundManager::loseGameSource},
    {"GameOver", &SoundManager::GameOver},
    {"SpecialAbiltiesSource", &SoundManager::SpecialAbiltiesSource},
};

// Both pointers are to members and bind to no object, so the table can exist before any manager
// does and serve a different manager in each test.
struct CueCase {
    const char* cue;
    void (SoundManager::*play)();
    Source source;
    const char* clip;  // the packed sound it is heard as
};
// The clip names all differ, even among cues that share a source, so a cue that plays its
// neighbour's clip fails. throwFoodSource alone serves four rows: Throw, StreakThrow, StreakStart
// and Burp.
const CueCase kCues[] = {
    {"PlayHitSound", &SoundManager::PlayHitSound, &SoundManager::hitButtonSource, "Click"},
    {"PlayButtonSound", &SoundManager::PlayButtonSound, &SoundManager::hitButtonSource, "PlayClick"},
    {"PlayThrowSound", &SoundManager::PlayThrowSound, &SoundManager::throwFoodSource, "Throw"},
    {"PlayStreakSound", &SoundManager::PlayStreakSound, &SoundManager::throwFoodSource, "StreakThrow"},
    {"PlayStreakStartSound", &SoundManager::PlayStreakStartSound, &SoundManager::throwFoodSource,
     "StreakStart"},
    {"PlayContetmentBurpSound", &SoundManager::PlayContetmentBurpSound, &SoundManager::throwFoodSource,
     "Burp"},
    {"PlayEatSound", &SoundManager::PlayEatSound, &SoundManager::FoodSource, "Eat"},
    {"PlayMissFoodSound", &SoundManager::PlayMissFoodSound, &SoundManager::FoodSource, "Miss"},
    {"PlayLoseGameSound", &SoundManager::PlayLoseGameSound, &SoundManager::loseGameSource, "Bonk"},
    {"PlayGameOverSound", &SoundManager::PlayGameOverSound, &SoundManager::GameOver, "GameOver"},
    {"PlayGameCompleterSound", &SoundManager::PlayGameCompleterSound, &SoundManager::GameOver,
     "LevelComplete"},
    {"PlayPointsSound", &SoundManager::PlayPointsSound, &SoundManager::getPointsSource, "Points"},
    {"PlayFreezSound", &SoundManager::PlayFreezSound, &SoundManager::SpecialAbiltiesSource, "Freeze"},
    {"PlayVacumeInHealerSound", &SoundManager::PlayVacumeInHealerSound, &SoundManager::SpecialAbiltiesSource,
     "Magnet"},
    {"PlayBullsEyeSound", &SoundManager::PlayBullsEyeSound, &SoundManager::SpecialAbiltiesSource, "BullsEye"},
};

// The real start-up scene, with its sound manager started (its Start runs in the first frame).
SoundManager& BootStartup(Harness& harness) {
    // Set before the scene loads, so the game starts as one whose face choice is already made and
    // Play leads on to the levels.
    PlayerPrefs::SetInt("AvatarSelected", 1);
    harness.LoadScene(content::kStartupScene);
    harness.Step();
    // A throw rather than an ASSERT, because gtest's ASSERT macros need a function that returns
    // void; gtest reports the exception as a failure of the running test.
    if (!SoundManager::instance) throw std::runtime_error("the start-up scene has no sound manager");
    return *SoundManager::instance;
}

// gtest builds a new fixture, and with it a new harness, for each test. Booting is left to the
// test body instead of SetUp so that a test can write preferences first, as the one on music
// switched off at start-up does.
class SoundCues : public ::testing::Test {
  protected:
    void Boot() { BootStartup(harness); }
    // Looks the instance up on each call and dereferences it unchecked, so it is valid only while
    // a manager is alive.
    SoundManager& manager() { return *SoundManager::instance; }
    AudioSource& source(Source field) { return *(manager().*field); }
    // Drops the records but not the playback: a source that is sounding goes on doing so with an
    // empty history.
    void ClearHistories() {
        for (const NamedSource& s : kSources) source(s.field).ClearHistory();
    }
    // The sources other than `except` that recorded anything.
    std::vector<std::string> OthersTouched(Source except) {
        // Any recorded action counts, not just a play, so a cue that merely stopped or paused
        // another source is reported too.
        std::vector<std::string> touched;
        for (const NamedSource& s : kSources)
            if (s.field != except && !source(s.field).history().empty()) touched.push_back(s.name);
        return touched;
    }
    // Runs frames until `seconds` of real time have passed (headless frames are 1/60 s).
    void Wait(float seconds) { harness.Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    Harness harness;
};

TEST_F(SoundCues, EveryCuePlaysItsOwnClipOnItsOwnSourceAndNothingElse) {
    Boot();
    for (const CueCase& c : kCues) {
        SCOPED_TRACE(c.cue);
        // Without this the second row would find Click and PlayClick on hitButtonSource and fail,
        // since the two cues share it.
        ClearHistories();
        (manager().*c.play)();
        AudioSource& played = source(c.source);
        // The whole list is compared, so a clip played twice fails as well. The isPlaying check
        // alone would prove little, as an earlier cue may still be sounding on the same source.
        EXPECT_EQ(played.playedClips(), (std::vector<std::string>{c.clip}));
        EXPECT_TRUE(played.isPlaying());
        EXPECT_EQ(OthersTouched(c.source), std::vector<std::string>{});
    }
}

TEST_F(SoundCues, CuesSharingASourceCutEachOtherTheLaterIsHeard) {
    Boot();
    struct Sequence {
        const char* what;
        std::vector<void (SoundManager::*)()> calls;  // in the order the game makes them in one frame
        Source source;
        std::vector<std::string> played;
        // An empty list is a check too: the lose source must then have played nothing.
        std::vector<std::string> splat;  // what the lose source played meanwhile
    };
    const Sequence sequences[] = {
        // An eaten item that is the third in a row and raises the streak: eat, burp, then the step-up.
        {"burp then streak step-up",
         {&SoundManager::PlayEatSound, &SoundManager::PlayContetmentBurpSound,
          &SoundManager::PlayStreakStartSound},
         &SoundManager::throwFoodSource,
         {"Burp", "StreakStart"},
         {}},
        // A miss: the scoring's miss cue, then the food's own miss cue and its lose cue.
        {"miss reported twice",
         {&SoundManager::PlayMissFoodSound, &SoundManager::PlayMissFoodSound,
          &SoundManager::PlayLoseGameSound},
         &SoundManager::FoodSource,
         {"Miss", "Miss"},
         {"Bonk"}},  // on a source of its own, so both the miss and the splat are heard
        {"eat cut by a miss",
         {&SoundManager::PlayEatSound, &SoundManager::PlayMissFoodSound},
         &SoundManager::FoodSource,
         {"Eat", "Miss"},
         {}},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.what);
        // Sequences share sources, so records must not carry over: the last one would otherwise
        // read Eat, Miss, Miss, Eat, Miss on FoodSource instead of Eat, Miss.
        ClearHistories();
        // No frame is stepped between the calls, so each later cue meets the earlier one before
        // any of it has been heard.
        for (auto call : s.calls) (manager().*call)();
        AudioSource& shared = source(s.source);
        EXPECT_EQ(shared.playedClips(), s.played);
        ASSERT_TRUE(shared.clip());
        EXPECT_EQ(shared.clip()->name(), s.played.back()) << "the source holds the later cue";
        // One sound: it lasts exactly one length of the later clip from this frame on.
        const float length = shared.clip()->length();
        // The two waits bracket the end of the clip by three frames on either side. For a clip of
        // 1 s the source must still play after 57 frames and be silent after 63; a queued earlier
        // cue would still be sounding then.
        Wait(length - 0.05f);
        EXPECT_TRUE(shared.isPlaying());
        Wait(0.1f);
        EXPECT_FALSE(shared.isPlaying());
        EXPECT_EQ(source(&SoundManager::loseGameSource).playedClips(), s.splat);
    }
}

TEST(SoundSwitches, EffectsOffSilencesEveryCueWhileTheMusicFollowsItsOwnSwitch) {
    for (int soundOff : {1, 2}) {  // anything but 0 silences the effects
        SCOPED_TRACE(soundOff);
        // Each value gets a harness of its own, so the setting is in place before start-up and no
        // history is left from the round before.
        Harness harness;
        PlayerPrefs::SetInt("Sound", soundOff);
        SoundManager& m = BootStartup(harness);
        EXPECT_EQ(SoundManager::GetSoundSetting(), soundOff);
        for (const CueCase& c : kCues) (m.*c.play)();
        for (const NamedSource& s : kSources) {
            if (s.field == &SoundManager::musicSource) continue;
            EXPECT_EQ((m.*s.field)->playedClips(), std::vector<std::string>{}) << s.name;
        }

        AudioSource& music = *m.musicSource;
        EXPECT_TRUE(music.isPlaying());
        // For this switch 1 is off and 0 is on. Each write is followed by PlayPauseBackgroundMusic
        // before the source is looked at.
        SoundManager::SetMusicSetting(1);
        m.PlayPauseBackgroundMusic();
        EXPECT_FALSE(music.isPlaying());
        SoundManager::SetMusicSetting(0);
        m.PlayPauseBackgroundMusic();
        EXPECT_TRUE(music.isPlaying());
        // The one play counted is that of start-up; a restart would make it 2. The last recorded
        // action then shows that the music was resumed from a pause.
        EXPECT_EQ(music.PlayCount("Music"), 1) << "the held loop goes on, it does not start over";
        EXPECT_EQ(music.history().back().action, Action::UnPause);
    }
}

TEST_F(SoundCues, MusicSwitchedOffAtStartUpStaysSilentUntilSwitchedOn) {
    SoundManager::SetMusicSetting(1);
    Boot();
    AudioSource& music = source(&SoundManager::musicSource);
    // Half a second of frames, so that music starting late would be caught as well.
    harness.Step(30);
    EXPECT_FALSE(music.isPlaying());
    // Tells music that never began from music that was started and then paused, which isPlaying
    // cannot do.
    EXPECT_EQ(music.PlayCount("Music"), 0);

    SoundManager::SetMusicSetting(2);  // not a switch position: changes nothing
    manager().PlayPauseBackgroundMusic();
    EXPECT_FALSE(music.isPlaying());

    SoundManager::SetMusicSetting(0);
    manager().PlayPauseBackgroundMusic();
    EXPECT_TRUE(music.isPlaying());
    // Nothing was held from before, so switching on here is a first play, unlike the resume after
    // a pause in the test above.
    EXPECT_EQ(music.PlayCount("Music"), 1);
    manager().PlayPauseBackgroundMusic();
    EXPECT_EQ(music.PlayCount("Music"), 1) << "running music is not restarted";
    EXPECT_EQ(PlayerPrefs::GetInt("Music"), 0);

    // Cleared so that the empty history below rules out even a pause and resume that would leave
    // the music playing at the end.
    music.ClearHistory();
    SoundManager::SetMusicSetting(2);  // nor while the music plays
    manager().PlayPauseBackgroundMusic();
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(music.history().empty());
}

TEST_F(SoundCues, MusicRunsOnUnbrokenIntoALevel) {
    Boot();
    // Taken before the level loads and read again afterwards, so the test also relies on the same
    // source living on through the scene change.
    AudioSource& music = source(&SoundManager::musicSource);
    EXPECT_TRUE(music.loop());
    ASSERT_TRUE(harness.AdvanceGameSeconds(1.05));
    game::UIManager::instance->onPlayBtnClicked();
    game::UIManager::instance->OnLevelSelected(1);
    ASSERT_TRUE(
        harness.StepUntil([] { return GameManager::instance->gameState == GameState::STATE_GAMEPLAY; }, 10));
    // Makes sure a scene change really took place; otherwise the unbroken history would prove
    // nothing about loading a level.
    EXPECT_NE(engine::SceneManager::GetActiveScene().name(), content::kStartupScene);
    harness.Step(120);
    ASSERT_TRUE(SoundManager::instance);
    EXPECT_TRUE(music.isPlaying());
    ASSERT_EQ(music.history().size(), 1u) << "one play, never stopped, paused or restarted";
    EXPECT_EQ(music.history()[0].action, Action::Play);

    // A level ending stops the food and ability sounds only.
    manager().PlayEatSound();
    manager().PlayFreezSound();
    manager().PlayThrowSound();
    // The three cues sit on three different sources, so none cuts another, and no frame passes
    // before the checks: a silent source was stopped here and did not just run out. The throw is
    // the control that must survive.
    manager().StopGamePlaySounds();
    EXPECT_FALSE(source(&SoundManager::FoodSource).isPlaying());
    EXPECT_FALSE(source(&SoundManager::SpecialAbiltiesSource).isPlaying());
    EXPECT_TRUE(source(&SoundManager::throwFoodSource).isPlaying());
    EXPECT_TRUE(music.isPlaying());
}

// Each world brings its own music loop, kept running through the levels of that world, and its own
// background sound, which is an effect: it follows the effects switch.
TEST_F(SoundCues, EachWorldPlaysItsOwnMusicAndItsBackgroundFollowsTheEffectsSwitch) {
    Boot();
    AudioSource& music = source(&SoundManager::musicSource);
    ASSERT_TRUE(harness.AdvanceGameSeconds(1.05));
    // An ASSERT that fails in here leaves only the lambda, and the checks after the call still
    // run.
    auto play = [&](int level) {
        game::UIManager::instance->OnLevelSelected(level);
        // From the second case on, the game is already in gameplay when a level is chosen. This
        // frame lets the choice act before the wait looks at the state.
        harness.Step();
        ASSERT_TRUE(harness.StepUntil(
            [] { return GameManager::instance->gameState == GameState::STATE_GAMEPLAY; }, 10));
        harness.Step(2);
    };
    // The order of the rows matters, because starts depends on the row before. Level 1 keeps the
    // music running since start-up, 9 keeps that of 8, and 2 comes back from another world, so
    // Music begins again.
    struct Case {
        int level;
        const char* music;
        const char* ambience;  // nullptr: none
        bool starts;           // the level's world starts its music from the top
    } cases[] = {{1, "Music", nullptr, false},
                 {8, "BeachMusic", "Waves", true},
                 {9, "BeachMusic", "Waves", false},
                 {15, "KitchenMusic", "Kitchen", true},
                 {2, "Music", nullptr, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        // Counts add up over the whole test, so only the difference tells: Music stands at 1
        // before level 2 and must be 2 after it.
        const int before = music.PlayCount(c.music);
        play(c.level);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(),
                  GameManager::instance->currentLevelInfo.Scene)
            << "the world's scene is loaded";
        ASSERT_TRUE(music.clip());
        EXPECT_EQ(music.clip()->name(), c.music);
        EXPECT_TRUE(music.isPlaying());
        EXPECT_EQ(music.PlayCount(c.music) - before, c.starts ? 1 : 0)
            << "a world's music starts once, and runs on through its levels";
        auto* sounds = GameObject::Find("WorldSounds");
        ASSERT_TRUE(sounds);
        auto* ambience = sounds->GetComponent<AudioSource>();
        // Either both are null or neither is, so a world without a background sound must have no
        // source at all on that object.
        ASSERT_EQ(ambience != nullptr, c.ambience != nullptr);
        if (!ambience) continue;
        EXPECT_TRUE(ambience->isPlaying());
        EXPECT_EQ(ambience->clip()->name(), c.ambience);
        // The manager is not called after the switch is written; the background has to pick the
        // change up by itself within one frame.
        SoundManager::SetSoundSetting(1);
        harness.Step();
        EXPECT_FALSE(ambience->isPlaying()) << "effects off";
        // Back on for the next row too, which expects its background to be playing as soon as the
        // level runs.
        SoundManager::SetSoundSetting(0);
        harness.Step();
        EXPECT_TRUE(ambience->isPlaying());
    }
}

TEST_F(SoundCues, ASecondManagerRemovesItselfAndAppliesTheMusicSwitchToItsOwnSource) {
    Boot();
    // A Ref can be tested after its object has been destroyed. That is how secondRef shows the
    // removal below, where the plain reference second may no longer be used.
    const Ref<SoundManager> first = SoundManager::instance;
    auto& object = GameObject::Create("SecondSoundManager");
    auto& second = object.AddComponent<SoundManager>();
    auto& ownMusic = GameObject::Create("Music", &object.transform()).AddComponent<AudioSource>();
    // The same clip as the first manager's, so PlayCount("Music") can be asked of both sources and
    // tells which of them was started.
    ownMusic.SetClip(first->musicSource->clip());
    // Wired up before any frame is stepped, so the second manager finds its source when its Start
    // runs.
    second.musicSource = &ownMusic;
    const Ref<SoundManager> secondRef(second);
    harness.Step(2);
    EXPECT_EQ(SoundManager::instance.Get(), first.Get());
    EXPECT_FALSE(secondRef) << "the second manager is gone";
    // Only the component goes. The object and its child live on, which is why ownMusic can still
    // be read on the next line.
    EXPECT_TRUE(object.activeSelf()) << "its object stays";
    EXPECT_EQ(ownMusic.PlayCount("Music"), 1) << "the switch was applied to its own source";
    EXPECT_EQ(first->musicSource->PlayCount("Music"), 1) << "the first manager's music is not restarted";
}

TEST_F(SoundCues, EveryPackedClipLoadsAndEveryClipOfTheLiveManagerIsSet) {
    Boot();
    const auto folder = engine::Resources::assetRoot() / "Resources" / "Audio";
    std::uintmax_t bytes = 0;
    int clips = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        bytes += entry.file_size();
        ++clips;
        // Resources are named without their extension, hence the stem. Each entry in the folder
        // has to load, so a stray file that is not a clip fails the test.
        const auto clip = engine::AudioClip::LoadResource("Audio/" + entry.path().stem().string());
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->length(), 0.0f);
    }
    EXPECT_GE(clips, 16);  // thirteen cue clips, the points and lose sounds, and the music
    EXPECT_LT(bytes, 2u * 1024 * 1024) << "all packed audio stays under 2 MB";

    const SoundManager& m = manager();
    // The points and lose sounds have no field here; their clips sit on the sources themselves and
    // are checked further down.
    const SoundManager::Clip SoundManager::*fields[] = {
        &SoundManager::GameCompleteClip, &SoundManager::GameOverClip,    &SoundManager::ClickClip,
        &SoundManager::OnPlayClicClip,   &SoundManager::throwClip,       &SoundManager::StreakThrowClip,
        &SoundManager::BurpClip,         &SoundManager::StreakStartClip, &SoundManager::missFoodClip,
        &SoundManager::eatFoodClip,      &SoundManager::FreezClip,       &SoundManager::VacumeinHalerClip,
        &SoundManager::BullsEye};
    std::vector<std::string> names;
    for (auto field : fields) {
        ASSERT_TRUE(m.*field);
        EXPECT_GT((m.*field)->length(), 0.0f) << (m.*field)->name();
        names.push_back((m.*field)->name());
    }
    // adjacent_find compares only neighbours, so equal names must first be brought together:
    // Click, Burp, Click becomes Burp, Click, Click and the pair is found.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "every cue has its own sound";
    // No cue is played in this test, so the clips of the points and lose sources must already be
    // on them after start-up.
    for (Source own :
         {&SoundManager::musicSource, &SoundManager::getPointsSource, &SoundManager::loseGameSource})
        EXPECT_TRUE((m.*own)->clip());
    EXPECT_GE(m.musicSource->clip()->length(), 60.0f) << "a loop long enough not to wear out";
    EXPECT_TRUE(m.musicSource->loop());
}

}  // namespace
