#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// The built-in looks a material can have.
enum class ShaderKind {
    ToonLit,           // banded diffuse from the directional light, ambient and a soft rim
    Unlit,             // texture times colour, opaque
    UnlitTransparent,  // texture times colour, alpha-blended
    Ui,                // the UI's look: texture times vertex colour, alpha-blended
};

/// A shader program, found by name: "Toon/Lit" (the default; "Legacy Shaders/Diffuse" and "Standard" are
/// the same), "Unlit/Texture", "Unlit/Transparent", "UI/Default". GLSL is compiled on first use with a GL
/// context and kept to what OpenGL ES 3.0 accepts.
class Shader {
  public:
    /// The shared shader of that name, or null for an unknown one.
    static std::shared_ptr<Shader> Find(std::string_view name);

    const std::string& name() const { return name_; }
    ShaderKind kind() const { return kind_; }
    bool transparent() const { return kind_ == ShaderKind::UnlitTransparent || kind_ == ShaderKind::Ui; }
    /// Every built-in shader runs on every device the engine opens a context on.
    bool isSupported() const { return true; }

    Shader(std::string name, ShaderKind kind) : name_(std::move(name)), kind_(kind) {}

  private:
    std::string name_;
    ShaderKind kind_;
};

}  // namespace engine
