/*
 * Checks that a renderer lends out private copies of its materials while the shared ones stay
 * untouched, and that a material settles its queue, its named inputs and its render target inputs
 * by fixed rules. The world tests put the same material objects on several renderers, so a write
 * that leaks through the sharing shows up on the neighbour. The plain tests need no world and work
 * on materials held on the stack.
 */
#include <gmock/gmock.h>

#include "TestWorld.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTargetPool.h"
#include "engine/render/RenderTargets.h"

using namespace engine;

namespace {

class RenderMaterialTest : public WorldTest {
 protected:
  // The list holds shared pointers, so two calls with the same list give two renderers that point
  // at the same Material objects.
  MeshRenderer* Hurdle(const std::string& name, std::vector<std::shared_ptr<Material>> materials) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<MeshFilter>(MeshBuilder::Box());
    auto* r = go->AddComponent<MeshRenderer>();
    r->sharedMaterials(materials);
    return r;
  }
};

}  // namespace

TEST_F(RenderMaterialTest, OwnCopyChangesOneObjectAndLeavesTheOthersAlone) {
  auto paint = std::make_shared<Material>("HurdlePaint");
  auto stripes = std::make_shared<Material>("Stripes");
  MeshRenderer* hit = Hurdle("Hit", {paint, stripes});
  MeshRenderer* other = Hurdle("Other", {paint, stripes});

  // The first request puts a copy into slot 0 and returns it.
  Material* own = hit->material();
  own->color = Color::red;
  EXPECT_EQ(hit->material(), own);  // copied once only
  EXPECT_EQ(own->name, "HurdlePaint (Instance)");
  EXPECT_EQ(paint->color, Color::white);
  EXPECT_EQ(other->sharedMaterial(), paint);
  EXPECT_EQ(other->sharedMaterialAt(0)->color, Color::white);
  // Only the first slot was copied; the second is still the shared one.
  EXPECT_EQ(hit->sharedMaterialAt(1), stripes.get());
  // The shared accessor reports what the slot holds now, so after the copy it returns the
  // renderer's own material and not the paint.
  EXPECT_EQ(hit->sharedMaterialAt(0), own);

  // materials() copies every slot of that renderer only.
  std::vector<Material*> all = other->materials();
  ASSERT_EQ(all.size(), 2u);
  // The stripes also sit in slot 1 of the first renderer, so a leak would turn both of the colours
  // read below blue.
  all[1]->color = Color::blue;
  EXPECT_EQ(stripes->color, Color::white);
  EXPECT_EQ(hit->sharedMaterialAt(1)->color, Color::white);

  // Handing a shared material back drops the copy.
  hit->sharedMaterial(paint);
  EXPECT_EQ(hit->sharedMaterialAt(0), paint.get());
  // The next request copies afresh, so a pointer from before the reset must be fetched again.
  EXPECT_NE(hit->material(), paint.get());
}

TEST_F(RenderMaterialTest, RendererWithoutMaterialStillGivesAnOwnOne) {
  GameObject* go = GameObject::Create("Bare");
  auto* r = go->AddComponent<MeshRenderer>();
  // The request itself has to supply a material, which then counts as one slot. It comes first
  // because the count below depends on it.
  ASSERT_NE(r->material(), nullptr);
  EXPECT_EQ(r->materialCount(), 1);
  // Without a mesh filter there is no mesh, and the bounds shrink to zero size instead of failing.
  EXPECT_EQ(r->mesh(), nullptr);
  EXPECT_EQ(r->bounds().size(), Vector3(0));
}

TEST_F(RenderMaterialTest, ScrollingOffsetIsPerRendererToo) {
  // A scrolling decoration writes the texture offset of its own copy.
  auto water = std::make_shared<Material>("Water", ShaderKind::Water);
  MeshRenderer* river = Hurdle("River", {water});
  MeshRenderer* lake = Hurdle("Lake", {water});
  // Both numbers are exact in binary, so the vectors can be compared without a tolerance.
  river->material()->mainTextureOffset = {0.25f, 0.5f};
  EXPECT_EQ(lake->sharedMaterialAt(0)->mainTextureOffset, Vector2(0, 0));
  EXPECT_EQ(river->sharedMaterialAt(0)->mainTextureOffset, Vector2(0.25f, 0.5f));
}

TEST(RenderMaterial, RenderQueueFollowsTheShaderUnlessSet) {
  struct Case {
    ShaderKind shader;
    int queue;
    bool transparent;
  } cases[] = {{ShaderKind::Sky, 1000, false},
               {ShaderKind::Lit, 2000, false},
               {ShaderKind::Unlit, 2000, false},
               {ShaderKind::Transparent, 3000, true},
               {ShaderKind::Water, 3000, true}};
  for (const Case& c : cases) {
    Material m("M", c.shader);
    EXPECT_EQ(m.renderQueue(), c.queue) << static_cast<int>(c.shader);
    EXPECT_EQ(m.transparent(), c.transparent) << static_cast<int>(c.shader);
  }
  Material glass("Glass", ShaderKind::Lit);
  // Transparency follows the queue in force and not the shader: a Lit material is opaque at 2000
  // but blended at 3100.
  glass.renderQueue(3100);
  EXPECT_TRUE(glass.transparent());
  // Minus one is no queue of its own; it clears the override, so the Lit default of 2000 returns.
  glass.renderQueue(-1);
  EXPECT_EQ(glass.renderQueue(), 2000);
}

TEST(RenderMaterial, NamedInputsKeepTheirKindAndTheBuiltInsMapToFields) {
  Material blur("MotionBlur", ShaderKind::Unlit);
  blur.SetFloat("_Distance", 0.25f);
  blur.SetMatrix("_CurrentToPreviousViewProjectionMatrix", Matrix4(2.0f));
  // This name is an alias of the color field, as _MainTex is of mainTexture, so either way of
  // writing reaches the same value.
  blur.SetColor("_Color", Color::red);
  EXPECT_FLOAT_EQ(blur.GetFloat("_Distance"), 0.25f);
  EXPECT_EQ(blur.GetMatrix("_CurrentToPreviousViewProjectionMatrix"), Matrix4(2.0f));
  EXPECT_EQ(blur.color, Color::red);
  // Asking for another kind than stored gives the fallback.
  EXPECT_FLOAT_EQ(blur.GetFloat("_CurrentToPreviousViewProjectionMatrix", -1.0f), -1.0f);
  EXPECT_FALSE(blur.HasProperty("_BlurTex"));
  auto tex = std::make_shared<Texture>("Mask", 1, 1, std::vector<uint8_t>{255, 255, 255, 255});
  blur.SetTexture("_MainTex", tex);
  EXPECT_EQ(blur.mainTexture, tex);
}

TEST_F(RenderMaterialTest, RenderTargetInputReadsAbsentOnceThePoolFreesIt) {
  Material blur("MotionBlur");
  RenderTarget* t = RenderTargets::GetTemporary(64, 32);
  // The material is asked for an id and not a pointer, so a target that has been freed is looked
  // up as null.
  blur.SetTexture("_BlurTex", *t);
  RenderTargets::ReleaseTemporary(t);
  EXPECT_EQ(RenderTargets::Find(blur.GetRenderTargetId("_BlurTex")), t);  // still pooled
  // Release only makes the target idle. The pool frees it after kIdleFrames unused frames, and the
  // two extra frames step past that limit.
  Frames(static_cast<int>(RenderTargetPool::kIdleFrames) + 2);
  EXPECT_EQ(RenderTargets::Find(blur.GetRenderTargetId("_BlurTex")), nullptr);
}
