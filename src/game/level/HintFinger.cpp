#include "game/level/HintFinger.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/input/Finger.h"
#include "platform/input/Fingers.h"
#include "platform/math/Bounds.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace platform;

REGISTER_COMPONENT(HintFinger);

namespace {

// Phase boundaries of one loop, seconds (see the table in the header).
constexpr float PRESSED = 0.25f;
constexpr float ARRIVED = 1.25f;
constexpr float LIFTING = 1.55f;
constexpr float GONE = 1.8f;
// Share of the screen width kept clear at the edges when a drag's end is cut to the screen.
constexpr float EDGE_MARGIN = 0.06f;

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

} // namespace

// The rubber band and finger marker sprites are not the object.
Vector3 HintFinger::Middle(GameObject* object) {
    std::vector<Renderer*> renderers;
    object->GetComponentsInChildren<Renderer>(renderers);
    Bounds all;
    bool any = false;
    for (Renderer* r : renderers) {
        if (!r->IsVisible() || (!dynamic_cast<MeshRenderer*>(r) && !dynamic_cast<SkinnedMeshRenderer*>(r)))
            continue;
        Bounds b = r->WorldBounds();
        if (!any)
            all = b;
        else
            all.Encapsulate(b);
        any = true;
    }
    return any ? all.center : object->GetTransform()->Position();
}

void HintFinger::OnEnable() {
    Fingers::OnFingerDown().Add(this, [this](const Finger& f) { OnFingerDown(f); });
}

void HintFinger::OnDisable() {
    Fingers::OnFingerDown().Remove(this);
}

void HintFinger::OnFingerDown(const Finger& finger) {
    // The HUD is not the world: a tap on a button leaves the hint showing.
    if (!finger.StartedOverGui) Stop();
}

void HintFinger::Play(Camera* camera, GameObject* object, Press press, GameObject* target, Vector3 point) {
    _camera = camera;
    _object = object;
    _press = std::move(press);
    _target = target;
    _point = point;
    _playing = object != nullptr;
    _time = 0;
    if (RectTransform* hand = _hand.Get()) hand->GetGameObject()->SetActive(_playing);
    if (_playing) Place(0);
}

void HintFinger::Stop() {
    _playing = false;
    if (RectTransform* hand = _hand.Get()) hand->GetGameObject()->SetActive(false);
}

bool HintFinger::ScreenEnds(Vector2& from, Vector2& to) const {
    Camera* camera = _camera.Get();
    GameObject* object = _object.Get();
    if (!camera || !object || !object->ActiveInHierarchy()) return false;
    GameObject* target = _target.Get();
    // A target that was authored but is gone (broken, burnt) leaves nowhere to point.
    if (!target && _target.Slot()) return false;
    Transform* part = _press.on.Get();
    if (!part && _press.on.Slot()) return false;
    const Vector3 a =
        camera->WorldToScreenPoint(part ? part->TransformPoint(_press.local) : Middle(object) + _press.local);
    const Vector3 b = camera->WorldToScreenPoint(target ? Middle(target) : _point);
    from = {a.x, a.y};
    to = {b.x, b.y};
    if (a.z <= 0 || b.z <= 0) return false;
    // A pull out past the edge of the screen (a ladder drawn out sideways) is shown as far as
    // the screen goes, in the same direction.
    const float margin = EDGE_MARGIN * static_cast<float>(Screen::Width());
    const Vector2 lo{margin, margin};
    const Vector2 hi{static_cast<float>(Screen::Width()) - margin,
                     static_cast<float>(Screen::Height()) - margin};
    auto inside = [&](Vector2 p) { return p.x >= lo.x && p.y >= lo.y && p.x <= hi.x && p.y <= hi.y; };
    if (inside(from) && !inside(to)) {
        const Vector2 way = to - from;
        float t = 1;
        if (way.x > 0) t = std::min(t, (hi.x - from.x) / way.x);
        if (way.x < 0) t = std::min(t, (lo.x - from.x) / way.x);
        if (way.y > 0) t = std::min(t, (hi.y - from.y) / way.y);
        if (way.y < 0) t = std::min(t, (lo.y - from.y) / way.y);
        to = from + way * t;
    }
    return true;
}

void HintFinger::Update() {
    if (!_playing) return;
    _time += Time::UnscaledDeltaTime();
    Place(std::fmod(_time, LOOP_SECONDS));
}

void HintFinger::Place(float t) {
    RectTransform* hand = _hand.Get();
    auto* area = static_cast<RectTransform*>(GetTransform());
    if (!hand) return;
    Vector2 from, to, local;
    const bool visible = ScreenEnds(from, to);
    const Vector2 at = from + (to - from) * Smooth((t - PRESSED) / (ARRIVED - PRESSED));
    if (!visible || !area->ScreenPointToLocal(at, local)) {
        if (CanvasGroup* group = _handGroup.Get()) group->SetAlpha(0);
        return;
    }
    hand->SetAnchoredPosition(local);

    // Fade in while pressing, out while lifting; a little larger when up, as if nearer the eye.
    float alpha = 1, scale = 1, ring = 1;
    if (t < PRESSED) {
        const float k = t / PRESSED;
        alpha = k;
        scale = 1.2f - 0.2f * k;
        ring = k;
    } else if (t >= GONE) {
        alpha = 0;
    } else if (t >= LIFTING) {
        const float k = (t - LIFTING) / (GONE - LIFTING);
        alpha = 1 - k;
        scale = 1 + 0.15f * k;
        ring = 0;
    }
    hand->SetLocalScale({scale, scale, 1});
    if (CanvasGroup* group = _handGroup.Get()) group->SetAlpha(alpha);
    if (Graphic* g = _ring.Get()) g->SetCrossFadeAlpha(ring);
}

void HintFinger::VisitFields(FieldVisitor& v) {
    v("_hand", _hand);
    v("_handGroup", _handGroup);
    v("_ring", _ring);
}
