#include "engine/tween/Tween.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"

namespace engine {

namespace {

enum class Kind : std::uint8_t { Move, MoveLocal, Scale, Rotate, RotateLocal };

// Frame times are floats that rarely sum to a round duration (60 steps of 1/60 s fall just short of 1 s);
// without slack a one-second tween would end a frame late.
constexpr double kSlack = 1e-4;

bool IsRotation(Kind kind) {
    return kind == Kind::Rotate || kind == Kind::RotateLocal;
}

}  // namespace

// Tweens live in reused slots so that a steady stream of tweens allocates nothing; a handle names a slot and
// the slot's generation, which changes whenever the slot is freed.
struct Tween::Pool {
    struct Entry {
        Ref<Transform> target;
        std::function<void()> onComplete;
        Vec3 from{0.0f};
        Vec3 to{0.0f};
        Quat fromRotation{1, 0, 0, 0};
        Quat toRotation{1, 0, 0, 0};
        double elapsed = 0.0;  // game seconds ticked so far, delay included
        float delay = 0.0f;
        float seconds = 0.0f;
        std::uint32_t generation = 1;
        Ease ease = Ease::Linear;
        Kind kind = Kind::Move;
        bool started = false;
        bool live = false;  // waiting or running; false once ended, until its slot is freed
    };

    static Pool& Get() {
        static Pool pool;
        return pool;
    }

    Entry* Find(const TweenHandle& handle) {
        if (handle.generation_ == 0 || handle.slot_ >= entries.size()) return nullptr;
        Entry& e = entries[handle.slot_];
        return e.live && e.generation == handle.generation_ ? &e : nullptr;
    }

    TweenHandle Add(Kind kind, Transform& target, Vec3 to, float seconds) {
        std::uint32_t slot;
        if (freeSlots.empty()) {
            slot = static_cast<std::uint32_t>(entries.size());
            entries.emplace_back();
        } else {
            slot = freeSlots.back();
            freeSlots.pop_back();
        }
        Entry& e = entries[slot];
        e.target = Ref<Transform>(&target);
        e.kind = kind;
        e.to = to;
        e.toRotation = IsRotation(kind) ? EulerToQuat(to) : Quat{1, 0, 0, 0};
        e.seconds = seconds;
        e.delay = 0.0f;
        e.elapsed = 0.0;
        e.ease = Ease::Linear;
        e.started = false;
        e.live = true;
        order.push_back(slot);
        return TweenHandle(slot, e.generation);
    }

    // Ends without the callback; the slot is freed by the next Compact.
    static void End(Entry& e) {
        e.live = false;
        e.onComplete = nullptr;
        e.target.Reset();
    }

    // Called outside a walk only.
    void Compact() {
        std::size_t kept = 0;
        for (std::uint32_t slot : order) {
            Entry& e = entries[slot];
            if (e.live) {
                order[kept++] = slot;
            } else {
                e.generation = e.generation == UINT32_MAX ? 1 : e.generation + 1;
                freeSlots.push_back(slot);
            }
        }
        order.resize(kept);
    }

    void CompactUnlessTicking() {
        if (!ticking) Compact();
    }

    static void ReadStart(Entry& e, const Transform& t) {
        switch (e.kind) {
            case Kind::Move:
                e.from = t.position();
                break;
            case Kind::MoveLocal:
                e.from = t.localPosition();
                break;
            case Kind::Scale:
                e.from = t.localScale();
                break;
            case Kind::Rotate:
                e.fromRotation = t.rotation();
                break;
            case Kind::RotateLocal:
                e.fromRotation = t.localRotation();
                break;
        }
    }

    static void Apply(const Entry& e, Transform& t, float progress) {
        const Vec3 v = e.from + (e.to - e.from) * progress;
        switch (e.kind) {
            case Kind::Move:
                t.SetPosition(v);
                break;
            case Kind::MoveLocal:
                t.SetLocalPosition(v);
                break;
            case Kind::Scale:
                t.SetLocalScale(v);
                break;
            case Kind::Rotate:
                t.SetRotation(Slerp(e, progress));
                break;
            case Kind::RotateLocal:
                t.SetLocalRotation(Slerp(e, progress));
                break;
        }
    }

    static void ApplyEnd(const Entry& e, Transform& t) {
        switch (e.kind) {
            case Kind::Move:
                t.SetPosition(e.to);
                break;
            case Kind::MoveLocal:
                t.SetLocalPosition(e.to);
                break;
            case Kind::Scale:
                t.SetLocalScale(e.to);
                break;
            case Kind::Rotate:
                t.SetRotation(e.toRotation);
                break;
            case Kind::RotateLocal:
                t.SetLocalRotation(e.toRotation);
                break;
        }
    }

    // Back and elastic curves extrapolate past the ends, where glm's near-parallel fallback is a plain lerp.
    static Quat Slerp(const Entry& e, float progress) {
        return glm::normalize(glm::slerp(e.fromRotation, e.toRotation, progress));
    }

    static void Invoke(const std::function<void()>& callback) {
        try {
            callback();
        } catch (const std::exception& ex) {
            Log::Error("Tween OnComplete callback threw: {}", ex.what());
        } catch (...) {
            Log::Error("Tween OnComplete callback threw a non-standard exception");
        }
    }

    std::vector<Entry> entries;  // by slot
    std::vector<std::uint32_t> freeSlots;
    std::vector<std::uint32_t> order;  // slots of made tweens, oldest first: the order they are applied in
    bool ticking = false;
};

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* e = Tween::Pool::Get().Find(*this)) e->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    auto* e = Tween::Pool::Get().Find(*this);
    if (e && !e->started) e->delay = std::max(seconds, 0.0f);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto* e = Tween::Pool::Get().Find(*this)) e->onComplete = std::move(callback);
    return *this;
}

void TweenHandle::Cancel() {
    auto& pool = Tween::Pool::Get();
    if (auto* e = pool.Find(*this)) {
        Tween::Pool::End(*e);
        pool.CompactUnlessTicking();
    }
}

bool TweenHandle::IsActive() const {
    const auto* e = Tween::Pool::Get().Find(*this);
    return e && e->target;
}

TweenHandle Tween::Move(Transform& target, Vec3 worldTo, float seconds) {
    return Pool::Get().Add(Kind::Move, target, worldTo, seconds);
}

TweenHandle Tween::MoveLocal(Transform& target, Vec3 localTo, float seconds) {
    return Pool::Get().Add(Kind::MoveLocal, target, localTo, seconds);
}

TweenHandle Tween::Scale(Transform& target, Vec3 localScaleTo, float seconds) {
    return Pool::Get().Add(Kind::Scale, target, localScaleTo, seconds);
}

TweenHandle Tween::Rotate(Transform& target, Vec3 worldEulerTo, float seconds) {
    return Pool::Get().Add(Kind::Rotate, target, worldEulerTo, seconds);
}

TweenHandle Tween::RotateLocal(Transform& target, Vec3 localEulerTo, float seconds) {
    return Pool::Get().Add(Kind::RotateLocal, target, localEulerTo, seconds);
}

void Tween::Cancel(Transform& target) {
    auto& pool = Pool::Get();
    for (std::uint32_t slot : pool.order) {
        auto& e = pool.entries[slot];
        if (e.live && e.target == &target) Pool::End(e);
    }
    pool.CompactUnlessTicking();
}

void Tween::CancelAll() {
    auto& pool = Pool::Get();
    for (std::uint32_t slot : pool.order) Pool::End(pool.entries[slot]);
    pool.CompactUnlessTicking();
}

int Tween::activeCount() {
    const auto& pool = Pool::Get();
    int count = 0;
    for (std::uint32_t slot : pool.order) {
        const auto& e = pool.entries[slot];
        if (e.live && e.target) ++count;
    }
    return count;
}

void Tween::Tick(float dt) {
    auto& pool = Pool::Get();
    if (pool.ticking) {
        // A nested walk would compact the list the outer walk is reading.
        Log::Error("Tween::Tick called from a tween callback; ignored");
        return;
    }
    pool.ticking = true;
    // Callbacks may add tweens (growing both lists) or end any tween: walk by index over the tweens that
    // existed when the tick began, touching an entry only through a fresh index.
    const std::size_t count = pool.order.size();
    for (std::size_t i = 0; i < count; ++i) {
        Pool::Entry& e = pool.entries[pool.order[i]];
        if (!e.live) continue;
        Transform* t = e.target.Get();
        if (!t) {
            Pool::End(e);
            continue;
        }
        e.elapsed += dt;
        if (!e.started) {
            if (e.elapsed + kSlack < e.delay) continue;
            e.started = true;
            Pool::ReadStart(e, *t);
        }
        const double running = e.elapsed - e.delay;
        if (running + kSlack < e.seconds) {
            Pool::Apply(e, *t, Evaluate(e.ease, static_cast<float>(running / e.seconds)));
            continue;
        }
        Pool::ApplyEnd(e, *t);
        const std::function<void()> callback = std::move(e.onComplete);
        Pool::End(e);
        if (callback) Pool::Invoke(callback);
    }
    pool.ticking = false;
    pool.Compact();
}

}  // namespace engine
