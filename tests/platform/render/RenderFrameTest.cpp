// What a frame gathers from the scene: only visible renderers, the skinned stand-in's limbs
// (and nothing once it is hidden), outline hulls for the meshes under an enabled Outline, lines
// with at least two points, particles from the registered sources, the brightest sun.
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleDrawSources.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Starts from an empty frame on each call, so a second Gather shows the scene as it is now.
// RenderSystem::Current() is used without a null check, so the tests create their Harness first.
RenderFrame Gather() {
    RenderFrame f;
    RenderSystem::Current()->BuildFrame(f);
    return f;
}

TEST(RenderFrame, SkinnedStandInDrawsLimbsBetweenListedBonesUntilHidden) {
    Harness h;
    auto* body = GameObject::Create("body");
    auto* hip = GameObject::Create("hip");
    auto* knee = GameObject::Create("knee");
    auto* foot = GameObject::Create("foot");
    knee->GetTransform()->SetParent(hip->GetTransform());
    foot->GetTransform()->SetParent(knee->GetTransform());
    knee->GetTransform()->SetLocalPosition({0, -0.5f, 0});
    foot->GetTransform()->SetLocalPosition({0, -0.5f, 0});
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    // The bones form a chain: hip at y 0, knee at -0.5 and foot at -1, since each local offset
    // adds to its parent's position.
    skin->SetBones({hip->GetTransform(), knee->GetTransform(), foot->GetTransform()});
    skin->GetMaterial()->SetColor(Color::white());

    RenderFrame f = Gather();
    // Three balls plus the limbs hip to knee and knee to foot make five. The hip has no parent in
    // the list, so it adds no limb.
    EXPECT_EQ(f.meshes.size(), 5u) << "a ball per bone and a limb per listed parent";
    Bounds b = skin->WorldBounds();
    // The chain spans 1.0 from hip to foot, and the end balls each add one radius beyond it.
    EXPECT_NEAR(b.Size().y, 1.0f + 2 * skin->Radius(), 1e-4f);

    // The doll hides the smooth body when its per-limb meshes take over.
    auto* limb = GameObject::Create("limb")->AddComponent<MeshRenderer>();
    limb->SetPrimitive(PrimitiveType::Capsule);
    limb->SetEnabled(false);
    skin->SetEnabled(false);
    limb->SetEnabled(true);
    f = Gather();
    ASSERT_EQ(f.meshes.size(), 1u);
    // Comparing addresses works because Mesh::Primitive returns the same mesh for the same type.
    EXPECT_EQ(f.meshes[0].mesh, Mesh::Primitive(PrimitiveType::Capsule).get());
}

TEST(RenderFrame, OutlinesLinesSpritesParticlesAndTheSun) {
    Harness h;
    auto* prop = GameObject::Create("prop");
    prop->AddComponent<MeshRenderer>()->SetPrimitive(PrimitiveType::Box);
    auto* child = GameObject::Create("blade");
    child->GetTransform()->SetParent(prop->GetTransform());
    // The child has no Outline of its own, so its hull can only come from the one on its parent.
    child->AddComponent<MeshRenderer>()->SetPrimitive(PrimitiveType::Disc);
    auto* outline = prop->AddComponent<Outline>();
    outline->SetOutlineColor(Color::yellow());
    auto* line = prop->AddComponent<LineRenderer>();
    line->SetPositionCount(1);
    GameObject::Create("marker")->AddComponent<SpriteRenderer>()->SetColor(Color::red());
    auto* dim = GameObject::Create("dim")->AddComponent<Light>();
    // The dimmer light is created first, so picking the first light found would fail the intensity
    // check below.
    dim->SetIntensity(0.2f);
    auto* sun = GameObject::Create("sun")->AddComponent<Light>();
    sun->SetIntensity(0.9f);
    // A quarter turn about x tips the forward axis from (0,0,1) to (0,-1,0), the direction
    // expected of the sun below.
    sun->GetTransform()->SetEulerAngles({90, 0, 0});
    // The callback grows the list by three instead of setting its size to three, so draws already
    // in it survive. The returned id is what Remove needs later.
    int source = ParticleDrawSources::Add([](std::vector<BillboardDraw>& out) { out.resize(out.size() + 3); });

    RenderFrame f = Gather();
    EXPECT_EQ(f.outlines.size(), 2u) << "the prop and its child";
    EXPECT_EQ(f.outlines[0].color, Color::yellow());
    EXPECT_TRUE(f.lines.empty()) << "one point is not a line";
    EXPECT_EQ(f.billboards.size(), 4u) << "the sprite and three particles";
    EXPECT_TRUE(f.light.hasSun);
    EXPECT_FLOAT_EQ(f.light.sunIntensity, 0.9f);
    EXPECT_TRUE(Vector3::Approximately(f.light.sunDirection, Vector3::down(), 1e-5f));

    // Three changes are made before the second frame: the line becomes long enough to draw, the
    // outline goes off and the particle source is removed.
    line->SetPositionCount(3);
    outline->SetEnabled(false);
    ParticleDrawSources::Remove(source);
    f = Gather();
    EXPECT_TRUE(f.outlines.empty());
    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(f.lines[0].points.size(), 3u);
    // Of the four billboards, only the sprite is left once the source's three are gone.
    EXPECT_EQ(f.billboards.size(), 1u);
}

} // namespace
