// The full-screen fade overlay of base-screen changes: fades to opaque on Show and back to
// clear on Hide over the manager's fade duration in real time, inactive while clear.
// Lives on the manager's companion object. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/ui/Image.h"

namespace Tessarine::ScenesManager {

class SceneTransitionShield : public platform::Component {
public:
    void Show();
    void Hide();
    platform::Image* GetImage() const { return m_Image.Get(); }

    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    void Initialize();

    platform::Ref<platform::Image> m_Image;
    platform::Color startColor{0, 0, 0, 0};
    platform::Color endColor{0, 0, 0, 1};
    bool initialized = false;
};

} // namespace Tessarine::ScenesManager
