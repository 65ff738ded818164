#pragma once
#include <string>
#include <vector>

#include "engine/object/GameObject.h"

namespace testing_support {

/// Records hook calls as "object:Hook" so tests can check their order.
struct Journal {
    static inline std::vector<std::string> lines;
    static void Clear() { lines.clear(); }
    static void Add(const engine::Component& c, const char* hook) {
        lines.push_back(c.gameObject().name() + ":" + hook);
    }
    /// The lines of one hook ("Update") or of one object's hook ("A:Update"), in order.
    static std::vector<std::string> Only(const std::string& hook) {
        std::vector<std::string> out;
        const std::string suffix = ":" + hook;
        for (auto& l : lines)
            if (l == hook || (l.size() > suffix.size() && l.ends_with(suffix))) out.push_back(l);
        return out;
    }
};

/// A component that writes every hook it gets into the Journal.
class Probe : public engine::Component {
  protected:
    void Awake() override { Journal::Add(*this, "Awake"); }
    void OnEnable() override { Journal::Add(*this, "OnEnable"); }
    void Start() override { Journal::Add(*this, "Start"); }
    void FixedUpdate() override { Journal::Add(*this, "FixedUpdate"); }
    void Update() override { Journal::Add(*this, "Update"); }
    void LateUpdate() override { Journal::Add(*this, "LateUpdate"); }
    void OnDisable() override { Journal::Add(*this, "OnDisable"); }
    void OnDestroy() override { Journal::Add(*this, "OnDestroy"); }
};

}  // namespace testing_support
