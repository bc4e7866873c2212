// Template text: parsed, built into a staging scene (every field kind through a probe component),
// and, when it builds, written back and built again.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateLoader.h"
#include "platform/physics/PhysicsTypes.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace platform;

enum class ProbeMode : std::int32_t { Off = 0, On = 1, Auto = 4 };

// One field of each kind the codecs read.
class FuzzProbe : public Component {
public:
    void VisitFields(FieldVisitor& v) override {
        Component::VisitFields(v);
        v("_count", _count);
        v("_small", _small);
        v("_wide", _wide);
        v("_ratio", _ratio);
        v("_on", _on);
        v("_label", _label);
        v("_mode", _mode);
        v("_freeze", _freeze);
        v("_offset", _offset);
        v("_turn", _turn);
        v("_tint", _tint);
        v("_list", _list);
        v("_target", _target);
        v("_probe", _probe);
    }

private:
    int _count = 0;
    std::uint8_t _small = 0;
    std::int64_t _wide = 0;
    float _ratio = 0;
    bool _on = false;
    std::string _label;
    ProbeMode _mode = ProbeMode::Off;
    RigidbodyConstraints _freeze = RigidbodyConstraints::None;
    Vector3 _offset;
    Quaternion _turn;
    Color _tint;
    std::vector<int> _list;
    Ref<GameObject> _target;
    Ref<FuzzProbe> _probe;
};
REGISTER_COMPONENT(FuzzProbe);

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Debug::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Json doc;
    std::string error;
    if (!ParseJson(text, doc, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    Scene holder("fuzz", "fuzz.json", false);
    std::vector<GameObject*> roots;
    if (!TemplateLoader::Build(doc, "fuzz.json", holder, roots, error)) {
        // A refusal always says why and builds nothing.
        if (error.empty() || !roots.empty()) std::abort();
        return 0;
    }
    // What was built writes back as a template that builds again.
    for (GameObject* root : roots) {
        Json saved = TemplateLoader::Save(root);
        Scene again("fuzz-again", "again.json", false);
        std::vector<GameObject*> rebuilt;
        std::string why;
        if (!TemplateLoader::Build(saved, "again.json", again, rebuilt, why)) {
            // Refs to objects outside the saved tree are written as null; anything else must build.
            std::fprintf(stderr, "saved template does not build: %s\n", why.c_str());
            std::abort();
        }
    }
    return 0;
}
