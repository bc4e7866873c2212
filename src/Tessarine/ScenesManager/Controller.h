// Base of every screen: the component on a screen scene's root that registers the screen with
// the Manager when it is created, sets up its canvases (sort order, UI camera) and backdrop,
// and receives the screen's life events. Main thread only.
//
// Life: registered (OnActive) -> shown (OnShown) -> closing (Hide) -> hidden (OnHidden).
#pragma once

#include "Tessarine/ScenesManager/Manager.h"
#include "Tessarine/ScenesManager/SceneAnimation.h"

#include "platform/core/Component.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace Tessarine::ScenesManager {

class Controller : public platform::Component {
public:
    // Registers the screen. A subclass that overrides it calls this first.
    void Awake() override;
    // Must equal the name the scene is loaded under.
    virtual std::string SceneName() const = 0;
    virtual void OnActive(const std::any& data);
    virtual void Show();
    virtual void OnHidden() {}
    virtual void OnShown() {}
    // Closes the screen; screens that must stay override it.
    virtual void OnKeyBack();
    // The pop-up above this screen has closed.
    virtual void OnReFocus() {}
    // Authoring check: fills an empty animation from below and flags the retired canvas field.
    virtual void OnValidate();

    void OnEndShowAnim();
    void Hide();
    void OnEndHideAnim();
    void SetupCanvas(int sortingOrder);
    void CreateShield();

    // The first canvas; setting replaces it (or adds one to an empty list).
    platform::Canvas* GetCanvas() const;
    void SetCanvas(platform::Canvas* canvas);
    const std::vector<platform::Ref<platform::Canvas>>& Canvases() const { return canvases; }
    platform::Camera* GetCamera() const { return m_Camera.Get(); }
    const std::shared_ptr<Manager::SceneData>& GetSceneData() const { return sceneData; }
    SceneAnimation* GetSceneAnimation() const { return sceneAnimation.Get(); }

    void VisitFields(platform::FieldVisitor& v) override;

protected:
    platform::Ref<SceneAnimation> sceneAnimation;
    std::vector<platform::Ref<platform::Canvas>> canvases;
    platform::Ref<platform::Camera> m_Camera;
    std::shared_ptr<Manager::SceneData> sceneData;
    platform::Ref<SceneAnimation> m_Shield; // a custom backdrop with its own animation
    platform::Ref<platform::Canvas> m_Canvas; // retired; must stay empty

private:
    friend class Manager;
};

} // namespace Tessarine::ScenesManager
