// Draws the live test ad network in the game: full-screen ads, the consent dialog and the
// mediation debugger on a canvas above every screen, swallowing input while up (a card with
// a title, lines, countdown and close button; a tap elsewhere on an ad's card is a click; the
// consent dialog has accept and decline instead), and banners at their place and size (a tap
// is a click). Also runs the network's clock once a frame. One per engine (an engine system);
// main thread only.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
} // namespace platform

namespace platform::sdk {

class TestAdNetwork;

class TestAdNetworkView final : public EngineSystem {
public:
    // Above the screen stack and the banner panel.
    static constexpr int SORTING_ORDER = 32000;

    void Update() override;

    // The close button of what is up now, or null (tests and the bot press it).
    Button* CloseButton() const;
    // The consent dialog's answers while it is up, or null.
    Button* AcceptButton() const;
    Button* DeclineButton() const;

private:
    void Build();
    void Sync(TestAdNetwork& network);

    Ref<GameObject> _root;
    Ref<GameObject> _bannerLayer;
    Ref<GameObject> _blocker;
    Ref<Text> _title;
    Ref<Text> _body;
    Ref<Button> _close;
    Ref<Button> _accept;
    Ref<Button> _decline;
    bool _consentUp = false;
    std::vector<Ref<Image>> _banners;
    std::vector<std::string> _bannerUnits; // the unit each banner image shows now
};

// True once the module is registered; the program's module list names it so every link keeps it.
extern const bool TEST_AD_NETWORK_VIEW_MODULE;

} // namespace platform::sdk
