/*
 * Carries a component's requests to its GameObject and to the current Engine, whose scheduler runs
 * its routines and delayed calls. Without an engine no routine or delayed call is started, and
 * without a GameObject the lookups give null, false or empty text.
 */
#include "platform/core/Component.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace platform {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::GetTransform() const { return _gameObject ? _gameObject->GetTransform() : nullptr; }

const std::string& Component::TypeName() const {
    static const std::string empty;
    return _typeName ? *_typeName : empty;
}

const std::string& Component::Name() const {
    static const std::string empty;
    return _gameObject ? _gameObject->Name() : empty;
}

bool Component::CompareTag(std::string_view tag) const { return _gameObject && _gameObject->CompareTag(tag); }

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->ActiveInHierarchy() && !IsDestroyMarked();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    Engine* e = Engine::Current();
    // Until _awoken is set only the flag is stored. Past that, enabling under an inactive object
    // tells the engine nothing, while disabling is passed on in either case.
    if (!e || !_gameObject || !_awoken) return;
    if (enabled && _gameObject->ActiveInHierarchy()) e->OnComponentEnabled(this);
    else if (!enabled) e->OnComponentDisabled(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Engine* e = Engine::Current();
    if (!e) return {};
    if (!_gameObject || !_gameObject->ActiveInHierarchy() || IsDestroyMarked()) {
        // It would die before its first wait anyway.
        Debug::LogWarning("Routine not started: '" + Name() + "' is inactive");
        return {};
    }
    // The Ref to this component is the link by which StopAllRoutines finds its routines.
    return e->GetScheduler().Start(std::move(routine), Ref<Object>(this));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (Engine* e = Engine::Current()) e->GetScheduler().Stop(handle);
}

void Component::StopAllRoutines() {
    if (Engine* e = Engine::Current()) e->GetScheduler().StopAllLinkedTo(this);
}

int Component::Invoke(std::function<void()> fn, float seconds, bool realTime) {
    Engine* e = Engine::Current();
    // With no engine the call is dropped: fn never runs and the id is 0.
    if (!e) return 0;
    return e->GetScheduler().Delay(Ref<Object>(this), seconds, realTime, std::move(fn));
}

void Component::CancelInvoke(int id) {
    if (Engine* e = Engine::Current()) e->GetScheduler().CancelDelay(id);
}

} // namespace platform
