/*
 * Answers what the groups above an object do to it by walking from the object to the top on each
 * query. Opacity multiplies along the way, while the two input switches stop at the first group
 * that says no.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiSystem.h"

namespace platform {

REGISTER_COMPONENT(CanvasGroup);

namespace {
// Calls fn on every enabled group from `object` up, stopping after one that ignores its parents
// or when fn returns false.
template <class Fn>
void ForGroupsAbove(const GameObject* object, Fn&& fn) {
    for (Transform* t = object ? object->GetTransform() : nullptr; t; t = t->Parent()) {
        auto* g = t->GetGameObject()->GetComponent<CanvasGroup>();
        if (!g || !g->Enabled()) continue;
        // The group is applied before its ignore flag is tested, so it still counts itself: alpha
        // 0.5 ignoring a parent of 0.2 gives 0.5.
        if (!fn(*g) || g->IgnoreParentGroups()) return;
    }
}
} // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
    float alpha = 1;
    ForGroupsAbove(object, [&](const CanvasGroup& g) {
        alpha *= g.Alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
    bool allowed = true;
    // The single = is intended: it stores the answer and returns it, so false ends the walk.
    ForGroupsAbove(object, [&](const CanvasGroup& g) { return allowed = g.Interactable(); });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* object) {
    bool allowed = true;
    ForGroupsAbove(object, [&](const CanvasGroup& g) { return allowed = g.BlocksRaycasts(); });
    return allowed;
}

// Layout caches which objects carry groups.
void CanvasGroup::OnEnable() {
    if (auto* ui = UiSystem::Current()) ui->MarkDirty();
}
void CanvasGroup::OnDisable() { OnEnable(); }
void CanvasGroup::OnDestroy() { OnEnable(); }

void CanvasGroup::VisitFields(FieldVisitor& v) {
    v("_alpha", _alpha);
    v("_interactable", _interactable);
    v("_blocksRaycasts", _blocksRaycasts);
    v("_ignoreParentGroups", _ignoreParentGroups);
}

} // namespace platform
