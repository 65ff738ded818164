#include "engine/object/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/object/GameObject.h"
#include "engine/object/TypeName.h"

namespace engine {

namespace {
std::uint64_t NextId() {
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
    if (auto* c = dynamic_cast<Component*>(target)) go = &c->gameObject();
    if (!go || !go->IsAlive()) return;
    World::Get().MoveToScene(go->transform().root().gameObject(), World::Get().survivors());
}

namespace {
std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : mangled;
}
}  // namespace

void ThrowMissingReference(const char* mangledTypeName) {
    throw MissingReference("a " + Demangle(mangledTypeName) + " that was destroyed is still used");
}

std::string TypeName(const std::type_info& type) {
    return Demangle(type.name());
}

}  // namespace engine
