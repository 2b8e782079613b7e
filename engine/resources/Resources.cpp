/*
 * Finds, reads and decodes asset files, keeping one result per kind and path in a process-wide
 * state. Each public loader locks that state's mutex and hands Load its extensions and a decoder;
 * Load answers from the cache or the failure set, or else checks the path, picks a file, reads it
 * and decodes it. Sprites are the exception: they are built on the cached texture. The lock is
 * held through reading and decoding, so loads on different threads run one after another.
 */
#include "engine/resources/Resources.h"

#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include <stb_image.h>
#include <stb_truetype.h>

#include "engine/audio/VorbisReader.h"
#include "engine/audio/WavReader.h"
#include "engine/core/Debug.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

#ifdef NITRO_SOURCE_ASSETS
const char* const kDefaultRoot = NITRO_SOURCE_ASSETS;
#else
const char* const kDefaultRoot = "assets";
#endif

// Part of the cache key, so a texture and a sprite of the same path are separate entries. The kind
// also tells which type a cached void pointer really has, which the casts in the loaders rely on.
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

// The mutex guards the other three members. A key enters `failed` only when its load fails, and
// then stays until SetRoot or UnloadAll clears the set.
struct State {
  std::mutex mutex;
  fs::path root = kDefaultRoot;
  std::map<Key, std::shared_ptr<void>> cache;
  std::set<Key> failed;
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
  // A root name is a drive prefix such as "C:" on Windows, which would otherwise replace the asset
  // root when the two are joined.
  if (path.front() == '/' || fs::path(path).has_root_name()) return "the path is absolute";
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = std::min(path.find('/', start), path.size());
    // Only a whole segment counts: "a/../b" is refused, "a..b" is allowed.
    if (path.substr(start, slash - start) == "..") return "the path leaves the asset folder";
    start = slash + 1;
  }
  return {};
}

// Cuts the folders only, since resource paths carry no extension: "ui/icons/coin" gives "coin",
// and a dot in the last part stays.
std::string FileStem(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Replaces `out` with the whole file. An empty file succeeds with no bytes, leaving the decoder to
// decide whether that is acceptable.
bool ReadFile(const fs::path& file, Bytes& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "the file cannot be opened";
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  // tellg gives -1 when the seek or the stream failed; without this test the cast below would ask
  // for a huge buffer.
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

// The caller must hold the state's mutex and must cast the result to the type that belongs to
// `kind`. Failures of every sort end in `fail`, so each is logged once and later calls return null
// before touching the disk.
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
    // The extension is appended, not substituted, so "v1.2" becomes "v1.2.png".
    fs::path candidate = s.root / (key.second + e);
    std::error_code ec;
    // The error code overload makes an unreachable candidate count as absent instead of throwing.
    if (fs::is_regular_file(candidate, ec)) {
      file = std::move(candidate);
      ext = e;
      // The first existing file decides. If a .wav is there but damaged, the .ogg beside it is not
      // tried.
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
  // A failed read leaves `asset` null with `error` set, so it is reported the same way as a failed
  // decode.
  if (ReadFile(file, bytes, error)) asset = decode(bytes, FileStem(path), ext, error);
  if (!asset) {
    return fail(std::string(Noun(kind)) + " \"" + key.second + "\" is damaged: " + file.string() + ": " + error);
  }
  // The key is moved only here, because `fail` reads it by reference and no failure can follow.
  s.cache.emplace(std::move(key), asset);
  return asset;
}

uint32_t Be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}
uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

// The table directory and the tables the rasteriser reads must lie inside the
// file: stb_truetype itself trusts every offset it finds.
bool CheckFont(const Bytes& b, std::string& error) {
  const size_t n = b.size();
  const uint8_t* d = b.data();
  if (n < 12) {
    error = "too short for a font";
    return false;
  }
  size_t start = 0;
  if (Be32(d) == 0x74746366) {  // 'ttcf': a collection, of which the first font is used
    if (n < 16 || Be32(d + 8) == 0) {
      error = "font collection without fonts";
      return false;
    }
    start = Be32(d + 12);
    // `n` is at least 12 here, so the subtraction cannot wrap, and the 12-byte font header read
    // next lies inside the file.
    if (start > n - 12) {
      error = "font collection points past the end of the file";
      return false;
    }
  }
  const uint32_t version = Be32(d + start);
  if (version != 0x00010000 && version != 0x4F54544F /*OTTO*/ && version != 0x74727565 /*true*/) {
    error = "not a TrueType or OpenType font";
    return false;
  }
  const size_t tables = Be16(d + start + 4);
  // Each table record takes 16 bytes after the 12-byte header: a font at offset 0 with 10 tables
  // needs 12 + 160 = 172 bytes.
  if (start + 12 + tables * 16 > n) {
    error = "the table directory runs past the end of the file";
    return false;
  }
  std::map<std::string, std::pair<size_t, size_t>> found;  // offset, length
  for (size_t i = 0; i < tables; ++i) {
    const uint8_t* rec = d + start + 12 + i * 16;
    const std::string tag(reinterpret_cast<const char*>(rec), 4);
    const size_t offset = Be32(rec + 8);
    const size_t length = Be32(rec + 12);
    // Comparing with `n - offset` rather than adding the two keeps the sum from overflowing where
    // size_t has 32 bits.
    if (offset > n || length > n - offset) {
      error = "table '" + tag + "' runs past the end of the file";
      return false;
    }
    // With duplicate tags the first record is kept.
    found.emplace(tag, std::make_pair(offset, length));
  }
  // Tests that a table exists and has at least `minLength` bytes, setting `error` if not; a
  // minimum of 0 tests presence alone.
  auto needs = [&](const char* tag, size_t minLength) {
    auto it = found.find(tag);
    if (it == found.end()) {
      error = std::string("table '") + tag + "' is missing";
      return false;
    }
    if (it->second.second < minLength) {
      error = std::string("table '") + tag + "' is too short";
      return false;
    }
    return true;
  };
  if (!needs("head", 54) || !needs("hhea", 36) || !needs("hmtx", 4) || !needs("cmap", 4)) return false;
  const auto [cmapOffset, cmapLength] = found["cmap"];
  // The cmap header is 4 bytes and each encoding record 8, so 3 encodings need 28 bytes. The count
  // itself can be read because `needs` has assured 4 bytes.
  if (4 + 8 * static_cast<size_t>(Be16(d + cmapOffset + 2)) > cmapLength) {
    error = "table 'cmap' lists more encodings than it holds";
    return false;
  }
  if (found.count("maxp") && !needs("maxp", 6)) return false;
  // Fonts with a "CFF " table keep their outlines there; the others need both glyf and loca.
  if (!found.count("CFF ") && (!needs("glyf", 0) || !needs("loca", 0))) return false;
  stbtt_fontinfo info;
  // Runs last, since it follows the offsets checked above. The info is discarded; only whether it
  // could be set up matters.
  if (!stbtt_InitFont(&info, d, static_cast<int>(start))) {
    error = "the font has no usable character map or outlines";
    return false;
  }
  return true;
}

std::shared_ptr<void> DecodeTexture(const Bytes& b, const std::string& name, const std::string&, std::string& error) {
  // stb_image takes the length as an int, so a larger size would not survive the cast.
  if (b.size() > static_cast<size_t>(INT32_MAX)) {
    error = "the file is too large for an image";
    return nullptr;
  }
  int w = 0;
  int h = 0;
  int channels = 0;
  // The final 4 asks for RGBA whatever the file holds, so the buffer is w * h * 4 bytes: 24 for a
  // 2 x 3 image.
  stbi_uc* pixels = stbi_load_from_memory(b.data(), static_cast<int>(b.size()), &w, &h, &channels, 4);
  if (!pixels) {
    const char* why = stbi_failure_reason();
    error = why ? why : "not a readable PNG";
    return nullptr;
  }
  std::vector<uint8_t> rgba(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return std::make_shared<Texture>(name, w, h, std::move(rgba));
}

// For callers already holding the mutex. It is not recursive, so LoadSprite would deadlock if it
// called LoadTexture.
std::shared_ptr<Texture> LoadTextureLocked(State& s, std::string_view path) {
  return std::static_pointer_cast<Texture>(Load(s, Kind::Texture, path, {".png"}, DecodeTexture));
}

}  // namespace

// Root, cache and failures change under one lock, so no load can pair the new root with an asset
// from the old one.
void Resources::SetRoot(std::filesystem::path root) {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  s.root = std::move(root);
  s.cache.clear();
  s.failed.clear();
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
  // No failure is recorded for the sprite. The next call asks for the texture again, which answers
  // null quietly from its own record.
  if (!texture) return nullptr;
  std::shared_ptr<Sprite> sprite = Sprite::FromTexture(std::move(texture));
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
  return std::static_pointer_cast<Font>(
      Load(s, Kind::Font, path, {".ttf", ".otf"},
           [](const Bytes& b, const std::string& name, const std::string&, std::string& error) -> std::shared_ptr<void> {
             if (!CheckFont(b, error)) return nullptr;
             auto font = std::make_shared<Font>();
             font->name = name;
             // The whole file is copied into the font, including any other fonts of a collection.
             font->ttf = b;
             return font;
           }));
}

std::shared_ptr<const std::string> Resources::LoadText(std::string_view path) {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  return std::static_pointer_cast<const std::string>(
      Load(s, Kind::Text, path, {".json", ".txt"},
           [](const Bytes& b, const std::string&, const std::string&, std::string&) -> std::shared_ptr<void> {
             // Bytes are taken as they are, with no check of encoding or syntax. An empty file
             // gives an empty string, not null.
             return std::make_shared<std::string>(b.begin(), b.end());
           }));
}

}  // namespace engine
