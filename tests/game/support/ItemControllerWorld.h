// A small world built in code for picking and dragging: a game manager looking through a camera
// at (0, 0, -10) down +z on a 540x960 screen, props on the Obstacle layer and a stand-in doll on
// the Doll layer, all without gravity so only the pull moves them.
#pragma once

#include "game/level/GameManager.h"
#include "game/props/ItemController.h"
#include "game/props/ObjectControllerBase.h"
#include "game/props/PointClamp.h"

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace gameplaytest {

using namespace platform;

// Sets a declared field by its authored name, as a template would.
template <class T>
void SetField(Component* c, const char* name, T value) {
    FieldList fields;
    c->VisitFields(fields);
    const FieldList::Entry* e = fields.Find(name);
    ASSERT_NE(e, nullptr) << name;
    *static_cast<T*>(e->field) = value;
}

// Stands in for the doll: a draggable body that counts what the game manager asks of it.
class StandInDoll : public ObjectControllerBase {
public:
    int selects = 0, drags = 0, releases = 0;
    void OnSelect(Transform* t, Vector3 p) override {
        ++selects;
        ObjectControllerBase::OnSelect(t, p);
    }
    void OnDrag(Vector3 p) override {
        ++drags;
        ObjectControllerBase::OnDrag(p);
    }
    void OnRelease() override {
        ++releases;
        ObjectControllerBase::OnRelease();
    }
};

// Which axes a prop may be pulled along.
struct Axes {
    bool horizontal = true, vertical = true, depth = false;
};

class DragWorld : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        h = std::make_unique<Harness>();
        GameObject* camera = GameObject::Create("Camera");
        camera->SetTag("MainCamera");
        camera->GetTransform()->SetPosition({0, 0, -10});
        cam = camera->AddComponent<Camera>();
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->OnSetupCamera(cam);
    }
    void TearDown() override {
        h.reset();
        Screen::Reset();
    }

    ItemController* Prop(const std::string& name, Vector3 position, Axes axes = {}, float force = 600) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(LayerMask::Obstacle);
        go->SetTag("Obstacle");
        go->GetTransform()->SetPosition(position);
        go->AddComponent<BoxCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(2);
        rb->SetUseGravity(false);
        go->AddComponent<LineRenderer>();
        go->AddComponent<Outline>()->SetEnabled(false);
        go->AddComponent<PointClamp>();
        auto* item = go->AddComponent<ItemController>();
        SetField(item, "_force", force);
        SetField(item, "_horizontalMove", axes.horizontal);
        SetField(item, "_verticalMove", axes.vertical);
        SetField(item, "_depthMove", axes.depth);
        SetField(item, "_outLine", Ref<Outline>(go->GetComponent<Outline>()));
        GameObject* marker = GameObject::Create(name + "Finger");
        auto* sprite = marker->AddComponent<SpriteRenderer>();
        sprite->SetEnabled(false);
        SetField(item, "_fingerPoint", Ref<SpriteRenderer>(sprite));
        return item;
    }
    // An obstacle that nothing can drag.
    GameObject* Wall(const std::string& name, Vector3 position) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(LayerMask::Obstacle);
        go->SetTag("Obstacle");
        go->GetTransform()->SetPosition(position);
        go->AddComponent<BoxCollider>();
        return go;
    }
    StandInDoll* Doll(Vector3 position, float radius = 0.5f) {
        GameObject* go = GameObject::Create("Doll");
        go->SetLayer(LayerMask::Doll);
        go->GetTransform()->SetPosition(position);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        go->AddComponent<Rigidbody>()->SetUseGravity(false);
        go->AddComponent<PointClamp>();
        return go->AddComponent<StandInDoll>();
    }

    Vector2 ScreenOf(Vector3 world) const {
        Vector3 p = cam->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    static Rigidbody* Body(Component* c) { return c->GetComponent<Rigidbody>(); }
    static Vector3 Pos(Component* c) { return c->GetTransform()->Position(); }

    std::unique_ptr<Harness> h;
    Camera* cam = nullptr;
    GameManager* gm = nullptr;
};

} // namespace gameplaytest
