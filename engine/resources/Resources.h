#pragma once
// Assets loaded by path. A path is relative to the asset root, uses '/' and
// has no extension ("Avatars-assets/3"); each kind tries its extensions in
// order and reads the first file that exists: .png for textures and sprites,
// .wav then .ogg for audio clips, .ttf then .otf for fonts, .json then .txt
// for text. Loaded assets are cached per path and shared. A missing or
// damaged file gives null and one log line naming the path; the failure is
// remembered, so asking again stays quiet. Paths that would leave the root
// (absolute, "..") are refused the same way, since they may come from data
// files. The cache is process-wide and safe to use from any thread. A
// sprite takes its nine-slice border from the sprites.json of its folder
// (see SpriteSheet).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace engine {

class Resources {
 public:
  // A new root forgets everything cached and every remembered failure.
  static void SetRoot(std::filesystem::path root);
  static std::filesystem::path Root();

  static std::shared_ptr<Texture> LoadTexture(std::string_view path);
  // The whole texture of the same path as one sprite.
  static std::shared_ptr<Sprite> LoadSprite(std::string_view path);
  static std::shared_ptr<AudioClip> LoadAudioClip(std::string_view path);
  static std::shared_ptr<Font> LoadFont(std::string_view path);
  static std::shared_ptr<const std::string> LoadText(std::string_view path);

  // The start-up check of the shipped assets under `root`: decodes every
  // picture (.png) and font (.ttf, .otf), reads every sprites.json against
  // its pictures, and looks for the fonts the game cannot do without (paths
  // as LoadFont takes them). One line per problem, naming the file from the
  // root and what is wrong ("fonts/x.ttf: not a readable font (...)"); empty
  // when everything can be used. Reads the files afresh; the cache is left alone.
  static std::vector<std::string> CheckAssets(const std::filesystem::path& root,
                                              const std::vector<std::string>& requiredFonts);

  // Drops the cache and the remembered failures; holders keep their assets.
  static void UnloadAll();
};

}  // namespace engine
