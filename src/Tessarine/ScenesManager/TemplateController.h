// The empty Template screen: a starting point for new base screens. Main thread only.
#pragma once

#include "Tessarine/ScenesManager/Controller.h"

namespace Tessarine::ScenesManager {

class TemplateController : public Controller {
public:
    static constexpr const char* TEMPLATE_SCENE_NAME = "Template";
    std::string SceneName() const override { return "Template"; }
};

} // namespace Tessarine::ScenesManager
