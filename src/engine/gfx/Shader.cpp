/*
 * Looks shaders up in a fixed table of four shared objects, so callers asking for the same name
 * get the same instance.
 */
#include "engine/gfx/Shader.h"

#include <array>

namespace engine {

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    static const std::array<std::shared_ptr<Shader>, 4> builtIn{
        std::make_shared<Shader>("Toon/Lit", ShaderKind::ToonLit),
        std::make_shared<Shader>("Unlit/Texture", ShaderKind::Unlit),
        std::make_shared<Shader>("Unlit/Transparent", ShaderKind::UnlitTransparent),
        std::make_shared<Shader>("UI/Default", ShaderKind::Ui),
    };
    // Both aliases return the first entry, so "Toon/Lit" must stay at index 0.
    if (name == "Legacy Shaders/Diffuse" || name == "Standard") return builtIn[0];
    for (const auto& s : builtIn)
        if (s->name() == name) return s;
    return nullptr;
}

}  // namespace engine
