#include "engine/resources/Resources.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include <stb_image.h>

#include "engine/audio/VorbisReader.h"
#include "engine/audio/WavReader.h"
#include "engine/core/Debug.h"
#include "engine/render/SpriteSheet.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

#ifdef NITRO_SOURCE_ASSETS
const char* const kDefaultRoot = NITRO_SOURCE_ASSETS;
#else
const char* const kDefaultRoot = "assets";
#endif

constexpr int kMaxPictureSide = 8192;

enum class Kind { Texture, Sprite, AudioClip, Font, Text };

const char* Noun(Kind kind) {
  switch (kind) {
    case Kind::Texture: return "texture";
    case Kind::Sprite: return "sprite";
    case Kind::AudioClip: return "audio clip";
    case Kind::Font: return "font";
    case Kind::Text: return "text";
  }
  return "asset";
}

using Bytes = std::vector<uint8_t>;
// Turns a file's bytes into an asset, or null with `error` set.
using Decoder = std::function<std::shared_ptr<void>(const Bytes&, const std::string& name, const std::string& ext,
                                                    std::string& error)>;
using Key = std::pair<Kind, std::string>;

// A folder's sprites.json, read once.
struct Sheet {
  std::map<std::string, Vector4> borders;
};

struct State {
  std::mutex mutex;
  fs::path root = kDefaultRoot;
  std::map<Key, std::shared_ptr<void>> cache;
  std::set<Key> failed;
  std::map<std::string, Sheet> sheets;  // by folder
};

State& Shared() {
  static State state;
  return state;
}

// Why `path` may not be used, or empty when it may.
std::string PathProblem(std::string_view path) {
  if (path.empty()) return "the path is empty";
  if (path.find('\0') != std::string_view::npos) return "the path contains a NUL character";
  if (path.find('\\') != std::string_view::npos) return "the path uses '\\'; resource paths use '/'";
  if (path.front() == '/' || fs::path(path).has_root_name()) return "the path is absolute";
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = std::min(path.find('/', start), path.size());
    if (path.substr(start, slash - start) == "..") return "the path leaves the asset folder";
    start = slash + 1;
  }
  return {};
}

std::string FileStem(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool ReadFile(const fs::path& file, Bytes& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "the file cannot be opened";
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size < 0) {
    error = "the file cannot be read";
    return false;
  }
  out.resize(static_cast<size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) {
    error = "the file cannot be read";
    return false;
  }
  return true;
}

std::shared_ptr<void> Load(State& s, Kind kind, std::string_view path, std::initializer_list<const char*> extensions,
                           const Decoder& decode) {
  Key key{kind, std::string(path)};
  if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
  if (s.failed.count(key)) return nullptr;
  auto fail = [&](const std::string& line) -> std::shared_ptr<void> {
    Debug::LogWarning("Resources: " + line);
    s.failed.insert(key);
    return nullptr;
  };

  if (std::string problem = PathProblem(path); !problem.empty()) {
    return fail(std::string("refused ") + Noun(kind) + " \"" + key.second + "\": " + problem);
  }
  fs::path file;
  std::string ext;
  for (const char* e : extensions) {
    fs::path candidate = s.root / (key.second + e);
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) {
      file = std::move(candidate);
      ext = e;
      break;
    }
  }
  if (file.empty()) {
    std::string tried;
    for (const char* e : extensions) tried += (tried.empty() ? "" : ", ") + std::string(e);
    return fail(std::string("no ") + Noun(kind) + " \"" + key.second + "\" in " + s.root.string() + " (looked for " +
                tried + ")");
  }
  Bytes bytes;
  std::string error;
  std::shared_ptr<void> asset;
  if (ReadFile(file, bytes, error)) asset = decode(bytes, FileStem(path), ext, error);
  if (!asset) {
    return fail(std::string(Noun(kind)) + " \"" + key.second + "\" is damaged: " + file.string() + ": " + error);
  }
  s.cache.emplace(std::move(key), asset);
  return asset;
}

std::shared_ptr<void> DecodeTexture(const Bytes& b, const std::string& name, const std::string&, std::string& error) {
  if (b.size() > static_cast<size_t>(INT32_MAX)) {
    error = "the file is too large for an image";
    return nullptr;
  }
  int w = 0;
  int h = 0;
  int channels = 0;
  // The header alone tells a picture too big to decode before memory goes on it.
  if (stbi_info_from_memory(b.data(), static_cast<int>(b.size()), &w, &h, &channels) &&
      (w > kMaxPictureSide || h > kMaxPictureSide)) {
    error = "the picture is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, more than " +
            std::to_string(kMaxPictureSide) + " a side";
    return nullptr;
  }
  stbi_uc* pixels = stbi_load_from_memory(b.data(), static_cast<int>(b.size()), &w, &h, &channels, 4);
  if (!pixels) {
    // stb's reasons are terse ("bad png sig"), and sometimes missing.
    const char* why = stbi_failure_reason();
    error = b.empty() ? "the file is empty"
                      : std::string("not a readable PNG") + (why && *why ? std::string(" (") + why + ")" : "");
    return nullptr;
  }
  std::vector<uint8_t> rgba(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return std::make_shared<Texture>(name, w, h, std::move(rgba));
}

std::shared_ptr<void> DecodeFont(const Bytes& b, const std::string& name, const std::string&, std::string& error) {
  auto font = std::make_shared<Font>();
  font->name = name;
  font->ttf = b;
  if (!font->face()) {
    error = font->error();
    return nullptr;
  }
  return font;
}

std::string Folder(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

fs::path SheetFile(const fs::path& root, const std::string& folder) {
  return (folder.empty() ? root : root / folder) / "sprites.json";
}

// The borders of a folder's sprites; a broken sheet is reported once and
// slices nothing (the start-up check refuses it before play).
const Sheet& SheetOf(State& s, const std::string& folder) {
  auto [it, fresh] = s.sheets.try_emplace(folder);
  if (!fresh) return it->second;
  const fs::path file = SheetFile(s.root, folder);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return it->second;
  Bytes bytes;
  std::string error;
  if (!ReadFile(file, bytes, error) ||
      !SpriteSheet::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                          it->second.borders, error)) {
    Debug::LogWarning("Resources: " + file.string() + ": " + error + "; its sprites are not sliced");
    it->second.borders.clear();
  }
  return it->second;
}

std::shared_ptr<Texture> LoadTextureLocked(State& s, std::string_view path) {
  return std::static_pointer_cast<Texture>(Load(s, Kind::Texture, path, {".png"}, DecodeTexture));
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  s.root = std::move(root);
  s.cache.clear();
  s.failed.clear();
  s.sheets.clear();
  s.sheets.clear();
}

std::filesystem::path Resources::Root() {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  return s.root;
}

void Resources::UnloadAll() {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  s.cache.clear();
  s.failed.clear();
  s.sheets.clear();
}

std::shared_ptr<Texture> Resources::LoadTexture(std::string_view path) {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  return LoadTextureLocked(s, path);
}

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view path) {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  Key key{Kind::Sprite, std::string(path)};
  if (auto it = s.cache.find(key); it != s.cache.end()) return std::static_pointer_cast<Sprite>(it->second);
  // The texture's own load reports (once) why there is no sprite.
  std::shared_ptr<Texture> texture = LoadTextureLocked(s, path);
  if (!texture) return nullptr;
  std::shared_ptr<Sprite> sprite = Sprite::FromTexture(std::move(texture));
  const Sheet& sheet = SheetOf(s, Folder(path));
  if (auto it = sheet.borders.find(FileStem(path)); it != sheet.borders.end()) {
    const std::string problem = SpriteSheet::BorderProblem(it->second, sprite->texture->width, sprite->texture->height);
    if (problem.empty()) sprite->border = it->second;
    else Debug::LogWarning("Resources: sprite \"" + key.second + "\": " + problem + "; it is not sliced");
  }
  s.cache.emplace(std::move(key), sprite);
  return sprite;
}

std::shared_ptr<AudioClip> Resources::LoadAudioClip(std::string_view path) {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  return std::static_pointer_cast<AudioClip>(Load(
      s, Kind::AudioClip, path, {".wav", ".ogg"},
      [](const Bytes& b, const std::string& name, const std::string& ext, std::string& error) -> std::shared_ptr<void> {
        if (ext == ".wav") return WavReader::Decode(b.data(), b.size(), name, error);
        return VorbisReader::Decode(b.data(), b.size(), name, error);
      }));
}

std::shared_ptr<Font> Resources::LoadFont(std::string_view path) {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  return std::static_pointer_cast<Font>(Load(s, Kind::Font, path, {".ttf", ".otf"}, DecodeFont));
}

std::shared_ptr<const std::string> Resources::LoadText(std::string_view path) {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  return std::static_pointer_cast<const std::string>(
      Load(s, Kind::Text, path, {".json", ".txt"},
           [](const Bytes& b, const std::string&, const std::string&, std::string&) -> std::shared_ptr<void> {
             return std::make_shared<std::string>(b.begin(), b.end());
           }));
}

std::vector<std::string> Resources::CheckAssets(const fs::path& root, const std::vector<std::string>& requiredFonts) {
  std::vector<std::string> problems;
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::follow_directory_symlink, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(it->path());
  }
  if (ec) problems.push_back(root.string() + ": cannot be listed: " + ec.message());
  std::sort(files.begin(), files.end());
  // Picture sizes by path without extension, for the sheets' borders.
  std::map<std::string, std::pair<int, int>> pictures;
  auto relative = [&](const fs::path& file) { return file.lexically_relative(root).generic_string(); };
  for (const fs::path& file : files) {
    const std::string ext = file.extension().string();
    const bool picture = ext == ".png";
    if (!picture && ext != ".ttf" && ext != ".otf") continue;
    Bytes bytes;
    std::string error;
    std::shared_ptr<void> asset;
    if (ReadFile(file, bytes, error)) {
      asset = picture ? DecodeTexture(bytes, file.stem().string(), ext, error) : DecodeFont(bytes, file.stem().string(), ext, error);
    }
    if (!asset) {
      problems.push_back(relative(file) + ": " + error);
      continue;
    }
    if (picture) {
      const auto& t = *std::static_pointer_cast<Texture>(asset);
      pictures[relative(fs::path(file).replace_extension())] = {t.width, t.height};
    }
  }
  for (const fs::path& file : files) {
    if (file.filename() != "sprites.json") continue;
    Bytes bytes;
    std::string error;
    std::map<std::string, Vector4> borders;
    if (!ReadFile(file, bytes, error) ||
        !SpriteSheet::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), borders,
                            error)) {
      problems.push_back(relative(file) + ": " + error);
      continue;
    }
    const std::string folder = relative(file.parent_path());
    for (const auto& [name, border] : borders) {
      const std::string picture = folder == "." ? name : folder + "/" + name;
      auto it = pictures.find(picture);
      if (it == pictures.end()) {
        if (!fs::exists(root / (picture + ".png"), ec)) problems.push_back(relative(file) + ": \"" + name + "\": there is no picture " + picture + ".png");
        continue;  // a damaged picture is reported by itself
      }
      if (std::string problem = SpriteSheet::BorderProblem(border, it->second.first, it->second.second); !problem.empty()) {
        problems.push_back(relative(file) + ": \"" + name + "\": " + problem);
      }
    }
  }
  for (const std::string& font : requiredFonts) {
    if (!fs::is_regular_file(root / (font + ".ttf"), ec) && !fs::is_regular_file(root / (font + ".otf"), ec)) {
      problems.push_back(font + ".ttf: the font is missing (looked for .ttf and .otf)");
    }
  }
  return problems;
}

}  // namespace engine
