#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Contact points closer than this count as touching; farther ones are Bullet's look-ahead.
constexpr float kTouchDistance = 0.01f;
// Bullet finds contacts before it moves bodies (within a few millimetres), so a body that moves farther than
// this share of its smallest half-extent in a step is swept instead: stopped where it first touches, it meets
// the contact in the next step at full speed and bounces as its material says.
constexpr float kSweepBeyond = 0.5f;
constexpr int kSubsteps = 4;

// Bullet's sweep also adds a look-ahead contact that stops the body before it touches and without bounce, so
// the contact is never reported and the bounce is lost; the sweep's clamp of the motion alone does the job.
class SweptWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  protected:
    void createPredictiveContacts(btScalar) override {}
};

// Two materials meet at their average, so a bouncy ball bounces on a plain floor.
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getRestitution() + b->getRestitution());
}
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getFriction() + b->getFriction());
}

bool Usable(const Component* c) {
    return c && c->IsAlive() && !c->IsDestroying() && c->isActiveAndEnabled();
}

float MaxAbs(Vec3 v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

}  // namespace

struct PhysicsWorld::Impl {
    struct Body {
        std::uint64_t id = 0;
        GameObject* object = nullptr;  // lookup key; the Ref below says whether it still lives
        Ref<GameObject> ref;
        Ref<Rigidbody> rigidbody;  // empty for fixed colliders
        Ref<Collider> firstCollider;
        bool dynamic = false;
        bool dirty = true;
        Vec3 builtScale{1.0f};  // the object's scale that the body stands for
        Vec3 shapeScale{1.0f};  // the scale its shapes were made at
        bool moving = false;    // a fixed or kinematic shape that moved in the last step: awake
        btTransform partOffset = btTransform::getIdentity();  // where a fixed body's lone part sits on it
        Vec3 syncedPosition{0.0f};
        Quat syncedRotation{1, 0, 0, 0};
        // Shapes and the mesh data they point into; rebuilt together.
        std::vector<std::unique_ptr<btCollisionShape>> parts;
        std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshes;
        std::vector<std::vector<btVector3>> meshVertices;
        std::vector<std::vector<int>> meshIndices;
        std::unique_ptr<btCompoundShape> compound;
        btCollisionShape* shape = nullptr;  // the compound, or its only part when that sits at the centre
        std::unique_ptr<btRigidBody> bt;
    };
    struct Begun {
        std::uint64_t a, b;
        Vec3 point, normal, relative;  // normal from b toward a; relative: velocity of a minus that of b
    };

    static btDefaultCollisionConstructionInfo Pools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = kContactPoolSize;
        info.m_defaultMaxCollisionAlgorithmPoolSize = kContactPoolSize;
        return info;
    }
    btDefaultCollisionConfiguration config{Pools()};
    // Made anew on each reset so that ids and caches, and with them the contact order, replay exactly.
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<SweptWorld> world;

    std::vector<std::unique_ptr<Body>> bodies;  // creation order keeps runs deterministic
    std::unordered_map<const GameObject*, Body*> byObject;
    std::unordered_map<std::uint64_t, Body*> byId;
    std::vector<Ref<GameObject>> pending;
    std::set<std::pair<std::uint64_t, std::uint64_t>> pairs;
    std::uint64_t nextId = 1;

    Impl() {
        gCalculateCombinedRestitutionCallback = AverageRestitution;
        gCalculateCombinedFrictionCallback = AverageFriction;
        MakeWorld();
    }
    ~Impl() { Clear(); }

    void MakeWorld() {
        dispatcher = std::make_unique<btCollisionDispatcher>(&config);
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world = std::make_unique<SweptWorld>(dispatcher.get(), broadphase.get(), solver.get(), &config);
        // Gravity is applied by hand, half before and half after each step (see Step).
        world->setGravity(btVector3(0, 0, 0));
        // Sleeping bodies keep their bounds: only those that move need them anew.
        world->setForceUpdateAllAabbs(false);
    }

    void Clear() {
        for (auto& b : bodies) Detach(*b);
        bodies.clear();
        byObject.clear();
        byId.clear();
        pending.clear();
        pairs.clear();
        world.reset();
        solver.reset();
        broadphase.reset();
        dispatcher.reset();
    }

    Body* Of(const GameObject& go) {
        auto it = byObject.find(&go);
        return it == byObject.end() ? nullptr : it->second;
    }

    // Takes the Bullet body out of the world, keeping its motion in the Rigidbody.
    void Detach(Body& b) {
        if (!b.bt) return;
        if (b.dynamic) {
            if (Rigidbody* rb = b.rigidbody.Get()) {
                rb->velocity_ = ToVec(b.bt->getLinearVelocity());
                rb->angularVelocity_ = ToVec(b.bt->getAngularVelocity());
            }
        }
        world->removeRigidBody(b.bt.get());
        b.bt.reset();
        b.shape = nullptr;
        b.compound.reset();
        b.parts.clear();
        b.meshes.clear();
        b.meshVertices.clear();
        b.meshIndices.clear();
    }

    void Remove(Body& body) {
        const std::uint64_t id = body.id;
        Detach(body);
        byObject.erase(body.object);
        byId.erase(id);
        std::erase_if(pairs, [id](const auto& p) { return p.first == id || p.second == id; });
        std::erase_if(bodies, [&](const std::unique_ptr<Body>& b) { return b.get() == &body; });
    }

    // Adds one collider's shape to the body's compound, placed and scaled as the collider's object is, seen
    // from the body's object.
    void AddPart(Body& b, Collider& c, const Transform& root) {
        const Transform& ct = c.transform();
        const Vec3 s = glm::abs(ct.lossyScale());
        const Quat toRoot = glm::inverse(root.rotation());
        const Vec3 rootPosition = root.position();
        std::unique_ptr<btCollisionShape> shape;
        btTransform local;
        local.setIdentity();
        if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
            const Vec3 half = glm::max(box->size() * s * 0.5f, Vec3(1e-4f));
            shape = std::make_unique<btBoxShape>(ToBt(half));
        } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
            shape = std::make_unique<btSphereShape>(std::max(sphere->radius() * MaxAbs(s), 1e-4f));
        } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c)) {
            const float r = std::max(capsule->radius() * std::max(s.x, s.z), 1e-4f);
            const float h = std::max(capsule->height() * s.y, 2.0f * r);
            shape = std::make_unique<btCapsuleShape>(r, h - 2.0f * r);
        } else if (auto* mesh = dynamic_cast<MeshCollider*>(&c)) {
            if (b.dynamic) {
                Log::Error(
                    "MeshCollider on '{}' ignored: a moving body needs box, sphere or capsule colliders",
                    ct.gameObject().name());
                return;
            }
            if (mesh->indices().size() < 3) return;
            // The triangles go in already placed, so the part itself sits at the body's origin.
            auto& verts = b.meshVertices.emplace_back();
            auto& idx = b.meshIndices.emplace_back();
            for (Vec3 v : mesh->vertices())
                verts.push_back(ToBt(toRoot * (ct.TransformPoint(v) - rootPosition)));
            idx = mesh->indices();
            auto array = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(idx.size() / 3), idx.data(), static_cast<int>(3 * sizeof(int)),
                static_cast<int>(verts.size()), &verts[0][0], static_cast<int>(sizeof(btVector3)));
            shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
            b.meshes.push_back(std::move(array));
        }
        if (!shape) return;
        if (!dynamic_cast<MeshCollider*>(&c)) {
            local.setOrigin(ToBt(toRoot * (ct.TransformPoint(c.center()) - rootPosition)));
            local.setRotation(ToBt(toRoot * ct.rotation()));
        }
        b.compound->addChildShape(local, shape.get());
        shape->setUserPointer(&c);
        b.parts.push_back(std::move(shape));
        if (!b.firstCollider) b.firstCollider = Ref<Collider>(&c);
    }

    // The object whose body a collider on `go` shapes: the nearest with an enabled Rigidbody, else `go`.
    static GameObject& OwnerOf(GameObject& go) {
        for (Transform* t = &go.transform(); t; t = t->parent())
            if (Usable(t->gameObject().GetComponent<Rigidbody>())) return t->gameObject();
        return go;
    }

    // A Rigidbody takes the colliders of its object and of its subtree, down to objects with their own.
    static void Gather(GameObject& go, bool root, std::vector<Collider*>& out) {
        if (!go.activeInHierarchy() || go.IsDestroying()) return;
        if (!root && Usable(go.GetComponent<Rigidbody>())) return;
        for (Collider* c : go.GetComponents<Collider>())
            if (Usable(c)) out.push_back(c);
        for (Transform* child : go.transform().children()) Gather(child->gameObject(), false, out);
    }

    // Makes the Bullet side of the object anew from its enabled components; drops the body if none are.
    void Rebuild(GameObject& go) {
        Body* b = Of(go);
        const bool live = go.IsAlive() && !go.IsDestroying() && go.activeInHierarchy();
        Rigidbody* rb = live ? go.GetComponent<Rigidbody>() : nullptr;
        if (!Usable(rb)) rb = nullptr;
        std::vector<Collider*> colliders;
        if (rb)
            Gather(go, true, colliders);
        else if (live && &OwnerOf(go) == &go)
            for (Collider* c : go.GetComponents<Collider>())
                if (Usable(c)) colliders.push_back(c);
        if (!rb && colliders.empty()) {
            if (b) Remove(*b);
            return;
        }
        // Colliders of the subtree that had bodies of their own now shape this one.
        for (Collider* c : colliders)
            if (&c->gameObject() != &go)
                if (Body* own = Of(c->gameObject())) Remove(*own);
        b = Of(go);
        if (!b) {
            auto fresh = std::make_unique<Body>();
            fresh->id = nextId++;
            fresh->object = &go;
            fresh->ref = Ref<GameObject>(&go);
            b = fresh.get();
            bodies.push_back(std::move(fresh));
            byObject[&go] = b;
            byId[b->id] = b;
        }
        Detach(*b);
        b->dirty = false;
        b->rigidbody = Ref<Rigidbody>(rb);
        b->firstCollider.Reset();
        b->dynamic = rb && !rb->isKinematic();
        b->builtScale = b->shapeScale = go.transform().lossyScale();
        b->compound = std::make_unique<btCompoundShape>();
        for (Collider* c : colliders) AddPart(*b, *c, go.transform());
        // Bullet sweeps only convex shapes, so a lone part at the body's origin stands for itself. So does a
        // lone part of a fixed or kinematic shape wherever it sits, the body being placed where the part is:
        // Bullet meets such a pair far more cheaply than through a compound.
        bool lone = b->parts.size() == 1;
        b->partOffset.setIdentity();
        if (lone) {
            const btTransform& at = b->compound->getChildTransform(0);
            const bool centred = at.getOrigin().length2() < 1e-12f && at.getRotation().getAngle() < 1e-5f;
            if (!centred && !b->dynamic && !dynamic_cast<btBvhTriangleMeshShape*>(b->parts.front().get()))
                b->partOffset = at;
            else
                lone = centred;
        }
        b->shape = lone ? b->parts.front().get() : b->compound.get();
        const bool shapeless = b->parts.empty();

        const float mass = b->dynamic ? rb->mass() : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (b->dynamic) {
            if (!shapeless)
                b->shape->calculateLocalInertia(mass, inertia);
            else
                inertia =
                    btVector3(1, 1, 1) * (0.4f * mass * 0.25f);  // a shapeless body spins like a small ball
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b->shape, inertia);
        const Collider* material = colliders.empty() ? nullptr : colliders.front();
        info.m_friction = material ? material->friction() : 0.6f;
        info.m_restitution = material ? material->bounciness() : 0.0f;
        info.m_rollingFriction = 0.0f;
        if (b->dynamic) {
            info.m_linearDamping = 0.0f;  // drag is applied by hand in Step, per second
            info.m_angularDamping = 0.0f;
        }
        b->bt = std::make_unique<btRigidBody>(info);
        btRigidBody& body = *b->bt;
        body.setUserPointer(b);
        const Transform& t = go.transform();
        b->syncedPosition = t.position();
        b->syncedRotation = t.rotation();
        const btTransform pose =
            btTransform(ToBt(b->syncedRotation), ToBt(b->syncedPosition)) * b->partOffset;
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        if (b->dynamic) {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
            body.setLinearVelocity(ToBt(rb->velocity_));
            body.setAngularVelocity(ToBt(rb->angularVelocity_));
            if (rb->collisionDetectionMode() == CollisionDetectionMode::Continuous && lone) SetSweep(body);
        } else {
            // Fixed and kinematic shapes sleep while they stay put (Bullet then skips them), and wake for the
            // steps in which their Transform moves them.
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        world->addRigidBody(&body);
    }

    void FlushPending() {
        auto queue = std::move(pending);
        pending.clear();
        for (auto& ref : queue)
            if (GameObject* go = ref.Get()) {
                Body* b = Of(*go);
                if (!b || b->dirty) Rebuild(*go);
            }
    }

    // A body of one centred sphere or box on its own object follows a change of its scale in place: food that
    // a tween grows would otherwise have its body made anew in every step. False when it must be rebuilt.
    bool Rescale(Body& b) {
        if (!b.bt || b.parts.size() != 1 || b.shape != b.parts.front().get()) return false;
        const Collider* c = b.firstCollider.Get();
        if (!c || &c->gameObject() != b.object || !(b.partOffset == btTransform::getIdentity())) return false;
        const Vec3 now = glm::abs(b.ref->transform().lossyScale()), made = glm::abs(b.shapeScale);
        btVector3 scaling;
        if (dynamic_cast<const SphereCollider*>(c)) {
            if (MaxAbs(made) <= 0.0f) return false;
            scaling = btVector3(1, 1, 1) * (MaxAbs(now) / MaxAbs(made));
        } else if (dynamic_cast<const BoxCollider*>(c)) {
            if (made.x <= 0.0f || made.y <= 0.0f || made.z <= 0.0f) return false;
            scaling = ToBt(now / made);
        } else {
            return false;
        }
        if (scaling.x() <= 0.0f || scaling.y() <= 0.0f || scaling.z() <= 0.0f) return false;
        btCollisionShape& shape = *b.shape;
        shape.setLocalScaling(scaling);
        if (b.dynamic) {
            const float mass = b.rigidbody->mass();
            btVector3 inertia;
            shape.calculateLocalInertia(mass, inertia);
            b.bt->setMassProps(mass, inertia);
            b.bt->updateInertiaTensor();
            if (b.bt->getCcdMotionThreshold() > 0.0f) SetSweep(*b.bt);
            b.bt->activate(true);  // a sleeping body that shrinks must fall
        }
        world->updateSingleAabb(b.bt.get());
        // Bullet's contact points remember where they sat on the old shape: they are found anew.
        world->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(b.bt->getBroadphaseHandle(),
                                                                               dispatcher.get());
        b.builtScale = b.ref->transform().lossyScale();
        return true;
    }

    // Sweeps a continuous body of one centred convex shape when it moves far in a step (see kSweepBeyond).
    static void SetSweep(btRigidBody& body) {
        // Half the smallest extent: the radius of a sphere, half the thinnest side of a box.
        btVector3 lo, hi;
        body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 extent = hi - lo;
        const float half = 0.5f * std::min({extent.x(), extent.y(), extent.z()});
        body.setCcdMotionThreshold(std::max(kSweepBeyond * half, 1e-4f));
        // A little inside the body: stopped where that sphere touches, the body itself is just in contact,
        // which the next step finds.
        body.setCcdSweptSphereRadius(0.95f * half);
    }

    void Sync() {
        // Bodies of objects due to be destroyed leave before the step, not at the end of the frame.
        std::vector<Body*> gone;
        for (auto& b : bodies)
            if (!b->ref || b->ref->IsDestroying()) gone.push_back(b.get());
        for (Body* b : gone) Remove(*b);
        FlushPending();
        std::vector<Ref<GameObject>> stale;
        for (auto& b : bodies)
            if (b->dirty || (b->ref->transform().lossyScale() != b->builtScale && !Rescale(*b)))
                stale.push_back(b->ref);
        for (auto& ref : stale)
            if (GameObject* go = ref.Get()) Rebuild(*go);
    }

    // A swept body needs one Bullet step per physics step. A moving body that cannot be swept (several parts
    // or none, or discrete by choice) would sink into or pass a thin floor in one, so while one is awake the
    // step runs in a few shorter ones.
    int Substeps() const {
        for (const auto& bp : bodies) {
            const Body& b = *bp;
            if (b.bt && b.dynamic && b.bt->isActive() && b.bt->getCcdMotionThreshold() <= 0.0f)
                return kSubsteps;
        }
        return 1;
    }

    void Step(float dt) {
        Sync();
        if (bodies.empty()) return;  // nothing to move or touch

        struct Glide {
            Body* body;
            Vec3 fromPosition, toPosition;
            Quat fromRotation, toRotation;
        };
        std::vector<Glide> glides;
        for (auto& bp : bodies) {
            Body& b = *bp;
            if (!b.bt) continue;
            const Transform& t = b.ref->transform();
            const Vec3 position = t.position();
            const Quat rotation = t.rotation();
            if (position != b.syncedPosition || rotation != b.syncedRotation) {
                if (b.dynamic) {
                    // Someone moved the Transform: the body jumps there.
                    const btTransform pose(ToBt(rotation), ToBt(position));
                    b.bt->setWorldTransform(pose);
                    b.bt->setInterpolationWorldTransform(pose);
                    b.bt->activate(true);
                } else {
                    // Fixed and kinematic shapes glide there over the sub-steps, so Bullet sees their speed.
                    glides.push_back({&b, b.syncedPosition, position, b.syncedRotation, rotation});
                    b.moving = true;
                    b.bt->forceActivationState(ACTIVE_TAG);
                }
                b.syncedPosition = position;
                b.syncedRotation = rotation;
            } else if (!b.dynamic && b.moving) {
                // Still for one step while awake, so that Bullet sees it stop; then it sleeps.
                b.moving = false;
            } else if (!b.dynamic && b.bt->getActivationState() != ISLAND_SLEEPING) {
                b.bt->forceActivationState(ISLAND_SLEEPING);
            }
        }

        std::vector<Begun> begun;
        const int substeps = Substeps();
        const float h = dt / static_cast<float>(substeps);
        const btVector3 halfKick = ToBt(Physics::gravity * (0.5f * h));
        for (int sub = 0; sub < substeps; ++sub) {
            const float along = static_cast<float>(sub + 1) / static_cast<float>(substeps);
            for (const Glide& g : glides)
                g.body->bt->setWorldTransform(
                    btTransform(ToBt(glm::slerp(g.fromRotation, g.toRotation, along)),
                                ToBt(glm::mix(g.fromPosition, g.toPosition, along))) *
                    g.body->partOffset);
            // Gravity half before and half after the move makes free flight exact: x += v h + g h² / 2.
            for (auto& bp : bodies) {
                Body& b = *bp;
                if (!b.bt || !b.dynamic) continue;
                Rigidbody& rb = *b.rigidbody;
                btRigidBody& body = *b.bt;
                if (rb.force_ != Vec3(0.0f) || rb.torque_ != Vec3(0.0f)) {
                    body.activate(true);
                    body.applyCentralForce(ToBt(rb.force_));
                    body.applyTorque(ToBt(rb.torque_));
                }
                if (rb.useGravity() && body.isActive())
                    body.setLinearVelocity(body.getLinearVelocity() + halfKick);
            }
            world->stepSimulation(h, 0);
            for (auto& bp : bodies) {
                Body& b = *bp;
                if (!b.bt || !b.dynamic || !b.bt->isActive()) continue;
                if (b.rigidbody->useGravity()) b.bt->setLinearVelocity(b.bt->getLinearVelocity() + halfKick);
            }
            Collect(begun);
        }

        for (auto& bp : bodies) {
            Body& b = *bp;
            if (!b.bt || !b.dynamic) continue;
            btRigidBody& body = *b.bt;
            Rigidbody& rb = *b.rigidbody;
            rb.force_ = rb.torque_ = Vec3(0.0f);
            if (!body.isActive()) continue;
            body.setLinearVelocity(body.getLinearVelocity() * (1.0f / (1.0f + rb.drag() * dt)));
            btVector3 w = body.getAngularVelocity() * (1.0f / (1.0f + rb.angularDrag() * dt));
            const float maxSpin = std::max(rb.maxAngularVelocity(), 0.0f);
            if (w.length2() > maxSpin * maxSpin) w *= maxSpin / w.length();
            body.setAngularVelocity(w);

            Transform& t = b.ref->transform();
            const btTransform& pose = body.getWorldTransform();
            t.SetPosition(ToVec(pose.getOrigin()));
            t.SetRotation(ToQuat(pose.getRotation()));
            b.syncedPosition = t.position();
            b.syncedRotation = t.rotation();
        }

        Report(begun);
    }

    void Collect(std::vector<Begun>& begun) {
        const int count = dispatcher->getNumManifolds();
        for (int i = 0; i < count; ++i) {
            btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
            auto* a =
                static_cast<Body*>(static_cast<const btCollisionObject*>(m->getBody0())->getUserPointer());
            auto* b =
                static_cast<Body*>(static_cast<const btCollisionObject*>(m->getBody1())->getUserPointer());
            if (!a || !b || a == b) continue;
            int touching = -1;
            for (int p = 0; p < m->getNumContacts() && touching < 0; ++p)
                if (m->getContactPoint(p).getDistance() <= kTouchDistance) touching = p;
            if (touching < 0) continue;
            const auto key = std::minmax(a->id, b->id);
            if (!pairs.insert(key).second) continue;
            const btManifoldPoint& cp = m->getContactPoint(touching);
            const btVector3 point = (cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f;
            const btVector3 relative =
                a->bt->getVelocityInLocalPoint(cp.getPositionWorldOnA() - a->bt->getCenterOfMassPosition()) -
                b->bt->getVelocityInLocalPoint(cp.getPositionWorldOnB() - b->bt->getCenterOfMassPosition());
            // Bullet's normal can come out reversed for a deep overlap; the moving body's centre lies on its
            // own side of the contact, which settles the direction.
            btVector3 normal = cp.m_normalWorldOnB;
            const float side = a->dynamic ? (a->bt->getCenterOfMassPosition() - point).dot(normal)
                                          : -(b->bt->getCenterOfMassPosition() - point).dot(normal);
            if (side < 0) normal = -normal;
            begun.push_back({a->id, b->id, ToVec(point), ToVec(normal), ToVec(relative)});
        }
    }

    Collision About(const Body& other, Vec3 point, Vec3 normal, Vec3 relative) {
        Collision c;
        c.gameObject = other.ref;
        c.tag = other.ref->tag();
        c.rigidbody = other.rigidbody;
        c.collider = other.firstCollider;
        c.point = point;
        c.normal = normal;
        c.relativeVelocity = relative;
        return c;
    }

    static bool Present(const Body* b) {
        return b && b->ref && !b->ref->IsDestroying() && b->ref->activeInHierarchy();
    }

    static void Deliver(const Ref<GameObject>& target, const Collision& collision) {
        GameObject* go = target.Get();
        if (!go || !go->activeInHierarchy()) return;
        std::vector<Ref<Component>> receivers;
        for (auto& c : go->components()) receivers.emplace_back(c.get());
        for (auto& ref : receivers) {
            Component* c = ref.Get();
            if (!Usable(c) || !target || !target->activeInHierarchy()) continue;
            World::Guard(*c, "OnCollisionEnter", [&] { c->OnCollisionEnter(collision); });
        }
    }

    void Report(const std::vector<Begun>& begun) {
        for (const Begun& e : begun) {
            // Earlier callbacks may have destroyed or switched off either side.
            Body* a = byId.count(e.a) ? byId[e.a] : nullptr;
            Body* b = byId.count(e.b) ? byId[e.b] : nullptr;
            if (!Present(a) || !Present(b)) continue;
            const Collision forA = About(*b, e.point, e.normal, e.relative);
            const Collision forB = About(*a, e.point, -e.normal, -e.relative);
            const Ref<GameObject> objectB = b->ref;
            Deliver(a->ref, forA);
            Deliver(objectB, forB);
        }
    }
};

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld world;
    return world;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::PhysicsStep(float stepSeconds) {
    impl_->Step(stepSeconds);
}

void PhysicsWorld::Reset() {
    impl_->Clear();
    impl_->MakeWorld();
    impl_->nextId = 1;
    Physics::gravity = Vec3(0.0f, -9.81f, 0.0f);
}

void PhysicsWorld::Changed(GameObject& object) {
    if (Impl::Body* b = impl_->Of(object)) b->dirty = true;
    impl_->pending.emplace_back(&object);
}

void PhysicsWorld::ColliderChanged(GameObject& object, bool now) {
    GameObject& owner = Impl::OwnerOf(object);
    for (GameObject* go : {&object, &owner}) {
        if (now)
            impl_->Rebuild(*go);
        else
            Changed(*go);
        if (go == &owner) break;
    }
}

void PhysicsWorld::RigidbodyChanged(GameObject& object, bool now) {
    if (now)
        impl_->Rebuild(object);
    else
        Changed(object);
    // Colliders below may move between this body, an outer one and bodies of their own.
    std::vector<Transform*> stack(object.transform().children().begin(), object.transform().children().end());
    while (!stack.empty()) {
        GameObject& go = stack.back()->gameObject();
        stack.pop_back();
        if (go.GetComponent<Collider>()) Changed(go);
        stack.insert(stack.end(), go.transform().children().begin(), go.transform().children().end());
    }
    Changed(Impl::OwnerOf(object));
}

btRigidBody* PhysicsWorld::Find(const Rigidbody& rigidbody) {
    if (!rigidbody.IsAlive() || rigidbody.IsDestroying() || !rigidbody.isActiveAndEnabled()) return nullptr;
    GameObject& go = rigidbody.gameObject();
    Impl::Body* b = impl_->Of(go);
    if (!b || b->dirty) {
        impl_->Rebuild(go);
        b = impl_->Of(go);
    }
    return b && b->dynamic && b->rigidbody == &rigidbody ? b->bt.get() : nullptr;
}

void PhysicsWorld::Sync() {
    impl_->Sync();
}

std::size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}

std::size_t PhysicsWorld::pairCount() const {
    return impl_->pairs.size();
}

}  // namespace engine
