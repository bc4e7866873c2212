// Owner of the running tweens of one Engine: advances them in phase 5 of the frame, after
// routines and delayed calls, each by the frame's game or real time. A tween started earlier
// in a frame (in Update, say) first moves in that frame's pass; one started during the pass
// (from a completion callback) first moves in the next frame. Main thread only.
#pragma once

#include "platform/core/Engine.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Object;

namespace detail {
class TweenCore;
}

class TweenSystem : public EngineSystem {
public:
    explicit TweenSystem(Engine& engine);
    ~TweenSystem() override;

    // The running engine's system, or null when no engine runs.
    static TweenSystem* Current();

    void Add(std::shared_ptr<detail::TweenCore> tween);
    // Kills every live tween with this target (complete: at its end value, OnComplete run).
    int KillTarget(const Object* target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const Object* target) const;
    int ActiveCount() const;

    void Update() override;
    void OnSceneObjectsDestroyed() override;

private:
    int KillWhere(const std::function<bool(const detail::TweenCore&)>& pred, bool complete);
    void Reap();
    Engine& _engine;
    std::vector<std::shared_ptr<detail::TweenCore>> _tweens;
    std::vector<std::shared_ptr<detail::TweenCore>> _added; // during a pass
    bool _inPass = false;
};

// True once the module is registered; the program's module list names it so every link keeps it.
extern const bool TWEEN_MODULE;

} // namespace platform
