/*
 * Draws the live test network's overlay and banners with ordinary UI objects. Each frame Update
 * advances the network's clock, then Sync copies its current state into the objects, which are
 * built at first need and reused. The network holds the state; the view sends back only the press
 * on Close, which reaches the network directly.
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

namespace {

[[maybe_unused]] const bool REGISTERED =
    EngineModule::Register("test_ad_network_view", ModuleOrder::TestAdNetworkView,
                           [](Engine&) { return std::make_unique<TestAdNetworkView>(); });

RectTransform* Stretch(RectTransform* rt, Vector2 min, Vector2 max) {
    rt->SetAnchors(min, max);
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    return rt;
}

Text* Label(Transform* parent, const char* name, Vector2 min, Vector2 max, int size, Color color) {
    auto* rt = Stretch(RectTransform::CreateObject(name, parent), min, max);
    auto* text = rt->GetGameObject()->AddComponent<Text>();
    text->SetFontSize(size);
    text->SetColor(color);
    text->SetAlignment(Text::Anchor::MiddleCenter);
    text->SetWrap(true);
    // Text lies over the Close button's image, so it must not take the press itself.
    text->SetRaycastTarget(false);
    return text;
}

} // namespace

void TestAdNetworkView::Build() {
    auto* rootRt = RectTransform::CreateObject("TestAdNetwork");
    GameObject* root = rootRt->GetGameObject();
    // The network's overlay does not end with a scene, so its objects have to outlast a scene load
    // too.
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
    _title = Label(cardRt, "Title", {0.05f, 0.78f}, {0.95f, 0.95f}, 34, {0.15f, 0.1f, 0.3f, 1});
    _body = Label(cardRt, "Body", {0.05f, 0.28f}, {0.95f, 0.78f}, 22, {0.2f, 0.2f, 0.2f, 1});

    auto* closeRt = Stretch(RectTransform::CreateObject("Close", cardRt), {0.3f, 0.05f}, {0.7f, 0.22f});
    auto* closeImage = closeRt->GetGameObject()->AddComponent<Image>();
    closeImage->SetColor({0.25f, 0.45f, 0.9f, 1});
    closeImage->SetCornerRadius(16);
    _close = closeRt->GetGameObject()->AddComponent<Button>();
    Label(closeRt, "Label", {0, 0}, {1, 1}, 26, Color::white())->SetText("Close");
    _close->OnClick().Add([] {
        // Looked up at the press, not captured when built, so the button reaches the current
        // network and does nothing once there is none.
        if (auto network = TestAdNetwork::Live()) network->CloseOverlay();
    });
    _blocker->SetActive(false);
}

void TestAdNetworkView::Sync(TestAdNetwork& network) {
    const TestAdNetwork::Overlay overlay = network.CurrentOverlay();
    const auto banners = network.VisibleBanners();
    if (!_root) {
        // No objects are made until there is something to show.
        if (overlay.Kind == TestAdNetwork::OverlayKind::None && banners.empty()) return;
        Build();
    }
    const bool up = overlay.Kind != TestAdNetwork::OverlayKind::None;
    if (_blocker->ActiveSelf() != up) _blocker->SetActive(up);
    if (up) {
        _title->SetText(overlay.Title);
        std::string body;
        for (const auto& line : overlay.Lines) body += (body.empty() ? "" : "\n") + line;
        _body->SetText(body);
    }

    // The pool grows to the largest number of banners shown at once and does not shrink. With two
    // images and one visible banner, the loop below hides the second and keeps it for later.
    while (_banners.size() < banners.size()) {
        auto* rt = RectTransform::CreateObject("Banner", _bannerLayer->GetTransform());
        auto* image = rt->GetGameObject()->AddComponent<Image>();
        image->SetColor({0.95f, 0.75f, 0.2f, 1});
        Label(rt, "Label", {0, 0}, {1, 1}, 18, {0.2f, 0.1f, 0, 1})->SetText("Test banner");
        _banners.push_back(image);
    }
    for (std::size_t i = 0; i < _banners.size(); ++i) {
        Image* image = _banners[i].Get();
        if (!image) continue;
        const bool shown = i < banners.size();
        if (image->GetGameObject()->ActiveSelf() != shown) image->GetGameObject()->SetActive(shown);
        if (!shown) continue;
        const BannerLayout& l = banners[i].Layout;
        auto* rt = dynamic_cast<RectTransform*>(image->GetTransform());
        // Anchors and pivot at the lower left match the origin GetBannerLayout uses, so its x, y
        // and size apply unchanged. They are set each frame, so a changed screen size or anchor
        // shows at once.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({l.x, l.y});
        rt->SetSizeDelta({l.width, l.height});
    }
}

void TestAdNetworkView::Update() {
    auto network = TestAdNetwork::Live();
    if (!network) return;
    // Ticking first lets a load or countdown that ends in this frame be drawn in the same frame.
    // The local shared pointer keeps the network alive through both calls.
    network->Tick(Time::RealtimeSinceStartupAsDouble());
    Sync(*network);
}

// Null before Build and while no overlay is up, so a caller gets the button only when it is on
// screen.
Button* TestAdNetworkView::CloseButton() const {
    GameObject* blocker = _blocker.Get();
    return blocker && blocker->ActiveSelf() ? _close.Get() : nullptr;
}

} // namespace platform::sdk
