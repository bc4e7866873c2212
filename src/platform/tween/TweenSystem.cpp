#include "platform/tween/TweenSystem.h"

#include "platform/tween/TweenCore.h"

#include <algorithm>

namespace platform {

// Before the rendering modules, so a frame's tweened values are drawn.
const bool TWEEN_MODULE = EngineModule::Register("tween", EnginePhase::Simulation, 0,
                                                 [](Engine& e) { return std::make_unique<TweenSystem>(e); });

TweenSystem::TweenSystem(Engine& engine) : _engine(engine) {}

TweenSystem::~TweenSystem() {
    // Callbacks may capture objects that are gone by now: drop them without running them.
    for (auto& t : _tweens) t->onKill = nullptr;
    for (auto& t : _added) t->onKill = nullptr;
    for (auto& t : _tweens) t->Kill(false);
    for (auto& t : _added) t->Kill(false);
}

TweenSystem* TweenSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<TweenSystem>() : nullptr;
}

void TweenSystem::Add(std::shared_ptr<detail::TweenCore> tween) {
    if (_inPass) _added.push_back(std::move(tween));
    else _tweens.push_back(std::move(tween));
}

int TweenSystem::KillWhere(const std::function<bool(const detail::TweenCore&)>& pred, bool complete) {
    // Snapshot: completion callbacks may start or kill tweens.
    std::vector<std::shared_ptr<detail::TweenCore>> hits;
    for (auto* list : {&_tweens, &_added})
        for (auto& t : *list)
            if (!t->Finished() && pred(*t)) hits.push_back(t);
    for (auto& t : hits) t->Kill(complete);
    if (!_inPass) Reap();
    return static_cast<int>(hits.size());
}

int TweenSystem::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    return KillWhere([target](const detail::TweenCore& t) { return t.targetKey == target; }, complete);
}

int TweenSystem::KillAll(bool complete) {
    return KillWhere([](const detail::TweenCore&) { return true; }, complete);
}

bool TweenSystem::IsTweening(const Object* target) const {
    for (auto* list : {&_tweens, &_added})
        for (auto& t : *list)
            if (!t->Finished() && t->targetKey == target && !t->Orphaned()) return true;
    return false;
}

int TweenSystem::ActiveCount() const {
    int n = 0;
    for (auto* list : {&_tweens, &_added})
        for (auto& t : *list)
            if (!t->Finished()) ++n;
    return n;
}

void TweenSystem::Update() {
    auto& time = _engine.GetTime();
    _inPass = true;
    // Indexing, not iterators: nothing is added to _tweens during the pass, but a callback
    // may kill any tween, which only marks it.
    for (size_t i = 0; i < _tweens.size(); ++i) {
        auto& t = _tweens[i];
        if (t->Finished()) continue;
        t->Advance(t->realTime ? time.unscaledDeltaTime : time.deltaTime);
    }
    _inPass = false;
    Reap();
    for (auto& t : _added) _tweens.push_back(std::move(t));
    _added.clear();
}

void TweenSystem::OnSceneObjectsDestroyed() {
    // Tweens whose target or link just went cannot run again; free their closures now.
    for (auto& t : _tweens)
        if (!t->Finished() && t->Orphaned()) t->Kill(false);
    if (!_inPass) Reap();
}

void TweenSystem::Reap() {
    std::erase_if(_tweens, [](const auto& t) { return t->Finished(); });
    std::erase_if(_added, [](const auto& t) { return t->Finished(); });
}

} // namespace platform
