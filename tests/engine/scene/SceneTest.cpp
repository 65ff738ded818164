/*
 * Drives scene loading and asset lookup through the engine's static interfaces. The scene tests
 * register builders, load them from a coroutine on an object that outlives the switch, and step
 * the harness to let the load happen. The resource tests build small folder trees under the
 * harness root, point the asset root at them and check what can be found. The asset root is shared
 * state, so the table test puts it back after each case.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineSceneTest.h"

namespace {

using namespace engine;
using testing_support::Harness;
using testing_support::Journal;
using testing_support::Probe;
using Lines = std::vector<std::string>;

// Runs a load from inside a component, as game code would. It has to sit on an object that
// survives the load, or its routine would end with the old scene before done is set.
class Loader : public Component {
  public:
    std::shared_ptr<AsyncOperation> op;
    int framesWaited = 0;
    bool done = false;
    Routine Load(std::string name) {
        // Runs inside StartCoroutine, before the first wait, so the test can read op as soon as
        // that call returns.
        op = SceneManager::LoadSceneAsync(name);
        while (!op->isDone) {
            // Counts the waits, not the time: a load that finishes during the next frame leaves
            // this at 1.
            ++framesWaited;
            co_await NextFrame{};
        }
        done = true;
    }
};

class Scenes : public testing_support::EngineSceneTest {
  protected:
    void SetUp() override {
        EngineSceneTest::SetUp();
        SceneManager::RegisterScene("Level1", [] {
            // Only this object carries a Probe, so it alone writes to the Journal when Level1 is
            // built or torn down. Scenery is there to make a second root.
            GameObject::Create("Level1").AddComponent<Probe>();
            GameObject::Create("Scenery");
        });
        SceneManager::RegisterScene("Level2", [] { GameObject::Create("Level2"); });
    }
};

TEST_F(Scenes, SingleModeLoadKeepsOnlySurvivors) {
    GameObject& keeper = GameObject::Create("Keeper");
    Loader& loader = keeper.AddComponent<Loader>();
    Object::DontDestroyOnLoad(&keeper);
    // The child is never marked itself; it survives because its parent does.
    GameObject& child = GameObject::Create("KeeperChild", &keeper.transform());
    // Held as a Ref because the object is destroyed by the load; the Ref then tests false, where a
    // plain reference would dangle.
    Ref<GameObject> temporary = GameObject::Create("Temporary");
    EXPECT_EQ(keeper.scene()->name(), "DontDestroyOnLoad");

    loader.StartCoroutine(loader.Load("Level1"));
    EXPECT_FALSE(loader.op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "EngineTest") << "a load takes at least one frame";
    harness.Step();
    EXPECT_TRUE(loader.op->isDone);
    EXPECT_TRUE(loader.done);
    EXPECT_EQ(loader.framesWaited, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level1");
    // The keeper's own scene still exists but is not counted here.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneAt(0).rootCount(), 2);
    EXPECT_FALSE(temporary);
    EXPECT_EQ(GameObject::Find("EngineTest"), nullptr);
    EXPECT_EQ(GameObject::Find("KeeperChild"), &child);
    ASSERT_NE(GameObject::Find("Level1"), nullptr);

    // Replacing Level1 destroys its objects with their callbacks.
    Journal::Clear();
    // The same Loader runs again, since it outlived the first load. Its framesWaited and done keep
    // their old values, so they are not checked this time.
    loader.StartCoroutine(loader.Load("Level2"));
    harness.Step();
    EXPECT_EQ(Journal::lines, (Lines{"Level1:OnDisable", "Level1:OnDestroy"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level2");
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
}

TEST_F(Scenes, UnknownSceneReportsAnErrorInsteadOfSuccess) {
    Log::StartCapture();
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    // The operation comes back already finished, so a loop like Loader's would end without
    // waiting. Code that needs to know the outcome has to look at error as well as isDone.
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->error.empty());
    EXPECT_TRUE(Log::Captured("Scene 'Nowhere' cannot be loaded"));
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "EngineTest");
    Log::StopCapture();
}

TEST(ResourcesTest, TextByPathWithoutExtensionAndNothingOutsideTheFolder) {
    Harness harness;
    auto root = harness.root() / "assets";
    std::filesystem::create_directories(root / "Resources/Data");
    std::ofstream(root / "Resources/Data/GameData.json") << R"({"levels":[]})";
    // Sits beside Resources, one level above what may be read. Both "../secret" and
    // "Data/../../secret" would lead to it if the path were simply joined to the folder and given
    // its extension.
    std::ofstream(root / "secret.txt") << "no";
    ASSERT_TRUE(Resources::FindAssetRoot(root, {}));
    auto text = Resources::LoadText("Data/GameData");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, R"({"levels":[]})");
    EXPECT_TRUE(Resources::Load<TextAsset>("Data/GameData"));
    EXPECT_FALSE(Resources::Load<TextAsset>("Data/Nothing"));
    // Templates are found by the path they were registered under; no file exists for this one.
    Template::Register("Animals/Cat", [](GameObject&) {});
    EXPECT_EQ(Resources::Load<Template>("Animals/Cat").path(), "Animals/Cat");
    EXPECT_FALSE(Resources::Load<Template>("Animals/Unicorn"));
    for (const char* bad : {"Data/Missing", "", "../secret", "/etc/passwd", "Data/../../secret"})
        EXPECT_FALSE(Resources::LoadText(bad)) << bad;
    EXPECT_FALSE(Resources::FindAssetRoot(harness.root() / "nope", {}));
}

// A folder named with --assets is used or refused; otherwise only the installed layout next to the program
// counts (the build tree mirrors it), so an installed game never wanders into some source tree.
TEST(ResourcesTest, AssetFolderIsTheNamedOneElseTheOneBesideTheProgram) {
    Harness harness;
    namespace fs = std::filesystem;
    Resources::SetAssetsFromExecutable("../share/sample/assets");
    const fs::path prefix = harness.root() / "prefix", exe = prefix / "bin";
    // Works on the text of the path alone, so the folders need not exist yet:
    // prefix/bin/../share/sample/assets becomes prefix/share/sample/assets. The result must be in
    // this form to equal the root reported below.
    const fs::path installed = (exe / Resources::assetsFromExecutable()).lexically_normal();
    const fs::path named = harness.root() / "mine", empty = harness.root() / "empty";
    for (const fs::path& dir : {installed, named}) fs::create_directories(dir / "Resources");
    fs::create_directories(empty);
    // A program folder with no share folder next to it, for the case where nothing is installed.
    fs::create_directories(harness.root() / "bare/bin");
    struct Case {
        const char* what;
        fs::path assets, exeDir;
        fs::path found;        // empty: refused
        const char* mentions;  // in the one-line reason
    } cases[] = {
        {"named wins", named, exe, named, ""},
        {"installed", {}, exe, installed, ""},
        {"named without Resources", empty, exe, {}, "empty"},
        {"named missing", harness.root() / "nope", exe, {}, "nope' does not exist"},
        {"nothing beside the program", {}, harness.root() / "bare/bin", {}, "bare/share"},
        {"program folder unknown", {}, {}, {}, "folder is unknown"},
    };
    // Kept so that a case that succeeds does not leave its root behind for the next one.
    const fs::path before = Resources::assetRoot();
    for (const Case& c : cases) {
        std::string error;
        const bool ok = Resources::FindAssetRoot(c.assets, c.exeDir, &error);
        EXPECT_EQ(ok, !c.found.empty()) << c.what << ": " << error;
        if (ok) {
            EXPECT_EQ(Resources::assetRoot(), c.found) << c.what;
        }
        // The reason has to name the folder or cause at fault, so a player can tell which path was
        // tried.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
        Resources::SetAssetRoot(before);
    }
}

}  // namespace
