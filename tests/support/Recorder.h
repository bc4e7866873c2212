// Test components that write every hook they receive into one shared journal.
#pragma once

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

#include <string>
#include <vector>

namespace testsupport {

// The static inside an inline function is one vector for the whole program, so entries from
// different recorders keep their call order. Nothing here empties it; a test that needs a fresh
// journal must clear it.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// The label is read when a hook runs, so changing it affects later entries only: with "a", Update
// appends "a.Update".
class Recorder : public platform::Component {
public:
    std::string label = "r";
    int counter = 0;
    void Awake() override { Journal().push_back(label + ".Awake"); }
    void OnEnable() override { Journal().push_back(label + ".OnEnable"); }
    void Start() override { Journal().push_back(label + ".Start"); }
    void FixedUpdate() override { Journal().push_back(label + ".FixedUpdate"); }
    void Update() override { Journal().push_back(label + ".Update"); }
    void LateUpdate() override { Journal().push_back(label + ".LateUpdate"); }
    void OnDisable() override { Journal().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Journal().push_back(label + ".OnDestroy"); }
    void OnApplicationFocus(bool f) override { Journal().push_back(label + (f ? ".Focus" : ".Unfocus")); }
    void OnApplicationQuit() override { Journal().push_back(label + ".Quit"); }
    // Exposes both fields by name to whatever visitor is passed in.
    void VisitFields(platform::FieldVisitor& v) override {
        v("label", label);
        v("counter", counter);
    }
};

} // namespace testsupport
