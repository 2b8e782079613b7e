#pragma once
// Assets loaded by path. A path is relative to the asset root, uses '/' and
// has no extension ("Avatars-assets/3"); each kind tries its extensions in
// order and reads the first file that exists: .png for textures and sprites,
// .wav then .ogg for audio clips, .ttf then .otf for fonts, .json then .txt
// for text. Loaded assets are cached per path and shared. A missing or
// damaged file gives null and one log line naming the path; the failure is
// remembered, so asking again stays quiet. Paths that would leave the root
// (absolute, "..") are refused the same way, since they may come from data
// files. The cache is process-wide and safe to use from any thread.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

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

  // Drops the cache and the remembered failures; holders keep their assets.
  static void UnloadAll();
};

}  // namespace engine
