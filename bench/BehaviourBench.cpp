// Cost of the 3D behaviour layers: a physics step with a level's worth of food in flight, and navigation
// across a level (one path query, and the bake at scene load).
#include <benchmark/benchmark.h>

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
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) verts.emplace_back(x - kHalf, 0.0f, z - kHalf);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const int a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            idx.insert(idx.end(), {a, c, d, a, d, b});
        }
    ground.AddComponent<MeshCollider>().SetTriangles(std::move(verts), std::move(idx));
    ground.AddComponent<NavMeshSurface>();
}

// Boxes standing on the ground that paths must go round.
void MakeObstacles() {
    for (int i = 0; i < 12; ++i) {
        GameObject& box = GameObject::Create("Rock");
        box.transform().SetPosition({-15.0f + 10.0f * (i % 4), 0.5f, -12.0f + 12.0f * (i / 4)});
        box.AddComponent<BoxCollider>().SetSize({3, 1, 5});
        box.AddComponent<NavMeshObstacle>().SetSize({3, 1, 5});
    }
}

void Launch(Rigidbody& body) {
    body.transform().SetPosition({Random::Range(-3.0f, 3.0f), 1.5f, Random::Range(-4.0f, -3.0f)});
    body.SetVelocity({Random::Range(-1.0f, 1.0f), Random::Range(5.0f, 7.0f), Random::Range(4.0f, 6.0f)});
    body.SetAngularVelocity({0, 7, 0});
}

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
    physics.PhysicsStep(Time::kFixedStep);
    int steps = 0;
    for (auto _ : state) {
        physics.PhysicsStep(Time::kFixedStep);
        if (++steps % 50 == 0)  // a second in flight, then thrown again
            for (Rigidbody* f : food) Launch(*f);
    }
    state.counters["bodies"] = static_cast<double>(physics.bodyCount());
}
BENCHMARK(BM_PhysicsStep60FoodInFlight)->Unit(benchmark::kMicrosecond);

void BM_NavMeshBakeLevel(benchmark::State& state) {
    RuntimeScope scope;
    MakeGround();
    MakeObstacles();
    for (auto _ : state) benchmark::DoNotOptimize(NavMesh::Bake());
    state.counters["polygons"] = static_cast<double>(NavMesh::polygonCount());
}
BENCHMARK(BM_NavMeshBakeLevel)->Unit(benchmark::kMillisecond);

void BM_NavPathAcrossLevel(benchmark::State& state) {
    RuntimeScope scope;
    MakeGround();
    MakeObstacles();
    NavMesh::Bake();
    std::vector<Vec3> corners;
    for (auto _ : state) {
        NavMesh::CalculatePath({-19, 0, -19}, {19, 0, 19}, corners);
        benchmark::DoNotOptimize(corners.data());
    }
    state.counters["corners"] = static_cast<double>(corners.size());
}
BENCHMARK(BM_NavPathAcrossLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
