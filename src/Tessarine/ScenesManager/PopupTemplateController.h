// The empty PopupTemplate screen: a starting point for new pop-ups. Main thread only.
#pragma once

#include "Tessarine/ScenesManager/Controller.h"

namespace Tessarine::ScenesManager {

class PopupTemplateController : public Controller {
public:
    static constexpr const char* POPUPTEMPLATE_SCENE_NAME = "PopupTemplate";
    std::string SceneName() const override { return "PopupTemplate"; }
};

} // namespace Tessarine::ScenesManager
