/*
 * Ties one screen to the static Manager. Creation, the end of the show animation and the end of
 * the hide animation are each reported to it, and in return it calls back to set up the canvases,
 * the backdrop and the life events. With no animation assigned, Show and Hide reach their end
 * handlers within the same call, so callers cannot count on a delay.
 */
#include "Tessarine/ScenesManager/Controller.h"

#include "Tessarine/ScenesManager/ManagerObject.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Tessarine::ScenesManager {

void Controller::Awake() { Manager::OnSceneLoaded(this); }

void Controller::OnActive(const std::any&) {}

void Controller::Show() {
    if (SceneAnimation* anim = sceneAnimation.Get()) {
        // The animation may end after this screen is gone, so the callback holds a Ref and checks
        // it instead of capturing this.
        platform::Ref<Controller> self(this);
        anim->Show([self] {
            if (Controller* c = self.Get()) c->OnEndShowAnim();
        });
    } else {
        OnEndShowAnim();
    }
}

void Controller::OnKeyBack() { Manager::Close(this); }

void Controller::OnEndShowAnim() { Manager::OnShown(this); }

void Controller::Hide() {
    if (SceneAnimation* anim = sceneAnimation.Get()) {
        platform::Ref<Controller> self(this);
        anim->Hide([self] {
            if (Controller* c = self.Get()) c->OnEndHideAnim();
        });
    } else {
        OnEndHideAnim();
    }
    // The backdrop hides alongside with no callback, so the end of the screen's own hiding does
    // not wait for it.
    if (SceneAnimation* shield = m_Shield.Get()) shield->Hide(nullptr);
}

void Controller::OnEndHideAnim() { Manager::OnHidden(this); }

void Controller::OnValidate() {
    if (!sceneAnimation) {
        if (auto* found = GetGameObject()->GetComponentInChildren<SceneAnimation>(true)) {
            sceneAnimation = found;
            platform::Debug::Log("Auto assign SceneAnimation '" + found->GetGameObject()->Name() + "' to '" +
                                 GetGameObject()->Name() + "'");
        }
    }
    if (m_Canvas)
        platform::Debug::LogError(SceneName() +
                                  ": Field 'Canvas' has been deprecated. Set reference to scene's canvas in 'Canvases' instead.");
}

platform::Canvas* Controller::GetCanvas() const { return canvases.empty() ? nullptr : canvases.front().Get(); }

void Controller::SetCanvas(platform::Canvas* canvas) {
    if (canvases.empty()) canvases.emplace_back(canvas);
    else canvases.front() = canvas;
}

void Controller::SetupCanvas(int sortingOrder) {
    // An authored list is used as it stands; only an empty one is filled from the hierarchy, and
    // GetCanvas then returns the first canvas found.
    if (canvases.empty()) {
        std::vector<platform::Canvas*> found;
        GetGameObject()->GetComponentsInChildren(found, true);
        canvases.assign(found.begin(), found.end());
    }
    ManagerObject* o = Manager::Object();
    platform::Camera* uiCamera = o ? o->UICamera() : nullptr;
    for (auto& ref : canvases) {
        platform::Canvas* canvas = ref.Get();
        // Canvases with their own camera keep their camera and their order.
        if (!canvas || canvas->WorldCamera()) continue;
        // Zero counts as no authored order: with a sortingOrder of 20, a canvas at 0 moves to 20
        // while one at 5 stays at 5.
        if (canvas->SortingOrder() == 0) canvas->SetSortingOrder(sortingOrder);
        canvas->SetWorldCamera(uiCamera);
    }
}

void Controller::CreateShield() {
    platform::Canvas* canvas = GetCanvas();
    // Reads the order SetupCanvas assigns, so it must run after it. A pop-up canvas at 10 gets a
    // backdrop; a base screen whose canvas stays at 0 does not.
    if (!canvas || canvas->SortingOrder() < 1) return;
    // A custom backdrop takes the place of the automatic one built below.
    if (SceneAnimation* shield = m_Shield.Get()) {
        shield->Show(nullptr);
        return;
    }
    // Drawn first on the pop-up's canvas, so it dims (and blocks) everything below the pop-up.
    auto* rect = platform::RectTransform::CreateObject("Shield", canvas->GetTransform());
    rect->GetGameObject()->SetLayer(platform::LayerMask::NameToLayer("UI"));
    rect->SetSiblingIndex(0);
    rect->SetLocalScale(platform::Vector3(1, 1, 1));
    auto p = rect->LocalPosition();
    rect->SetLocalPosition(platform::Vector3(p.x, p.y, 0));
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({0.5f, 0.5f});
    // The anchors span the whole canvas, so these offsets push each edge 2 units past it: a 100 by
    // 100 canvas gets a 104 by 104 backdrop.
    rect->SetOffsetMin({-2, -2});
    rect->SetOffsetMax({2, 2});
    auto* image = rect->GetGameObject()->AddComponent<platform::Image>();
    image->SetColor(Manager::ShieldColor);
}

void Controller::VisitFields(platform::FieldVisitor& v) {
    v("sceneAnimation", sceneAnimation);
    v("canvases", canvases);
    v("m_Camera", m_Camera);
    v("m_Shield", m_Shield);
    v("m_Canvas", m_Canvas);
}

} // namespace Tessarine::ScenesManager
