#pragma once
// A debug scene of the game's UI look, to judge it in a real window at any
// aspect: the garage backdrop; sliced panels and buttons at several sizes;
// titles and numbers in the display font with outlines; wrapped body text
// with a drop shadow; icon glyphs; coin, gem, star, lock, video badge,
// nitro flame, level plates and stat bars. Its bars sit in a safe area, so
// `--safe-area L,T,R,B` shows how a phone's notch moves them; its buttons
// press and spring back. Start it with `--scene UiShowcase`.
namespace game {

class UiShowcaseScene {
 public:
  static constexpr const char* kName = "UiShowcase";

  static void Register();
  static void Build();
};

}  // namespace game
