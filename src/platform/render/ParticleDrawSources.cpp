/*
 * Holds the registered billboard sources and runs them in order of registration into one list.
 */
#include "platform/render/ParticleDrawSources.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {
struct Entry {
    int id;
    ParticleDrawSources::Source source;
};
// Built on first use, because sources are also added from static initialisers in other files.
std::vector<Entry>& Sources() {
    static std::vector<Entry> sources;
    return sources;
}
int g_nextId = 1;
} // namespace

int ParticleDrawSources::Add(Source source) {
    // Ids start at 1, so the 0 returned for an empty function matches no entry in Remove.
    if (!source) return 0;
    Sources().push_back({g_nextId, std::move(source)});
    return g_nextId++;
}

void ParticleDrawSources::Remove(int id) {
    std::erase_if(Sources(), [&](const Entry& e) { return e.id == id; });
}

void ParticleDrawSources::CollectAll(std::vector<BillboardDraw>& out) {
    // A source may remove itself while collecting; walk a copy.
    auto copy = Sources();
    for (auto& e : copy) e.source(out);
}

} // namespace platform
