#pragma once
#include <cstdint>

namespace engine {

/// The per-frame hooks of a component, as bits: each frame phase walks only the components that have its
/// hook.
enum class Hook : std::uint8_t { FixedUpdate = 1, Update = 2, LateUpdate = 4 };
using HookMask = std::uint8_t;
inline constexpr HookMask kEveryHook = 7;
constexpr HookMask operator|(HookMask mask, Hook hook) {
    return static_cast<HookMask>(mask | static_cast<HookMask>(hook));
}
constexpr bool Has(HookMask mask, Hook hook) {
    return (mask & static_cast<HookMask>(hook)) != 0;
}

}  // namespace engine
