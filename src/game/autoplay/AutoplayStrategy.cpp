#include "game/autoplay/AutoplayStrategy.h"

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

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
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
