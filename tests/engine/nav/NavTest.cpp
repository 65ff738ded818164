/*
 * Bakes navigation meshes from small scenes and walks an agent over them. The fixture loads a
 * floor with a wall across the direct route; a mesh then exists after the first step, so settings
 * are changed before that step and paths are asked for after it. Walking tests step until the
 * agent halts and measure where it went. Rebake tests compare Detour tile references from before
 * and after a change, which shows which tiles were built again and which were left alone.
 */
#include <gtest/gtest.h>

#include <recastnavigation/DetourNavMesh.h>

#include <cmath>

#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshBuilder.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "support/Harness.h"

namespace engine {
namespace {

using testing_support::Harness;

constexpr Vec3 kStart{-5, 0, 0}, kGoal{5, 0, 0};
constexpr Vec3 kWall{2, 1, 6};  // a box across the straight line from start to goal

// A 20 x 20 floor with a wall in the middle and an agent on the left of it.
void BuildLevel() {
    GameObject& ground = GameObject::Create("Ground");
    ground.AddComponent<NavMeshSurface>();
    // Both triangles are wound so that their normals point up: for 0, 2, 1 the cross product of
    // (20, 0, 20) and (20, 0, 0) has y = 400.
    ground.AddComponent<MeshCollider>().SetTriangles({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                                                     {0, 2, 1, 0, 3, 2});
    GameObject& wall = GameObject::Create("Wall");
    // Half of the height of 1, so the wall stands on the floor. It covers x -1 to 1 and z -3 to 3.
    wall.transform().SetPosition({0, 0.5f, 0});
    wall.AddComponent<BoxCollider>().SetSize(kWall);
    // The collider and the obstacle are sized separately and have to agree, since InsideWall and
    // the tests count on one shape.
    wall.AddComponent<NavMeshObstacle>().SetSize(kWall);
    GameObject& animal = GameObject::Create("Animal");
    animal.transform().SetPosition(kStart);
    animal.AddComponent<NavMeshAgent>();
}

// Registers the level before loading it by name. The agent belongs to the loaded scene, so the
// pointer must not be used after another LoadScene.
class NavTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneManager::RegisterScene("NavLevel", BuildLevel);
        harness.LoadScene("NavLevel");
        agent = GameObject::Find("Animal")->GetComponent<NavMeshAgent>();
    }
    // Ignores height, and the strict comparison counts a point exactly on the wall's face as
    // outside.
    bool InsideWall(Vec3 p) const { return std::abs(p.x) < kWall.x / 2 && std::abs(p.z) < kWall.z / 2; }
    Harness harness;
    NavMeshAgent* agent = nullptr;
};

TEST_F(NavTest, AnAgentWalksAroundAnObstacleAndStopsWithinItsStoppingDistance) {
    harness.Step();
    ASSERT_TRUE(NavMesh::isBaked()) << "baked on the first frame after the load";
    agent->stoppingDistance = 0.5f;
    ASSERT_TRUE(agent->SetDestination(kGoal));
    // The straight line is 10 long. Round the wall's corners at (-1, 3) and (1, 3) it is at least
    // 5 + 2 + 5 = 12, so 11 separates the two.
    EXPECT_GT(agent->remainingDistance(), glm::distance(kStart, kGoal) + 1.0f)
        << "the path bends round the wall";
    float widest = 0.0f;
    int moving = 0, facing = 0;
    const bool stopped = harness.StepUntil(
        [&] {
            const Vec3 p = agent->transform().position();
            EXPECT_FALSE(InsideWall(p)) << p.x << ", " << p.z;
            widest = std::max(widest, std::abs(p.z));
            const Vec3 v = agent->velocity();
            // A slow agent has no useful direction, and a zero velocity cannot be normalized. A
            // dot product above 0.7 means facing within about 45 degrees of the movement.
            if (glm::length(v) > 1.0f) {
                ++moving;
                facing += glm::dot(agent->transform().forward(), glm::normalize(v)) > 0.7f;
            }
            // Both conditions are needed: the agent can be within its distance while it is still
            // moving.
            return agent->remainingDistance() <= agent->stoppingDistance && agent->velocity() == Vec3(0.0f);
        },
        600);
    ASSERT_TRUE(stopped);
    // Having been further out than z 3 proves that it went round an end of the wall.
    EXPECT_GT(widest, kWall.z / 2);
    EXPECT_GT(facing, moving * 8 / 10) << "faces the way it walks, but for short turns at the corners";
    const float off = glm::distance(agent->transform().position(), kGoal);
    // Together with the next check this leaves a band from 0.45 to 0.55 for the final distance.
    EXPECT_LE(off, agent->stoppingDistance + 0.05f);
    EXPECT_GT(off, agent->stoppingDistance - 0.05f) << "stops at its distance, not on the goal";
    harness.Step(30);
    EXPECT_EQ(agent->velocity(), Vec3(0.0f)) << "and stays stopped";
}

TEST_F(NavTest, StoppingDroppingAndUnreachableDestinations) {
    harness.Step();
    enum class Case { Stopped, Reset, IntoTheWall, OffTheMesh };
    for (Case c : {Case::Stopped, Case::Reset, Case::IntoTheWall, Case::OffTheMesh}) {
        SCOPED_TRACE(static_cast<int>(c));
        // The cases share one agent, so each starts by undoing where the last one left it and
        // whether it was stopped.
        ASSERT_TRUE(agent->Warp(kStart));
        agent->isStopped = false;
        // The floor ends at x = 10, so x = 60 is far off the mesh, while (0, 0, 0) is the middle
        // of the wall, close enough to walkable floor to be accepted.
        const Vec3 goal = c == Case::IntoTheWall  ? Vec3(0, 0, 0)
                          : c == Case::OffTheMesh ? Vec3(60, 0, 0)
                                                  : kGoal;
        EXPECT_EQ(agent->SetDestination(goal), c != Case::OffTheMesh);
        if (c == Case::Stopped) agent->isStopped = true;
        if (c == Case::Reset) {
            agent->isStopped = true;
            agent->ResetPath();
            EXPECT_FALSE(agent->isStopped)
                << "a reset path clears the stop, so the next destination is walked";
        }
        harness.Step(300);
        const Vec3 p = agent->transform().position();
        switch (c) {
            case Case::Stopped:
                // Exact equality is meant: a stopped agent does not drift, and it keeps its path
                // so that clearing isStopped is enough to go on.
                EXPECT_EQ(p, kStart);
                EXPECT_TRUE(agent->hasPath());
                agent->isStopped = false;
                harness.Step(300);
                EXPECT_LT(glm::distance(agent->transform().position(), kGoal), 0.05f)
                    << "walks on when released";
                break;
            case Case::Reset:
            case Case::OffTheMesh:
                // A refused destination ends like a reset path: no movement, no path and a
                // remaining distance of 0.
                EXPECT_EQ(p, kStart);
                EXPECT_FALSE(agent->hasPath());
                EXPECT_EQ(agent->remainingDistance(), 0.0f);
                break;
            case Case::IntoTheWall:
                // Walks to the nearest reachable point, at the wall's edge, and stands there.
                EXPECT_FALSE(InsideWall(p));
                // The mesh keeps the agent's radius away from the wall, so it stands about 1 +
                // agentRadius from the centre, with 0.3 to spare.
                EXPECT_LT(std::abs(p.x), kWall.x / 2 + NavMesh::settings.agentRadius + 0.3f);
                EXPECT_EQ(agent->velocity(), Vec3(0.0f));
                break;
        }
    }
    EXPECT_TRUE(harness.Logged("no path to (60, 0, 0)"));

    // A scene without surfaces drops the mesh quietly.
    SceneManager::RegisterScene("Menu", [] {});
    // This load also removes the agent, which is not touched from here on.
    harness.LoadScene("Menu");
    harness.Step();
    EXPECT_FALSE(NavMesh::isBaked());
    EXPECT_FALSE(harness.Logged("nothing to bake"));
}

// With tiles of 50 cells the floor bakes in 4 x 4 tiles of 5 m from its corner at (-10, -10).
dtTileRef TileAt(int x, int z) {
    // Looks in layer 0. Detour changes a tile's reference when the tile is removed and added
    // again, so an equal reference means the tile was not rebuilt.
    return NavMesh::detourMesh()->getTileRefAt(x, z, 0);
}

TEST_F(NavTest, MovingTheWallAwayRebakesOnlyItsTilesAndThePathGoesStraight) {
    // Has to be set before the first step, because that step does the full bake: 20 m / 5 m = 4
    // tiles a side, 16 in all.
    NavMesh::settings.tileSize = 50;
    harness.Step();
    ASSERT_TRUE(NavMesh::lastBake().full);
    ASSERT_EQ(NavMesh::lastBake().tileCount, 16);
    ASSERT_TRUE(agent->SetDestination(kGoal));
    ASSERT_GT(agent->pathCorners().size(), 2u) << "bends round the wall";
    // Tile (3, 0) covers x 5 to 10 and z -10 to -5, clear of both wall positions. Tile (1, 1)
    // covers x -5 to 0 and z -5 to 0, under the wall's first place.
    const dtTileRef far = TileAt(3, 0), underWall = TileAt(1, 1);

    // The wall now covers z 5 to 11. Its face lies right on the border at z = 5, so the hole,
    // widened for the agent, also reaches row 2.
    GameObject::Find("Wall")->transform().SetPosition({0, 0.5f, 8});
    NavMesh::MarkDirty();
    harness.Step();
    const NavMeshBakeReport rebake = NavMesh::lastBake();
    EXPECT_FALSE(rebake.full);
    EXPECT_EQ(rebake.tilesBuilt, 6)
        << "columns 1 and 2, rows 1 and 2 where it was and rows 2 and 3 where it is";
    EXPECT_EQ(TileAt(3, 0), far) << "a tile far from the wall keeps its polygons";
    EXPECT_NE(TileAt(1, 1), underWall);
    // The old path still bends round the wall, so a new one is asked for. Two corners are just its
    // start and its end.
    ASSERT_TRUE(agent->SetDestination(kGoal));
    EXPECT_EQ(agent->pathCorners().size(), 2u);
    EXPECT_NEAR(agent->remainingDistance(), glm::distance(kStart, kGoal), 0.01f);
    ASSERT_TRUE(harness.StepUntil([&] { return agent->remainingDistance() < 1e-3f; }, 600));
    EXPECT_NEAR(agent->transform().position().z, 0.0f, 1e-3f) << "walked the straight line";
}

TEST_F(NavTest, AChangeRebakesTheTilesItLeftAndTheTilesItReached) {
    // A box in tile (0, 0), moved into tile (1, 0) near enough to tile (2, 0) for its widened hole to reach
    // in there; a raised platform in tile (3, 3), away from every tile edge.
    NavMesh::settings.tileSize = 50;
    constexpr Vec3 kBoxAt{-7.5f, 0.5f, -7.5f}, kAcrossBorder{-0.6f, 0.5f, -7.5f},
        kPlatformAt{7.5f, 0.25f, 7.5f};
    enum class Change { MoveAcrossTheBorder, SwitchOffTheBox, SwitchOnThePlatform };
    for (Change change :
         {Change::MoveAcrossTheBorder, Change::SwitchOffTheBox, Change::SwitchOnThePlatform}) {
        SCOPED_TRACE(static_cast<int>(change));
        // A fresh level for each change, so the first step below is a full bake and the second
        // shows this change alone.
        harness.LoadScene("NavLevel");
        GameObject& box = GameObject::Create("Box");
        box.transform().SetPosition(kBoxAt);
        box.AddComponent<NavMeshObstacle>();
        GameObject& platform = GameObject::Create("Platform");
        platform.transform().SetPosition(kPlatformAt);
        platform.AddComponent<BoxCollider>().SetSize({2, 0.5f, 2});
        // With its surface switched off the platform's collider is left out of the bake, and its
        // top is not walkable yet.
        platform.AddComponent<NavMeshSurface>().SetEnabled(false);
        harness.Step();
        // True if the mesh has a point within the given distance. At 0.2 the floor cannot answer
        // for the platform's top, which is 0.5 above it.
        auto walkable = [](Vec3 p, float within = 0.2f) {
            Vec3 hit;
            return NavMesh::SamplePosition(p, within, hit);
        };
        const Vec3 boxFloor{kBoxAt.x, 0, kBoxAt.z}, otherFloor{kAcrossBorder.x, 0, kAcrossBorder.z};
        const Vec3 pastTheEdge{0.05f, 0, kAcrossBorder.z}, platformTop{kPlatformAt.x, 0.5f, kPlatformAt.z};
        ASSERT_FALSE(walkable(boxFloor));
        ASSERT_TRUE(walkable(otherFloor));
        // The point is 0.05 past the border at x = 0. The small radius keeps floor further along
        // from answering for it once the hole reaches in.
        ASSERT_TRUE(walkable(pastTheEdge, 0.02f));
        ASSERT_FALSE(walkable(platformTop));
        const dtTileRef boxTile = TileAt(0, 0), otherTile = TileAt(1, 0), edgeTile = TileAt(2, 0),
                        platformTile = TileAt(3, 3);

        int tiles = 1;
        switch (change) {
            case Change::MoveAcrossTheBorder:
                box.transform().SetPosition(kAcrossBorder);
                // The move is announced by hand, while the two SetEnabled cases below get their
                // rebake without a call to MarkDirty.
                NavMesh::MarkDirty();
                // The tile it left, the tile it reached and the neighbour that its hole touches.
                tiles = 3;
                break;
            case Change::SwitchOffTheBox:
                box.GetComponent<NavMeshObstacle>()->SetEnabled(false);
                break;
            case Change::SwitchOnThePlatform:
                platform.GetComponent<NavMeshSurface>()->SetEnabled(true);
                break;
        }
        harness.Step();
        EXPECT_EQ(NavMesh::lastBake().tilesBuilt, tiles);
        EXPECT_FALSE(NavMesh::lastBake().full);
        EXPECT_EQ(walkable(boxFloor), change != Change::SwitchOnThePlatform);
        EXPECT_EQ(walkable(otherFloor), change != Change::MoveAcrossTheBorder);
        EXPECT_EQ(walkable(pastTheEdge, 0.02f), change != Change::MoveAcrossTheBorder);
        EXPECT_EQ(walkable(platformTop), change == Change::SwitchOnThePlatform);
        // Compared as true or false, so each tile is checked both ways: it must change in the
        // named case and must stay the same in the others.
        EXPECT_EQ(TileAt(0, 0) != boxTile, change != Change::SwitchOnThePlatform);
        EXPECT_EQ(TileAt(1, 0) != otherTile, change == Change::MoveAcrossTheBorder);
        EXPECT_EQ(TileAt(2, 0) != edgeTile, change == Change::MoveAcrossTheBorder);
        EXPECT_EQ(TileAt(3, 3) != platformTile, change == Change::SwitchOnThePlatform);
    }
}

TEST(NavGround, ARenderedPlaneIsGroundForBodiesAndAgents) {
    Harness harness;
    GameObject& floor = GameObject::Create("Floor");
    floor.transform().SetPosition({0, 1, 0});
    floor.AddComponent<MeshCollider>().SetMesh(*MeshBuilder::Plane({12, 12}));
    floor.AddComponent<NavMeshSurface>();
    GameObject& ball = GameObject::Create("Ball");
    ball.transform().SetPosition({2, 3, 2});
    ball.AddComponent<SphereCollider>().SetRadius(0.25f);
    ball.AddComponent<Rigidbody>();
    harness.Step(120);
    // The plane is at height 1 and the ball's radius is 0.25, so its centre comes to rest at 1.25.
    EXPECT_NEAR(ball.transform().position().y, 1.25f, 0.02f) << "rests on the plane";
    ASSERT_TRUE(NavMesh::isBaked());
    Vec3 onMesh;
    // Sampled from 0.2 above the plane, to show that the point found is moved down to the mesh.
    ASSERT_TRUE(NavMesh::SamplePosition({3, 1.2f, -3}, 0.5f, onMesh));
    EXPECT_NEAR(onMesh.y, 1.0f, 0.03f);
}

}  // namespace
}  // namespace engine
