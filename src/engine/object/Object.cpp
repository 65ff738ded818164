/*
 * Gives each object its id and life token, routes destruction to World, and turns compiler type
 * names into readable ones for errors and logs. The token is a shared pointer whose value is
 * unimportant: handles hold it weakly and see it expire once it is reset.
 */
#include "engine/object/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/object/GameObject.h"
#include "engine/object/TypeName.h"

namespace engine {

namespace {
std::uint64_t NextId() {
    // Incremented before use, so the first id is 1.
    static std::uint64_t next = 0;
    return ++next;
}
}  // namespace

Object::Object(std::string name) : name_(std::move(name)), id_(NextId()), token_(std::make_shared<char>(0)) {}

Object::~Object() = default;

void Object::Destroy(Object* target, float delay) {
    World::Get().RequestDestroy(target, delay);
}

void Object::DestroyImmediate(Object* target) {
    World::Get().DestroyNow(target);
}

void Object::DontDestroyOnLoad(Object* target) {
    GameObject* go = dynamic_cast<GameObject*>(target);
    // A component stands for its object; any other kind of target, or null, leaves go null and is
    // ignored below.
    if (auto* c = dynamic_cast<Component*>(target)) go = &c->gameObject();
    if (!go || !go->IsAlive()) return;
    World::Get().MoveToScene(go->transform().root().gameObject(), World::Get().survivors());
}

namespace {
std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    // If demangling fails, the mangled name is used instead.
    return status == 0 && name ? name.get() : mangled;
}
}  // namespace

void ThrowMissingReference(const char* mangledTypeName) {
    throw MissingReference("a " + Demangle(mangledTypeName) + " that was destroyed is still used");
}

const std::string& TypeName(const std::type_info& type) {
    // Kept for the whole process: objects may still be named while statics are torn down.
    struct Names {
        std::mutex mutex;
        std::unordered_map<std::type_index, std::string> byType;
    };
    static Names* names = new Names;
    std::lock_guard lock(names->mutex);
    // Only the first request for a type demangles it. The returned reference outlives the lock
    // because map nodes stay put when others are added and no entry is erased.
    auto [it, added] = names->byType.try_emplace(type);
    if (added) it->second = Demangle(type.name());
    return it->second;
}

}  // namespace engine
