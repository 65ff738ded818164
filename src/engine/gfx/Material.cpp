/*
 * Keeps colours and numbers in short lists of name and value pairs, searched from the front.
 * Setting a known name overwrites its pair and a new name is appended, so each name occurs once.
 */
#include "engine/gfx/Material.h"

#include <algorithm>

#include "engine/gfx/Shader.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// A template, so const getters and changing setters share one search over both lists; it returns
// end() when the name is absent.
template <class List>
auto FindEntry(List& list, std::string_view key) {
    return std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == key; });
}
}  // namespace

Material::Material(std::shared_ptr<Shader> s) : shader(s ? std::move(s) : Shader::Find("Toon/Lit")) {}

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
    auto s = Shader::Find(shaderName);
    if (!s) Log::Error("Unknown shader '{}': the material uses Toon/Lit", shaderName);
    // A null shader passes through here on purpose: the constructor puts Toon/Lit in its place.
    return std::make_shared<Material>(std::move(s));
}

void Material::SetColor(std::string_view property, Color value) {
    if (auto it = FindEntry(colors_, property); it != colors_.end())
        it->second = value;
    else
        colors_.emplace_back(std::string(property), value);
}

Color Material::GetColor(std::string_view property) const {
    auto it = FindEntry(colors_, property);
    // An unset name reads 0 in alpha too; HasColor tells it from a stored clear colour.
    return it != colors_.end() ? it->second : Color{0, 0, 0, 0};
}

bool Material::HasColor(std::string_view property) const {
    return FindEntry(colors_, property) != colors_.end();
}

void Material::SetFloat(std::string_view property, float value) {
    if (auto it = FindEntry(floats_, property); it != floats_.end())
        it->second = value;
    else
        floats_.emplace_back(std::string(property), value);
}

float Material::GetFloat(std::string_view property) const {
    auto it = FindEntry(floats_, property);
    return it != floats_.end() ? it->second : 0.0f;
}

}  // namespace engine
