// Cost of the 3D behaviour layers: a physics step with a level's worth of food in flight, and navigation
// across a level (one path query, the bake at scene load, and the re-bake after an obstacle moves). The step
// and the query run in turns with Bullet and Detour doing the same work alone; "x_bullet" and "x_detour" are
// our time over theirs. The re-bake runs in turns with a full bake; "x_full_bake" is its time over that.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "BenchRuntime.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"

namespace {

using namespace engine;
using bench_support::RuntimeScope;

constexpr float kHalf = 20.0f;  // a level is 40 m across

// Ground as a grid of 1 m cells, two triangles each.
void MakeGround() {
    GameObject& ground = GameObject::Create("Ground");
    ground.SetTag("Ground");
    std::vector<Vec3> verts;
    std::vector<int> idx;
    const int n = static_cast<int>(2 * kHalf);
    // Both ends are included, so 40 cells a side need 41 vertices a side, 1681 in all; the cell
    // loops below stop one short.
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) verts.emplace_back(x - kHalf, 0.0f, z - kHalf);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // A row holds n + 1 = 41 vertices, which is the step from a to c. Cell x = 2, z = 1
            // gives a = 43, b = 44, c = 84, d = 85. The order a, c, d and a, d, b turns both faces
            // upwards.
            const int a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            idx.insert(idx.end(), {a, c, d, a, d, b});
        }
    ground.AddComponent<MeshCollider>().SetTriangles(std::move(verts), std::move(idx));
    ground.AddComponent<NavMeshSurface>();
}

// Boxes standing on the ground that paths must go round.
void MakeObstacles() {
    // Four columns (x = -15, -5, 5, 15) by three rows (z = -12, 0, 12); i = 5 lands at x = -5, z =
    // 0. The height of 0.5 is half the box, so it rests on the ground.
    for (int i = 0; i < 12; ++i) {
        GameObject& box = GameObject::Create("Rock");
        box.transform().SetPosition({-15.0f + 10.0f * (i % 4), 0.5f, -12.0f + 12.0f * (i / 4)});
        box.AddComponent<BoxCollider>().SetSize({3, 1, 5});
        box.AddComponent<NavMeshObstacle>().SetSize({3, 1, 5});
    }
}

Vec3 LaunchPosition() {
    return {Random::Range(-3.0f, 3.0f), 1.5f, Random::Range(-4.0f, -3.0f)};
}
Vec3 LaunchVelocity() {
    return {Random::Range(-1.0f, 1.0f), Random::Range(5.0f, 7.0f), Random::Range(4.0f, 6.0f)};
}

// Overwrites position and both velocities, so the first throw and the later ones start alike,
// whatever the body was doing.
void Launch(Rigidbody& body) {
    body.transform().SetPosition(LaunchPosition());
    body.SetVelocity(LaunchVelocity());
    body.SetAngularVelocity({0, 7, 0});
}

// The same world in Bullet alone: the same shapes, the scenery static, the food swept as ours is (the sweep
// clamps the motion, no look-ahead contacts), stepped once per physics step.
class BulletAlone {
    struct World : btDiscreteDynamicsWorld {
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        // Bullet calls this hook in each step before it looks for collisions. The empty body
        // leaves that pass out; the swept clamp works when the motion is integrated and stays on.
        void createPredictiveContacts(btScalar) override {}
    };

  public:
    BulletAlone() {
        world_.setGravity({0, -9.81f, 0});
        const int n = static_cast<int>(2 * kHalf);
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x) groundVerts_.emplace_back(x - kHalf, 0.0f, z - kHalf);
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                const int a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
                groundIndices_.insert(groundIndices_.end(), {a, c, d, a, d, b});
            }
        // Bullet keeps pointers into the two vectors and copies nothing, so they must be full
        // before this and must not grow afterwards. The vertex stride is sizeof(btVector3) because
        // that type carries a fourth, unused component.
        mesh_ = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(groundIndices_.size() / 3), groundIndices_.data(),
            3 * static_cast<int>(sizeof(int)), static_cast<int>(groundVerts_.size()), &groundVerts_[0][0],
            static_cast<int>(sizeof(btVector3)));
        Fixed(std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true), {0, 0, 0});
        // btBoxShape takes half sizes: 1.5, 0.5, 2.5 is the 3 x 1 x 5 rock of MakeObstacles, at
        // the same places.
        for (int i = 0; i < 12; ++i)
            Fixed(std::make_unique<btBoxShape>(btVector3(1.5f, 0.5f, 2.5f)),
                  {-15.0f + 10.0f * (i % 4), 0.5f, -12.0f + 12.0f * (i / 4)});
        Fixed(std::make_unique<btBoxShape>(btVector3(0.15f, 0.1f, 0.05f)), {0, 1.6f, 4});
        auto ball = std::make_unique<btSphereShape>(0.1f);
        btVector3 inertia;
        // One sphere serves all 60 bodies, so its inertia is worked out once: 0.4 x 1 kg x 0.1² =
        // 0.004.
        ball->calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < 60; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, ball.get(), inertia);
            auto& body = *bodies_.emplace_back(std::make_unique<btRigidBody>(info));
            // A body is swept once it moves more than 0.05 m in a step. At 50 steps a second the
            // slowest forward speed, 4 m/s, already makes 0.08 m.
            body.setCcdMotionThreshold(0.05f);
            body.setCcdSweptSphereRadius(0.095f);
            world_.addRigidBody(&body);
            food_.push_back(&body);
            Launch(body);
        }
        // Moving the pointer leaves the sphere at its address, so the bodies' raw pointers stay
        // valid; left in the local, it would die with the constructor.
        shapes_.push_back(std::move(ball));
    }
    ~BulletAlone() {
        // Members die in reverse order, bodies_ before world_, and the world's destructor still
        // visits the bodies it holds, so they have to leave it first.
        for (auto& body : bodies_) world_.removeRigidBody(body.get());
    }
    BulletAlone(const BulletAlone&) = delete;
    BulletAlone& operator=(const BulletAlone&) = delete;

    // With zero substeps Bullet takes exactly one step of the given length, without its own
    // accumulator or interpolation.
    void Step() { world_.stepSimulation(Time::kFixedStep, 0); }
    void LaunchAll() {
        for (btRigidBody* body : food_) Launch(*body);
    }

  private:
    static void Launch(btRigidBody& body) {
        // Draws fresh numbers from the shared generator, so the two worlds get different throws
        // out of the same ranges, not identical ones.
        const Vec3 p = LaunchPosition(), v = LaunchVelocity();
        body.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        body.setLinearVelocity({v.x, v.y, v.z});
        body.setAngularVelocity({0, 7, 0});
        // A body that has come to rest may be asleep, and new velocities alone would not wake it.
        body.activate(true);
    }
    void Fixed(std::unique_ptr<btCollisionShape> shape, btVector3 at) {
        // Zero mass makes the body static. The body keeps only a raw pointer to the shape, which
        // shapes_ takes over below.
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape.get());
        auto& body = *bodies_.emplace_back(std::make_unique<btRigidBody>(info));
        body.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world_.addRigidBody(&body);
        shapes_.push_back(std::move(shape));
    }

    // The declaration order matters: the dispatcher takes the address of config_, and world_ those
    // of the four members above it, so they must be built earlier and destroyed later.
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    World world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<btVector3> groundVerts_;
    std::vector<int> groundIndices_;
    std::unique_ptr<btTriangleIndexVertexArray> mesh_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    // Borrowed pointers to the moving bodies only; they hold while bodies_ grows because each body
    // has its own heap allocation.
    std::vector<btRigidBody*> food_;
};

void BM_PhysicsStep60FoodInFlight(benchmark::State& state) {
    RuntimeScope scope;
    MakeGround();
    MakeObstacles();
    GameObject& mouth = GameObject::Create("Mouth");
    mouth.SetTag("PlayerMouth");
    mouth.transform().SetPosition({0, 1.6f, 4});
    mouth.AddComponent<BoxCollider>().SetSize({0.3f, 0.2f, 0.1f});
    std::vector<Rigidbody*> food;
    for (int i = 0; i < 60; ++i) {
        GameObject& item = GameObject::Create("Food");
        item.SetTag("FoodItems");
        item.AddComponent<SphereCollider>().SetRadius(0.1f);
        food.push_back(&item.AddComponent<Rigidbody>());
        Launch(*food.back());
    }
    PhysicsWorld& physics = PhysicsWorld::Get();
    // One step outside the timing, so that work done only on a first step is not counted.
    physics.PhysicsStep(Time::kFixedStep);
    BulletAlone bullet;
    bench_support::SideBySide timing;
    int steps = 0;
    for (auto _ : state) {
        // Only the two lambdas feed "x_bullet"; the benchmark's own time column covers both sides
        // and the relaunches together.
        timing.Ours([&] { physics.PhysicsStep(Time::kFixedStep); });
        timing.Plain([&] { bullet.Step(); });
        if (++steps % 50 == 0) {  // a second in flight, then thrown again
            for (Rigidbody* f : food) Launch(*f);
            bullet.LaunchAll();
        }
    }
    timing.Report(state, "bullet");
    state.counters["bodies"] = static_cast<double>(physics.bodyCount());
}
BENCHMARK(BM_PhysicsStep60FoodInFlight)->Unit(benchmark::kMicrosecond);

void BM_NavMeshBakeLevel(benchmark::State& state) {
    RuntimeScope scope;
    MakeGround();
    MakeObstacles();
    for (auto _ : state) benchmark::DoNotOptimize(NavMesh::Bake());
    state.counters["polygons"] = static_cast<double>(NavMesh::polygonCount());
    state.counters["tiles"] = NavMesh::lastBake().tileCount;
}
// Wall time decides the iteration count here, since the default, CPU time of the main thread,
// would miss work done on other threads.
BENCHMARK(BM_NavMeshBakeLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

// One rock steps a metre aside and back, and the mesh re-bakes what that changed.
void BM_NavMeshRebakeAfterObstacleMoves(benchmark::State& state) {
    RuntimeScope scope;
    MakeGround();
    MakeObstacles();
    Transform& rock = FindObjectsOfType<NavMeshObstacle>()[5]->transform();
    const Vec3 home = rock.position();
    // A full bake of the starting layout, so that the first timed re-bake meets a single moved
    // rock.
    NavMesh::Bake();
    bench_support::SideBySide timing;
    NavMeshBakeReport rebake;
    bool aside = false;
    for (auto _ : state) {
        aside = !aside;
        // Measured from home and not from the current position, so the rock alternates between two
        // places and never drifts.
        rock.SetPosition(home + Vec3(aside ? 1.0f : 0.0f, 0, 0));
        timing.Ours([&] { NavMesh::Rebake(); });
        // Copied before the full bake below, which leaves its own report in lastBake(). That bake
        // also gives the next re-bake a fresh mesh of the current layout.
        rebake = NavMesh::lastBake();
        timing.Plain([&] { NavMesh::Bake(); });
    }
    timing.Report(state, "full_bake");
    state.counters["tiles_rebuilt"] = rebake.tilesBuilt;
    state.counters["tiles"] = rebake.tileCount;
}
BENCHMARK(BM_NavMeshRebakeAfterObstacleMoves)->Unit(benchmark::kMillisecond)->UseRealTime();

// The calls CalculatePath makes, straight to Detour on the same mesh.
int DetourPath(const dtNavMeshQuery& query, const dtQueryFilter& filter, Vec3 from, Vec3 to,
               float* straight) {
    // Half sizes of the search box: a polygon is looked for up to 2 m sideways and 4 m up or down.
    const float extents[3] = {2, 4, 2};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    // Passing &from.x relies on x, y and z lying next to each other. If nothing is found the
    // reference stays 0, the later calls fail and the function returns 0 corners.
    query.findNearestPoly(&from.x, extents, &filter, &startRef, start);
    query.findNearestPoly(&to.x, extents, &filter, &endRef, end);
    dtPolyRef polys[512];
    int count = 0, corners = 0;
    query.findPath(startRef, endRef, start, end, &filter, polys, &count, 512);
    // Writes at most 128 corners, so straight needs room for 384 floats.
    query.findStraightPath(start, end, polys, count, straight, nullptr, nullptr, &corners, 128);
    return corners;
}

void BM_NavPathAcrossLevel(benchmark::State& state) {
    RuntimeScope scope;
    MakeGround();
    MakeObstacles();
    NavMesh::Bake();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    // The query keeps a pointer to the baked mesh, so no bake may follow while it is in use.
    query->init(NavMesh::detourMesh(), 4096);
    dtQueryFilter filter;
    filter.setIncludeFlags(1);
    std::vector<Vec3> corners;
    float straight[128 * 3];
    int detourCorners = 0;
    bench_support::SideBySide timing;
    for (auto _ : state) {
        // The ends lie 1 m inside opposite corners of the ground. The straight line between them
        // runs through the rocks at (-15, -12) and (15, 12), so the path has to bend.
        timing.Ours([&] { NavMesh::CalculatePath({-19, 0, -19}, {19, 0, 19}, corners); });
        timing.Plain([&] {
            detourCorners = DetourPath(*query, filter, {-19, 0, -19}, {19, 0, 19}, straight);
        });
        benchmark::DoNotOptimize(corners.data());
        benchmark::DoNotOptimize(straight);
    }
    timing.Report(state, "detour");
    // Both corner counts are reported so that a side that found no path, and was quick for that
    // reason, shows up.
    state.counters["corners"] = static_cast<double>(corners.size());
    state.counters["detour_corners"] = detourCorners;
    // Freed by hand while scope still keeps the runtime up.
    dtFreeNavMeshQuery(query);
}
BENCHMARK(BM_NavPathAcrossLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
