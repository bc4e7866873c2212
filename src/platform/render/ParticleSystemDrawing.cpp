// Feeds the live particles of every playing ParticleSystem to the renderer as billboards.
// Built only when the physics module (which simulates the particles) is part of the tree.
#if __has_include("platform/physics/ParticleSystem.h")

#include "platform/core/World.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/render/ParticleDrawSources.h"

namespace platform {

namespace {
void CollectParticles(std::vector<BillboardDraw>& out) {
    for (ParticleSystem* ps : FindObjectsOfType<ParticleSystem>()) {
        if (!ps->IsActiveAndEnabled() || ps->Particles().empty()) continue;
        const auto& settings = ps->GetRenderSettings();
        bool additive = settings.blendMode == ParticleSystem::BlendMode::Additive;
        int layer = ps->GetGameObject()->Layer();
        for (const Particle& p : ps->Particles()) {
            BillboardDraw d;
            d.position = p.position;
            d.size = p.size;
            d.color = p.color;
            d.softness = 0.6f;
            d.additive = additive;
            d.layer = layer;
            out.push_back(d);
        }
    }
}

[[maybe_unused]] const int g_source = ParticleDrawSources::Add(CollectParticles);
} // namespace

} // namespace platform

#endif
