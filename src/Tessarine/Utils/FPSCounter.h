// Frame-rate display: counts frames over about half a second of real time and shows
// "FPS: {rate}" in its text. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace Tessarine::Utils {

class FPSCounter : public platform::Component {
public:
    // Switches the display; the text is cleared either way.
    void ToggleFPS(bool show);
    float LastFramerate() const { return m_lastFramerate; }

    void Update() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<platform::Text> fps;
    int m_frameCounter = 0;
    float m_timeCounter = 0; // seconds
    float m_lastFramerate = 0;
    float m_refreshTime = 0.5f; // seconds
    bool showFps = true;
};

} // namespace Tessarine::Utils
