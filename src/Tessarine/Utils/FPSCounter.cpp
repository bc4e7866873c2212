/*
 * Averages the frame rate over windows of at least m_refreshTime seconds. Update collects frames
 * until the window is full, and the following call computes the rate and starts a new window. The
 * text shows the last computed rate, so it reads 0 until the first window closes.
 */
#include "Tessarine/Utils/FPSCounter.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"

#include <cmath>
#include <string>

namespace Tessarine::Utils {

REGISTER_COMPONENT(FPSCounter);

void FPSCounter::ToggleFPS(bool show) {
    showFps = show;
    if (platform::Text* t = fps.Get()) t->SetText("");
}

void FPSCounter::Update() {
    if (!showFps) return;
    if (m_timeCounter < m_refreshTime) {
        // Real time: slow motion and the tutorial's freeze slow the game, not the frames.
        m_timeCounter += platform::Time::UnscaledDeltaTime();
        m_frameCounter++;
    } else {
        // For example, 31 frames in 0.52 s give 59.6, shown as "FPS: 60".
        m_lastFramerate = static_cast<float>(m_frameCounter) / m_timeCounter;
        m_frameCounter = 0;
        m_timeCounter = 0;
    }
    if (platform::Text* t = fps.Get())
        t->SetText("FPS: " + std::to_string(static_cast<int>(std::lround(m_lastFramerate))));
}

void FPSCounter::VisitFields(platform::FieldVisitor& v) {
    v("fps", fps);
    v("m_refreshTime", m_refreshTime);
    v("showFps", showFps);
}

} // namespace Tessarine::Utils
