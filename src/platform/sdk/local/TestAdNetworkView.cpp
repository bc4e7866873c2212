/*
 * Registers an engine system that polls the live test ad network each frame and mirrors its state
 * onto a canvas. Update advances the network's clock, then Sync takes a snapshot of the overlay
 * and the visible banners and applies it to UI objects that Build creates on first need. Taps
 * travel the other way: button handlers look the network up again and call it, and the result
 * shows at a later Sync. The button getters read what the last Sync left on screen, not the
 * network itself.
 */
#include "platform/sdk/local/TestAdNetworkView.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/sdk/local/TestAdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform::sdk {

// Its ads cover the whole frame, as a network's full-screen ads do.
const bool TEST_AD_NETWORK_VIEW_MODULE =
    EngineModule::Register("test_ad_network_view", EnginePhase::Overlay, 0,
                           [](Engine&) { return std::make_unique<TestAdNetworkView>(); });

namespace {

// Anchors are fractions of the parent, and zero offsets make the rect fill exactly that span:
// {0.1, 0.25} to {0.9, 0.75} covers 80% of the width and half the height.
RectTransform* Stretch(RectTransform* rt, Vector2 min, Vector2 max) {
    rt->SetAnchors(min, max);
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    return rt;
}

Button* MakeButton(Transform* parent, const char* name, Vector2 min, Vector2 max, const char* label,
                   Color color);

Text* Label(Transform* parent, const char* name, Vector2 min, Vector2 max, int size, Color color) {
    auto* rt = Stretch(RectTransform::CreateObject(name, parent), min, max);
    auto* text = rt->GetGameObject()->AddComponent<Text>();
    text->SetFontSize(size);
    text->SetColor(color);
    text->SetAlignment(Text::Anchor::MiddleCenter);
    text->SetWrap(true);
    // Lets a tap on the text reach the button or card behind it.
    text->SetRaycastTarget(false);
    return text;
}

Button* MakeButton(Transform* parent, const char* name, Vector2 min, Vector2 max, const char* label,
                   Color color) {
    auto* rt = Stretch(RectTransform::CreateObject(name, parent), min, max);
    auto* image = rt->GetGameObject()->AddComponent<Image>();
    image->SetColor(color);
    image->SetCornerRadius(16);
    auto* button = rt->GetGameObject()->AddComponent<Button>();
    Label(rt, "Label", {0, 0}, {1, 1}, 26, Color::white())->SetText(label);
    return button;
}

} // namespace

void TestAdNetworkView::Build() {
    auto* rootRt = RectTransform::CreateObject("TestAdNetwork");
    GameObject* root = rootRt->GetGameObject();
    // Scene loads must not destroy the canvas, since ads can outlast a scene and Sync keeps using
    // these objects.
    DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetSortingOrder(SORTING_ORDER);
    _root = root;
    // Banners first, so a full-screen ad covers them.
    _bannerLayer = Stretch(RectTransform::CreateObject("Banners", rootRt), {0, 0}, {1, 1})->GetGameObject();

    // Full-screen, raycast target: fingers on it never reach the game (nor the bot).
    auto* blockerRt = Stretch(RectTransform::CreateObject("Blocker", rootRt), {0, 0}, {1, 1});
    auto* shade = blockerRt->GetGameObject()->AddComponent<Image>();
    shade->SetColor({0.05f, 0.05f, 0.1f, 0.92f});
    _blocker = blockerRt->GetGameObject();

    auto* cardRt = Stretch(RectTransform::CreateObject("Card", blockerRt), {0.1f, 0.25f}, {0.9f, 0.75f});
    auto* card = cardRt->GetGameObject()->AddComponent<Image>();
    card->SetColor({0.97f, 0.95f, 0.85f, 1});
    card->SetCornerRadius(24);
    // The ad itself: a tap on it is a click, as on a real ad.
    cardRt->GetGameObject()->AddComponent<Button>()->OnClick().Add([] {
        if (auto network = TestAdNetwork::Live()) network->ClickOverlay();
    });
    // Title, body and buttons split the card's height without overlap: 0.78 to 0.95, 0.28 to 0.78
    // and 0.05 to 0.22.
    _title = Label(cardRt, "Title", {0.05f, 0.78f}, {0.95f, 0.95f}, 34, {0.15f, 0.1f, 0.3f, 1});
    _body = Label(cardRt, "Body", {0.05f, 0.28f}, {0.95f, 0.78f}, 22, {0.2f, 0.2f, 0.2f, 1});

    // Close spans 0.3 to 0.7 of the width and would overlap Decline and Accept in the same strip,
    // so Sync shows either Close or the other two.
    _close = MakeButton(cardRt, "Close", {0.3f, 0.05f}, {0.7f, 0.22f}, "Close", {0.25f, 0.45f, 0.9f, 1});
    // The network is looked up at the tap, not captured, because it may have been replaced or
    // destroyed since Build; the local shared pointer keeps it alive through the call.
    _close->OnClick().Add([] {
        if (auto network = TestAdNetwork::Live()) network->CloseOverlay();
    });
    _decline =
        MakeButton(cardRt, "Decline", {0.06f, 0.05f}, {0.47f, 0.22f}, "Decline", {0.55f, 0.55f, 0.6f, 1});
    _decline->OnClick().Add([] {
        if (auto network = TestAdNetwork::Live()) network->AnswerConsent(false);
    });
    _accept = MakeButton(cardRt, "Accept", {0.53f, 0.05f}, {0.94f, 0.22f}, "Accept", {0.25f, 0.45f, 0.9f, 1});
    _accept->OnClick().Add([] {
        if (auto network = TestAdNetwork::Live()) network->AnswerConsent(true);
    });
    // Must match _consentUp starting as false: Sync switches the buttons only when that flag
    // changes, so an ordinary ad shown first would otherwise carry all three.
    _decline->GetGameObject()->SetActive(false);
    _accept->GetGameObject()->SetActive(false);
    _blocker->SetActive(false);
}

void TestAdNetworkView::Sync(TestAdNetwork& network) {
    const TestAdNetwork::Overlay overlay = network.CurrentOverlay();
    const auto banners = network.VisibleBanners();
    // Nothing is created until there is something to show; after that the objects are kept and
    // only hidden.
    if (!_root) {
        if (overlay.Kind == TestAdNetwork::OverlayKind::None && banners.empty()) return;
        Build();
    }
    const bool up = overlay.Kind != TestAdNetwork::OverlayKind::None;
    if (_blocker->ActiveSelf() != up) _blocker->SetActive(up);
    const bool consent = overlay.Kind == TestAdNetwork::OverlayKind::Consent;
    // Closing the consent dialog also lands here, so Close is back in place before the next
    // overlay opens.
    if (consent != _consentUp) {
        _consentUp = consent;
        _close->GetGameObject()->SetActive(!consent);
        _accept->GetGameObject()->SetActive(consent);
        _decline->GetGameObject()->SetActive(consent);
    }
    if (up) {
        _title->SetText(overlay.Title);
        std::string body;
        for (const auto& line : overlay.Lines) body += (body.empty() ? "" : "\n") + line;
        _body->SetText(body);
    }

    // The pool only grows, and images are reused by position: after three banners drop to one,
    // images 1 and 2 stay hidden for later use.
    while (_banners.size() < banners.size()) {
        auto* rt = RectTransform::CreateObject("Banner", _bannerLayer->GetTransform());
        auto* image = rt->GetGameObject()->AddComponent<Image>();
        image->SetColor({0.95f, 0.75f, 0.2f, 1});
        Label(rt, "Label", {0, 0}, {1, 1}, 18, {0.2f, 0.1f, 0, 1})->SetText("Test banner");
        // Taken before the push, so it is this image's own slot. The unit is looked up at the tap,
        // as the slot may show another unit by then.
        const std::size_t index = _banners.size();
        rt->GetGameObject()->AddComponent<Button>()->OnClick().Add([this, index] {
            auto live = TestAdNetwork::Live();
            if (live && index < _bannerUnits.size()) live->ClickBanner(_bannerUnits[index]);
        });
        _banners.push_back(image);
    }
    // Refilled in the same order as the images below, which keeps a slot's index valid for both
    // lists.
    _bannerUnits.clear();
    for (const auto& b : banners)
        _bannerUnits.push_back(b.AdUnitId);
    for (std::size_t i = 0; i < _banners.size(); ++i) {
        Image* image = _banners[i].Get();
        if (!image) continue;
        const bool shown = i < banners.size();
        if (image->GetGameObject()->ActiveSelf() != shown) image->GetGameObject()->SetActive(shown);
        if (!shown) continue;
        const BannerLayout& l = banners[i].Layout;
        auto* rt = dynamic_cast<RectTransform*>(image->GetTransform());
        // With anchors and pivot all at the bottom-left, the layout's x and y place the banner's
        // lower-left corner: x 10, y 0, width 320 spans 10 to 330.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({l.x, l.y});
        rt->SetSizeDelta({l.width, l.height});
    }
}

void TestAdNetworkView::Update() {
    auto network = TestAdNetwork::Live();
    if (!network) return;
    // Ticking before Sync lets loads, countdowns and refreshes due now show in this same frame.
    network->Tick(Time::RealtimeSinceStartupAsDouble());
    Sync(*network);
}

// Null before the first Build, while the blocker is hidden and during consent. After a press it
// still returns the button until the next Sync hides the blocker.
Button* TestAdNetworkView::CloseButton() const {
    GameObject* blocker = _blocker.Get();
    return blocker && blocker->ActiveSelf() && !_consentUp ? _close.Get() : nullptr;
}

Button* TestAdNetworkView::AcceptButton() const {
    GameObject* blocker = _blocker.Get();
    return blocker && blocker->ActiveSelf() && _consentUp ? _accept.Get() : nullptr;
}

Button* TestAdNetworkView::DeclineButton() const {
    GameObject* blocker = _blocker.Get();
    return blocker && blocker->ActiveSelf() && _consentUp ? _decline.Get() : nullptr;
}

} // namespace platform::sdk
