// SDL's events reaching the input state and the behaviours.
#include "engine/platform/sdl/SdlEventPump.h"

#include <SDL.h>

#include "TestWorld.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/gl/GlTestContext.h"

using namespace engine;

TEST(SdlEventPumpAccelerationTest, ReadingsBecomeMultiplesOfGravityTurnedToTheScreen) {
  using O = SdlEventPump::Orientation;
  const float g = static_cast<float>(SDL_STANDARD_GRAVITY);
  struct Case {
    Vector3 sdl;  // m/s², device axes, +g away from the ground
    O orientation;
    Vector3 expected;
  };
  const Case cases[] = {
      {{0, 0, g}, O::Portrait, {0, 0, -1}},             // flat on a table, face up
      {{0, g, 0}, O::Portrait, {0, -1, 0}},             // held upright
      {{0, g, 0}, O::PortraitFlipped, {0, 1, 0}},       // upside down on screen
      {{g, 0, 0}, O::Landscape, {0, -1, 0}},            // right side up: upright on screen
      {{-g, 0, 0}, O::LandscapeFlipped, {0, -1, 0}},    // left side up: upright on screen
      {{0, g * 0.5f, 0}, O::Landscape, {0.5f, 0, 0}},   // tilted: steering in landscape reads x
  };
  for (const Case& c : cases) {
    const Vector3 a = SdlEventPump::ToAcceleration(c.sdl, c.orientation);
    SCOPED_TRACE(static_cast<int>(c.orientation));
    EXPECT_NEAR(a.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(a.y, c.expected.y, 1e-5f);
    EXPECT_NEAR(a.z, c.expected.z, 1e-5f);
  }
}

namespace {

class PauseProbe : public Behaviour {
 public:
  std::vector<bool> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event Key(Uint32 type, SDL_Scancode code) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

}  // namespace

class SdlEventPumpTest : public WorldTest {};

TEST_F(SdlEventPumpTest, MouseKeysFocusAndQuitReachTheGame) {
  NITRO_REQUIRE_GL(gl, 320, 200);
  SdlEventPump pump(*gl->window);
  EXPECT_EQ(Screen::width(), gl->window->drawableWidth());
  auto* probe = GameObject::Create("Probe")->AddComponent<PauseProbe>();

  // The left button at window (40, 50) is a touch, counted from the bottom.
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 40;
  down.button.y = 50;
  Push(down);
  // A mouse event SDL made from a finger is not a second touch.
  SDL_Event fromFinger = down;
  fromFinger.button.which = SDL_TOUCH_MOUSEID;
  fromFinger.button.x = 300;
  Push(fromFinger);
  Push(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
  Push(Key(SDL_KEYDOWN, SDL_SCANCODE_F12));
  ASSERT_TRUE(pump.Pump(world));
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  const float scale = gl->window->pixelScale();
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 40 * scale);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, static_cast<float>(gl->window->drawableHeight()) - 50 * scale);
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  EXPECT_TRUE(pump.TakeScreenshotRequest());
  EXPECT_FALSE(pump.TakeScreenshotRequest());

  // Focus lost: the game hears of the pause and nothing stays held.
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(focus);
  ASSERT_TRUE(pump.Pump(world));
  Frames(2);
  EXPECT_TRUE(pump.paused());
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  EXPECT_FALSE(Input::GetMouseButton(0));
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  Push(focus);
  Push(focus);  // told twice, heard once
  ASSERT_TRUE(pump.Pump(world));
  EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_FALSE(pump.Pump(world));
}
