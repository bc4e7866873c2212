#include "game/autoplay/AutoplayStrategy.h"

#include "game/doll/RagdollController.h"
#include "game/props/HangContainer.h"
#include "game/props/LadderAction.h"
#include "game/props/RopeController.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"

#include <cmath>

using namespace platform;

namespace {

struct Entry {
    std::string name;
    AutoplayStrategy::Claims claims;
    AutoplayStrategy::Moves moves;
};

// Any prop: into the doll.
const Entry& Default() {
    static const Entry entry{"into the doll", {}, [](GameObject* prop, GameObject* doll, std::vector<AutoplayMove>& out) {
                                 if (doll) out.push_back({prop, doll, {}});
                             }};
    return entry;
}

Vector3 At(GameObject* object) { return object->GetTransform()->Position(); }

// The props this game has that are not simply pulled into the doll. Each still ends with the
// plain pull, for when its own trick does not finish the doll.
std::vector<Entry> BuiltIn() {
    std::vector<Entry> entries;
    // A ladder the doll stands on drops it once pulled away: pull it out sideways.
    entries.push_back({"ladder: pull it out from under the doll",
                       [](GameObject* p) { return p->GetComponentInParent<LadderAction>() || p->GetComponentInChildren<LadderAction>(); },
                       [](GameObject* p, GameObject* doll, std::vector<AutoplayMove>& out) {
                           const float away = doll && At(doll).x > At(p).x ? -1.0f : 1.0f;
                           out.push_back({p, nullptr, At(p) + Vector3{2.5f * away, 0, 0}});
                           if (doll) out.push_back({p, doll, {}});
                       }});
    // A hanging container breaks loose when pulled far: fling it past the doll, well beyond.
    entries.push_back({"hanging container: pull it loose past the doll",
                       [](GameObject* p) { return p->GetComponentInParent<HangContainer>() || p->GetComponentInChildren<HangContainer>(); },
                       [](GameObject* p, GameObject* doll, std::vector<AutoplayMove>& out) {
                           if (!doll) return;
                           Vector3 toward = At(doll) - At(p);
                           toward.z = 0;
                           const float length = std::sqrt(toward.x * toward.x + toward.y * toward.y);
                           if (length > 1e-3f) out.push_back({p, nullptr, At(p) + toward * (5.0f / length)});
                           out.push_back({p, doll, {}});
                       }});
    // A doll hanging from a rope that has not snapped: pull the doll down to stretch it.
    entries.push_back({"roped doll: pull it down",
                       [](GameObject* p) {
                           if (!p->GetComponent<RagdollController>()) return false;
                           for (RopeController* rope : FindObjectsOfType<RopeController>())
                               if (!rope->IsSplited()) return true;
                           return false;
                       },
                       [](GameObject* doll, GameObject*, std::vector<AutoplayMove>& out) {
                           out.push_back({doll, nullptr, At(doll) + Vector3{0, -4, 0}});
                       }});
    return entries;
}

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries = BuiltIn();
    return entries;
}

const Entry& Claiming(GameObject* prop) {
    auto& entries = Entries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->claims && it->claims(prop)) return *it;
    return Default();
}

} // namespace

void AutoplayStrategy::Register(std::string name, Claims claims, Moves moves) {
    Entries().push_back({std::move(name), std::move(claims), std::move(moves)});
}

void AutoplayStrategy::MovesFor(GameObject* prop, GameObject* doll, std::vector<AutoplayMove>& out) {
    Claiming(prop).moves(prop, doll, out);
}

const std::string& AutoplayStrategy::NameFor(GameObject* prop) { return Claiming(prop).name; }

bool AutoplayStrategy::Claimed(GameObject* object) { return &Claiming(object) != &Default(); }
