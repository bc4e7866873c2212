// Small UI scenes built in code for the UI tests: canvases in pixel units (no scaler) on a
// 540x960 screen, and widgets placed by their centre in pixels.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace uitest {

using namespace platform;

class UiFixture : public ::testing::Test {
public: // table-driven cases reach in through lambdas
    void SetUp() override {
        Screen::SetSize(540, 960);
        harness = std::make_unique<Harness>();
    }
    void TearDown() override {
        harness.reset();
        Screen::Reset();
    }

    Canvas* MakeCanvas(const std::string& name, int sortOrder, Transform* parent = nullptr) {
        auto* rt = RectTransform::CreateObject(name, parent);
        auto* canvas = rt->GetGameObject()->AddComponent<Canvas>();
        canvas->SetSortingOrder(sortOrder);
        return canvas;
    }
    // A widget centred at `centre` pixels of a pixel-unit root canvas.
    RectTransform* MakeRect(Transform* parent, const std::string& name, Vector2 centre, Vector2 size) {
        auto* rt = RectTransform::CreateObject(name, parent);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetAnchoredPosition(centre);
        rt->SetSizeDelta(size);
        return rt;
    }
    Image* MakeImage(Transform* parent, const std::string& name, Vector2 centre, Vector2 size) {
        return MakeRect(parent, name, centre, size)->GetGameObject()->AddComponent<Image>();
    }
    Button* MakeButton(Transform* parent, const std::string& name, Vector2 centre, Vector2 size, int* clicks) {
        auto* go = MakeImage(parent, name, centre, size)->GetGameObject();
        auto* b = go->AddComponent<Button>();
        if (clicks) b->OnClick().Add([clicks] { ++*clicks; });
        return b;
    }
    static Transform* T(Component* c) { return c->GetTransform(); }

    std::unique_ptr<Harness> harness;
};

} // namespace uitest
