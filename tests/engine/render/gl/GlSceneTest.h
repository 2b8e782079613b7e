#pragma once
// A headless-clocked world drawn by the real GL renderer into a small
// window, with helpers to build props and read pixels back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/resources/Resources.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/GlTestContext.h"

struct Rgb {
  int r = 0, g = 0, b = 0;
  int Sum() const { return r + g + b; }
};

class GlSceneTest : public WorldTest {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 180;

  void SetUp() override {
    std::string reason;
    gl_ = GlTestContext::Create(kWidth, kHeight, reason);
    if (!gl_) GTEST_SKIP() << "no OpenGL 3.3 window here: " << reason;
    engine::Resources::SetRoot(NITRO_SOURCE_ASSETS);
    engine::Screen::SetResolution(kWidth, kHeight);
    std::string error;
    renderer = engine::GlRenderer::Install(world, error);
    ASSERT_NE(renderer, nullptr) << error;
  }

  void TearDown() override {
    if (renderer) renderer->Shutdown();
  }

  // One frame drawn, then the window's pixels read back (top row first).
  void Draw(int frames = 1) {
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver compiles shader code as it first draws and keeps blocks
    // the leak check cannot trace once the driver is unloaded at exit.
    __lsan::ScopedDisabler driverAllocations;
#endif
    Frames(frames);
    ASSERT_TRUE(renderer->ReadFrame(pixels_, width_, height_));
  }
  // x from the left, y from the bottom, as screen points are.
  Rgb At(int x, int y) const {
    const size_t i = (static_cast<size_t>(height_ - 1 - y) * width_ + x) * 3;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  Rgb At(engine::Vector3 screenPoint) const {
    return At(static_cast<int>(screenPoint.x), static_cast<int>(screenPoint.y));
  }

  engine::Camera* MakeCamera(engine::Vector3 position, engine::Vector3 target,
                             engine::CameraClearFlags clear = engine::CameraClearFlags::SolidColor) {
    engine::GameObject* go = engine::GameObject::Create("Camera");
    go->transform()->position(position);
    go->transform()->LookAt(target);
    auto* cam = go->AddComponent<engine::Camera>();
    cam->clearFlags = clear;
    cam->backgroundColor = engine::Color::black;
    return cam;
  }

  engine::GameObject* MakeProp(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                               std::shared_ptr<engine::Material> material, engine::Vector3 position) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->position(position);
    go->AddComponent<engine::MeshFilter>(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>(std::move(material));
    return go;
  }

  static std::shared_ptr<engine::Material> Surface(engine::ShaderKind kind, engine::Color color) {
    auto m = std::make_shared<engine::Material>("Test " + std::to_string(static_cast<int>(kind)), kind);
    m->color = color;
    return m;
  }

  engine::Light* MakeSun(engine::Vector3 eulerDegrees, bool shadows) {
    auto* light = engine::GameObject::Create("Sun")->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    light->shadows = shadows;
    light->transform()->localRotation(engine::EulerDegrees(eulerDegrees));
    return light;
  }

  engine::RenderSettings& Settings() { return world.Subsystem<engine::RenderSettings>(); }

  std::unique_ptr<GlTestContext> gl_;
  engine::GlRenderer* renderer = nullptr;
  std::vector<uint8_t> pixels_;
  int width_ = 0, height_ = 0;
};
