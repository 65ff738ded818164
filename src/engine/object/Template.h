#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/object/Math.h"

namespace engine {

class GameObject;
class Transform;

/// Fills a fresh root object (named after the template) with components and children.
using TemplateBuilder = std::function<void(GameObject& root)>;
/// Makes the root's transform for templates whose root needs a derived one (UI elements); empty: a Transform.
using TransformFactory = std::function<std::unique_ptr<Transform>()>;

/// A named builder of an object tree, registered by path ("Animals/Cat"). Copies share the builder.
class Template {
  public:
    Template() = default;
    /// Registers a builder under `path`, replacing an earlier one of that path.
    static Template Register(std::string path, TemplateBuilder builder, TransformFactory rootTransform = {});
    /// The template registered under `path`, or an empty one.
    static Template Find(std::string_view path);

    const std::string& path() const;
    explicit operator bool() const { return def_ != nullptr; }

  private:
    friend GameObject* Instantiate(const Template&, Transform*, bool);
    friend GameObject* Instantiate(const Template&, Vec3, Quat, Transform*);
    struct Def {
        std::string path;
        TemplateBuilder builder;
        TransformFactory rootTransform;
    };
    explicit Template(std::shared_ptr<const Def> def) : def_(std::move(def)) {}
    static std::map<std::string, std::shared_ptr<const Def>, std::less<>>& Registry();
    std::shared_ptr<const Def> def_;
};

/// Builds the template's tree out of sight, places it, then wakes it as one batch (Awake of all, then
/// OnEnable). Without a parent the tree becomes a root of the scene being built, else of the active scene.
/// Returns null (and logs) for an empty template or a builder that throws.
GameObject* Instantiate(const Template& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
/// The same, placed at a world position and rotation.
GameObject* Instantiate(const Template& original, Vec3 position, Quat rotation, Transform* parent = nullptr);

}  // namespace engine
