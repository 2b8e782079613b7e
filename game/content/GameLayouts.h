#pragma once
// The game's side of the layouts: the components a layout file may name
// beyond the engine's widgets (the screen mark KTScreen, the screens and
// bars with their handler tables, the driving controls), registered by type
// name, and the loading of every layout with the theme at start-up. Scene
// builders then build panels with engine::LayoutLibrary::Build.
//
// A new screen: give its class a static DeclareLayout (see
// engine/ui/LayoutBinding.h), add one RegisterLayoutComponent line in
// GameLayouts.cpp, and write its file under assets/layouts/<Scene>/.
#include <filesystem>
#include <string>


namespace game {

class GameLayouts {
 public:
  // Folder of the layouts both scenes build (the rating pop-up, the loader).
  static constexpr const char* kCommon = "Common";

  // Idempotent.
  static void Register();
  // Registers, then reads and checks the theme and every layout; false with
  // the message naming the file, the element path and the field.
  static bool Load(const std::filesystem::path& assetsRoot, std::string& error);
  // Live editing (F5 of a windowed run): the active scene's layouts and the
  // common ones read again, and every panel built from them rebuilt in its
  // place, shown or hidden as it was. A broken file is logged and changes
  // nothing. A rebuilt screen starts afresh: what code had handed it is gone.
  static bool ReloadActiveScene(const std::filesystem::path& assetsRoot);
};

}  // namespace game
