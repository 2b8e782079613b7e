/*
 * Exercises the Resources loaders and the start-up asset check against real files in a temporary
 * folder. Each test writes pictures, sounds, fonts or text below a fresh root, loads them by path
 * without extension, and looks at both the returned asset and the lines Debug captured. Resources
 * and Debug hold state for the whole process, so the fixture points them at its own folder before
 * a test and puts the root and stderr output back afterwards. Failures are cached like assets,
 * which is why many tests load the same path twice and still expect one line.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <unistd.h>

#include <stb_image_write.h>

#include "engine/audio/AudioTestClips.h"
#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A minimal TrueType font: one empty glyph and a Unicode character map.
std::vector<uint8_t> TinyFont() {
  // The helpers append big-endian numbers, as TrueType stores them. be32 is two be16 calls, high
  // half first.
  auto be16 = [](std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
  };
  auto be32 = [&](std::vector<uint8_t>& b, uint32_t v) {
    be16(b, v >> 16);
    be16(b, v & 0xFFFF);
  };
  std::vector<std::pair<std::string, std::vector<uint8_t>>> tables;
  std::vector<uint8_t> cmap;
  be16(cmap, 0), be16(cmap, 1);                  // version, one encoding
  be16(cmap, 3), be16(cmap, 1), be32(cmap, 12);  // Windows Unicode BMP
  // The length 24 covers this whole subtable: 6 bytes here, 8 in the next line and 10 in the one
  // after. Changing the segments means changing it too.
  be16(cmap, 4), be16(cmap, 24), be16(cmap, 0);  // format 4, length, language
  be16(cmap, 2), be16(cmap, 2), be16(cmap, 0), be16(cmap, 0);
  // The single segment runs from 0xFFFF to 0xFFFF, the end marker format 4 requires. Its delta of
  // 1 wraps 0xFFFF round to glyph 0, so no character maps to a real glyph.
  be16(cmap, 0xFFFF), be16(cmap, 0), be16(cmap, 0xFFFF), be16(cmap, 1), be16(cmap, 0);
  tables.emplace_back("cmap", cmap);
  std::vector<uint8_t> glyf;
  tables.emplace_back("glyf", glyf);
  std::vector<uint8_t> head(54, 0);
  // Version 1, the magic number 0x5F0F3CF5 and 1000 units per em (0x03E8). The zero left at byte
  // 50 selects 16-bit loca entries, which the loca table below relies on.
  head[1] = 1, head[12] = 0x5F, head[13] = 0x0F, head[14] = 0x3C, head[15] = 0xF5, head[18] = 0x03, head[19] = 0xE8;
  tables.emplace_back("head", head);
  std::vector<uint8_t> hhea(36, 0);
  // Byte 35 is the low half of the metric count: one entry, matching the single pair in hmtx.
  hhea[1] = 1, hhea[35] = 1;
  tables.emplace_back("hhea", hhea);
  std::vector<uint8_t> hmtx;
  be16(hmtx, 500), be16(hmtx, 0);
  tables.emplace_back("hmtx", hmtx);
  std::vector<uint8_t> loca;
  // One glyph needs two offsets, its start and its end. Both are 0, so the glyph has no outline
  // and glyf can stay empty.
  be16(loca, 0), be16(loca, 0);
  tables.emplace_back("loca", loca);
  std::vector<uint8_t> maxp;
  // Version 0.5 of maxp carries nothing but the glyph count, here 1.
  be32(maxp, 0x00005000), be16(maxp, 1);
  tables.emplace_back("maxp", maxp);

  std::vector<uint8_t> out;
  be32(out, 0x00010000), be16(out, static_cast<uint32_t>(tables.size())), be16(out, 0), be16(out, 0), be16(out, 0);
  // Bodies begin after the 12-byte header and one 16-byte record per table: 12 + 16 * 7 = 124 for
  // the seven tables here.
  size_t offset = 12 + 16 * tables.size();
  for (const auto& [tag, body] : tables) {
    out.insert(out.end(), tag.begin(), tag.end());
    // Checksum (left zero), offset and unpadded length complete the record after its tag.
    be32(out, 0), be32(out, static_cast<uint32_t>(offset)), be32(out, static_cast<uint32_t>(body.size()));
    // Rounds up to a multiple of 4, so the 54-byte head takes 56. The loop that writes the bodies
    // must pad the same way, or the offsets recorded here would point into the wrong table.
    offset += (body.size() + 3) & ~size_t{3};
  }
  for (const auto& [tag, body] : tables) {
    out.insert(out.end(), body.begin(), body.end());
    out.resize((out.size() + 3) & ~size_t{3}, 0);
  }
  return out;
}

// Gives an empty vector when the file cannot be opened, so callers assert on the size before using
// the bytes.
std::vector<uint8_t> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ResourcesTest : public ::testing::Test {
 protected:
  // Process id plus counter keeps folders apart, both between tests in one run and between test
  // processes running side by side. The old root is read before SetRoot replaces it, since the
  // destructor needs it.
  ResourcesTest() {
    static std::atomic<int> counter{0};
    base_ = fs::temp_directory_path() / ("nitro-resources-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    root_ = base_ / "assets";
    fs::create_directories(root_);
    previousRoot_ = Resources::Root();
    Resources::SetRoot(root_);
    Debug::SetStderr(false);
    Debug::ClearCapture();
  }
  ~ResourcesTest() override {
    Resources::SetRoot(previousRoot_);
    Debug::SetStderr(true);
    std::error_code ec;
    // The error_code overload reports failure without throwing a filesystem error, which would end
    // the program if it escaped a destructor.
    fs::remove_all(base_, ec);
  }

  // Creates the folders in between, so a test can name a nested path straight away, even after the
  // root was removed.
  void Write(const std::string& relative, const std::vector<uint8_t>& bytes) {
    const fs::path file = root_ / relative;
    fs::create_directories(file.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before a loader opens the file.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
  }
  void Write(const std::string& relative, const std::string& text) {
    Write(relative, std::vector<uint8_t>(text.begin(), text.end()));
  }
  // A 2x2 RGBA picture: red, green / blue, half-transparent white.
  void WritePng(const fs::path& file) {
    fs::create_directories(file.parent_path());
    const uint8_t pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    // The last argument is the row stride: 2 pixels of 4 bytes. A failed ASSERT leaves this helper
    // only; the calling test goes on.
    ASSERT_TRUE(stbi_write_png(file.c_str(), 2, 2, 4, pixels, 8));
  }
  std::vector<uint8_t> Wav() {
    audiotest::WavFile wav;
    wav.channels = 2;
    wav.rate = 44100;
    // Six values over two channels make three frames. All are multiples of an eighth, which a
    // float holds exactly, so a test can compare them without a tolerance.
    for (double v : {0.0, 0.5, -0.25, 0.75, -1.0, 0.125}) wav.Add(v);
    return wav.Bytes();
  }
  // Counts lines, not occurrences: a line that holds the text twice adds one.
  static int LinesMentioning(const std::string& text) {
    int n = 0;
    for (const auto& line : Debug::Captured()) n += line.find(text) != std::string::npos;
    return n;
  }

  // The root lies one level below base_, which leaves room for files that exist but are outside
  // the root. Removing base_ clears both.
  fs::path base_;
  fs::path root_;
  fs::path previousRoot_;
};

using Loader = std::function<bool(std::string_view)>;  // true when an asset came back

struct KindCase {
  const char* label;
  Loader load;
};

// The order matters: the damaged-file test picks loaders by index, 0 for texture up to 3 for font.
const KindCase kKinds[] = {
    {"texture", [](std::string_view p) { return Resources::LoadTexture(p) != nullptr; }},
    {"sprite", [](std::string_view p) { return Resources::LoadSprite(p) != nullptr; }},
    {"audio", [](std::string_view p) { return Resources::LoadAudioClip(p) != nullptr; }},
    {"font", [](std::string_view p) { return Resources::LoadFont(p) != nullptr; }},
    {"text", [](std::string_view p) { return Resources::LoadText(p) != nullptr; }},
};

}  // namespace

TEST_F(ResourcesTest, MissingFileGivesNullAndOneLineNamingThePath) {
  for (const KindCase& kind : kKinds) {
    Debug::ClearCapture();
    // Each kind gets a path of its own. A sprite loads its texture first, so with a shared path
    // the texture's remembered failure would leave the sprite with no line to log.
    const std::string path = std::string("Avatars-assets/missing-") + kind.label;
    EXPECT_FALSE(kind.load(path)) << kind.label;
    EXPECT_FALSE(kind.load(path)) << kind.label;
    EXPECT_FALSE(kind.load(path)) << kind.label;
    EXPECT_EQ(LinesMentioning("\"" + path + "\""), 1) << kind.label;
    EXPECT_EQ(Debug::Captured().size(), 1u) << kind.label;
  }
}

TEST_F(ResourcesTest, DamagedFilesGiveNullAndOneLineEach) {
  // The eight signature bytes are right and what follows is junk, so a look at the signature alone
  // would accept this file.
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<uint8_t> cutWav = Wav();
  // Shortens the data while the RIFF header keeps its old size, the mismatch the last expectation
  // looks for.
  cutWav.resize(cutWav.size() - 5);
  std::vector<uint8_t> cutFont = TinyFont();
  // Forty bytes end inside the second record of the 124-byte header and directory.
  cutFont.resize(40);
  std::vector<uint8_t> ogg(300, 0x42);
  Write("bad/picture.png", png);
  Write("bad/cut.wav", cutWav);
  Write("bad/noise.ogg", ogg);
  Write("bad/cut.ttf", cutFont);
  Write("bad/words.ttf", std::string("this is not a font at all, just some words"));
  const std::vector<std::pair<std::string, Loader>> cases = {
      {"bad/picture", kKinds[0].load}, {"bad/picture", kKinds[1].load}, {"bad/cut", kKinds[2].load},
      {"bad/noise", kKinds[2].load},   {"bad/cut", kKinds[3].load},     {"bad/words", kKinds[3].load},
  };
  for (const auto& [path, load] : cases) {
    EXPECT_FALSE(load(path)) << path;
    EXPECT_FALSE(load(path)) << path;
  }
  // The sprite reports nothing of its own: the texture it needs already did.
  EXPECT_EQ(Debug::Captured().size(), 5u);
  // At least one, not exactly one: "bad/cut" names both a WAV and a font, and each failure logs
  // its own line.
  for (const char* path : {"bad/picture", "bad/cut", "bad/noise", "bad/words"}) {
    EXPECT_GE(LinesMentioning(std::string("\"") + path + "\" is damaged"), 1) << path;
  }
  EXPECT_TRUE(Debug::AnyCapturedMatches("audio clip \"bad/cut\" is damaged: .*cut\\.wav: RIFF header says"));
}

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefusedWithoutReadingThem) {
  // This picture really exists where "../outside" leads, so a null result cannot be put down to a
  // missing file.
  WritePng(base_ / "outside.png");
  WritePng(root_ / "inside.png");
  const std::vector<std::string> paths = {"../outside", "sub/../../outside", (base_ / "outside").string(),
                                          "sub\\..\\..\\outside", "", "sub/../inside"};
  for (const std::string& path : paths) {
    EXPECT_FALSE(Resources::LoadTexture(path)) << path;
    EXPECT_FALSE(Resources::LoadTexture(path)) << path;
  }
  // Twelve loads give six lines: a refusal is logged once per path. "sub/../inside" counts too,
  // although it would resolve to a picture within the root.
  EXPECT_EQ(Debug::Captured().size(), paths.size());
  EXPECT_EQ(LinesMentioning("refused texture"), static_cast<int>(paths.size()));
  EXPECT_TRUE(Debug::AnyCapturedMatches("refused texture \"\\.\\./outside\": the path leaves the asset folder"));
  EXPECT_TRUE(Resources::LoadTexture("inside"));
}

TEST_F(ResourcesTest, CacheHitsReturnTheSameAssetUntilUnloaded) {
  WritePng(root_ / "ui/coin.png");
  Write("sfx/click.wav", Wav());
  Write("fonts/main.ttf", TinyFont());
  Write("data/levels.json", std::string("{}"));

  auto texture = Resources::LoadTexture("ui/coin");
  auto sprite = Resources::LoadSprite("ui/coin");
  auto clip = Resources::LoadAudioClip("sfx/click");
  auto font = Resources::LoadFont("fonts/main");
  auto text = Resources::LoadText("data/levels");
  ASSERT_TRUE(texture && sprite && clip && font && text);
  EXPECT_EQ(Resources::LoadTexture("ui/coin"), texture);
  EXPECT_EQ(Resources::LoadSprite("ui/coin"), sprite);
  EXPECT_EQ(sprite->texture, texture);  // one decoded picture behind both
  EXPECT_EQ(Resources::LoadAudioClip("sfx/click"), clip);
  EXPECT_EQ(Resources::LoadFont("fonts/main"), font);
  EXPECT_EQ(Resources::LoadText("data/levels"), text);

  Resources::UnloadAll();
  auto reloaded = Resources::LoadTexture("ui/coin");
  ASSERT_TRUE(reloaded);
  // The old texture is still held here, so its address cannot be reused and a different pointer
  // does mean a new object.
  EXPECT_NE(reloaded, texture);
  EXPECT_EQ(texture->pixels, reloaded->pixels);  // holders keep theirs; the file is read again
  EXPECT_TRUE(Debug::Captured().empty());
}

TEST_F(ResourcesTest, NewRootForgetsCachedAssetsAndFailures) {
  EXPECT_FALSE(Resources::LoadText("notes"));
  Write("notes.txt", std::string("now here"));
  EXPECT_FALSE(Resources::LoadText("notes"));  // the failure is remembered
  // Setting the same root again is enough to drop the remembered failure, so the file written
  // meanwhile is found.
  Resources::SetRoot(root_);
  auto text = Resources::LoadText("notes");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "now here");
}

TEST_F(ResourcesTest, PngDecodesToRgbaRowsFromTheTop) {
  WritePng(root_ / "Avatars-assets/7.png");
  auto texture = Resources::LoadTexture("Avatars-assets/7");
  ASSERT_TRUE(texture);
  // The name is the last part of the path, without folder or extension.
  EXPECT_EQ(texture->name, "7");
  EXPECT_EQ(texture->width, 2);
  EXPECT_EQ(texture->height, 2);
  EXPECT_EQ(texture->pixels, (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}));
  auto sprite = Resources::LoadSprite("Avatars-assets/7");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->size(), Vector2(2, 2));
}

TEST_F(ResourcesTest, WavFileRoundTripsItsSamples) {
  Write("sfx/beep.wav", Wav());
  auto clip = Resources::LoadAudioClip("sfx/beep");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "beep");
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 44100);
  // samples() counts frames, so six values in two channels give 3.
  ASSERT_EQ(clip->samples(), 3);
  const float expected[6] = {0.0f, 0.5f, -0.25f, 0.75f, -1.0f, 0.125f};
  // Values are interleaved: i = 3 is frame 1, channel 1, the 0.75.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(clip->Sample(i / 2, i % 2), expected[i]) << i;
}

TEST_F(ResourcesTest, EachKindTriesItsExtensionsInOrder) {
  const std::vector<uint8_t> ogg = ReadBytes(fs::path(NITRO_FIXTURES) / "audio/tone440.ogg");
  ASSERT_FALSE(ogg.empty());
  Write("music/tone.ogg", ogg);
  auto tone = Resources::LoadAudioClip("music/tone");
  ASSERT_TRUE(tone);
  // The two recordings differ in rate, 22050 for the Ogg and 44100 for the WAV, so the frequency
  // tells which file was opened.
  EXPECT_EQ(tone->frequency(), 22050);

  Write("sfx/both.ogg", ogg);
  Write("sfx/both.wav", Wav());
  auto both = Resources::LoadAudioClip("sfx/both");
  ASSERT_TRUE(both);
  EXPECT_EQ(both->frequency(), 44100);  // the WAV

  Write("data/catalogue.txt", std::string("text"));
  Write("data/catalogue.json", std::string("{\"json\": true}\n"));
  auto text = Resources::LoadText("data/catalogue");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "{\"json\": true}\n");

  // No .ttf lies beside it, so the loader has to go on to the second extension.
  Write("fonts/title.otf", TinyFont());
  EXPECT_TRUE(Resources::LoadFont("fonts/title"));
}

TEST_F(ResourcesTest, ThreadsAskingForOnePathShareOneAsset) {
  WritePng(root_ / "ui/shared.png");
  std::vector<std::shared_ptr<Texture>> got(4);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < got.size(); ++i) {
    // Each thread writes its own slot of a vector sized beforehand, so the slots need no lock. The
    // index is captured by value because the loop changes it.
    threads.emplace_back([&got, i] { got[i] = Resources::LoadTexture("ui/shared"); });
  }
  for (auto& t : threads) t.join();
  // Four null pointers would also be equal, so one must be shown to hold a texture first.
  ASSERT_TRUE(got[0]);
  for (const auto& t : got) EXPECT_EQ(t, got[0]);
}

namespace {

// The byte offset of a table's record in a font's table directory.
size_t TableRecord(const std::vector<uint8_t>& font, const char* tag) {
  // Bytes 4 and 5 hold the table count, and 16-byte records follow from byte 12. The result 0
  // means the tag was not found; no record can start there.
  const size_t tables = static_cast<size_t>(font[4]) << 8 | font[5];
  for (size_t i = 0; i < tables; ++i) {
    if (std::equal(tag, tag + 4, font.begin() + static_cast<std::ptrdiff_t>(12 + 16 * i))) return 12 + 16 * i;
  }
  return 0;
}

// Overwrites four bytes that must already exist; the vector does not grow.
void PutBe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + static_cast<size_t>(k)] = static_cast<uint8_t>(v >> (24 - 8 * k));
}

}  // namespace

// The start-up check on shipped assets, one damaged file per case (made
// from the game's own font and pictures): each gives one line naming the
// file from the asset root and what is wrong.
TEST_F(ResourcesTest, TheStartUpCheckNamesEveryPictureFontAndSheetThatCannotBeUsed) {
  const fs::path shipped = NITRO_SOURCE_ASSETS;
  const std::vector<uint8_t> font = ReadBytes(shipped / "fonts/DejaVuSans.ttf");
  const std::vector<uint8_t> png = ReadBytes(shipped / "ui/coin.png");
  // Guards the cuts below: taking the first 4000 bytes of a shorter font would run past its end.
  ASSERT_GT(font.size(), 10000u);
  ASSERT_GT(png.size(), 1000u);
  struct Case {
    const char* what;
    const char* file;
    // Called when the case's turn comes. The lambdas that damage a shipped file work on a copy, so
    // the originals stay whole for later cases.
    std::function<std::vector<uint8_t>()> bytes;
    const char* problem;  // the line, from its start
  };
  const Case cases[] = {
      {"a font cut short", "fonts/cut.ttf", [&] { return std::vector<uint8_t>(font.begin(), font.begin() + 4000); },
       "fonts/cut.ttf: "},
      {"a font whose glyph table points past the end", "fonts/moved.ttf",
       [&] {
         auto b = font;
         // A record is tag, checksum, offset, length, so + 8 lands on the offset. Sixteen bytes
         // before the end of the file leaves far too little room for the glyph data.
         PutBe32(b, TableRecord(b, "glyf") + 8, static_cast<uint32_t>(b.size() - 16));
         return b;
       },
       "fonts/moved.ttf: "},
      {"a font whose header table points past the end", "fonts/nohead.ttf",
       [&] {
         auto b = font;
         PutBe32(b, TableRecord(b, "head") + 8, static_cast<uint32_t>(b.size() + 4096));
         return b;
       },
       "fonts/nohead.ttf: "},
      {"words named .otf", "fonts/words.otf",
       [] { return std::vector<uint8_t>(64, 'x'); }, "fonts/words.otf: not a readable font ("},
      {"an empty font", "fonts/empty.ttf", [] { return std::vector<uint8_t>(); }, "fonts/empty.ttf: the file is empty"},
      {"a picture cut in half", "ui/cut.png",
       [&] { return std::vector<uint8_t>(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2)); },
       "ui/cut.png: chunk \"IDAT\" at byte 33 claims "},
      {"words named .png", "Avatars-assets/9.png", [] { return std::vector<uint8_t>(40, 'x'); },
       "Avatars-assets/9.png: not a PNG file"},
      {"an empty picture", "ui/empty.png", [] { return std::vector<uint8_t>(); }, "ui/empty.png: not a PNG file"},
      {"a picture whose header claims 9000 pixels a side", "ui/huge.png",
       [&] {
         auto b = png;
         // Width sits at byte 16, after the signature (8), chunk length (4) and type (4), and
         // height follows at 20. Only the header changes; the pixel data stays that of the real
         // coin.
         PutBe32(b, 16, 9000);
         PutBe32(b, 20, 9000);
         return b;
       },
       "ui/huge.png: 9000 x 9000 pixels (each side 1 to 8192)"},
      {"a sheet that is no JSON", "ui/sprites.json", [] { return std::vector<uint8_t>{'{', '"'}; },
       "ui/sprites.json: not valid JSON: "},
      {"a sheet with a number too big for a double", "ui/sprites.json",
       [] {
         // The syntax is valid JSON; the number is what fails, as the largest finite double is
         // about 1.8e308.
         const std::string s = R"({"coin": {"border": [1e999, 0, 0, 0]}})";
         return std::vector<uint8_t>(s.begin(), s.end());
       },
       "ui/sprites.json: not valid JSON: "},
      {"a border wider than its picture", "ui/sprites.json",
       [] {
         // Left and right together take 200 of the picture's 128 pixels.
         const std::string s = R"({"coin": {"border": [100, 0, 100, 0]}})";
         return std::vector<uint8_t>(s.begin(), s.end());
       },
       "ui/sprites.json: \"coin\": border [100, 0, 100, 0] does not fit the 128x128 picture"},
      {"a border of three numbers", "ui/sprites.json",
       [] {
         const std::string s = R"({"coin": {"border": [1, 2, 3]}})";
         return std::vector<uint8_t>(s.begin(), s.end());
       },
       "ui/sprites.json: \"coin\": border must be 4 numbers (left, bottom, right, top)"},
      {"an unknown field", "ui/sprites.json",
       [] {
         // The border is a good one, which leaves the extra field as the only thing to report.
         const std::string s = R"({"coin": {"border": [1, 2, 3, 4], "pivot": [0, 0]}})";
         return std::vector<uint8_t>(s.begin(), s.end());
       },
       "ui/sprites.json: \"coin\": unknown field \"pivot\""},
      {"a sprite without a picture", "ui/sprites.json",
       [] {
         const std::string s = R"({"button": {"border": [4, 4, 4, 4]}})";
         return std::vector<uint8_t>(s.begin(), s.end());
       },
       "ui/sprites.json: \"button\": there is no picture ui/button.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    // Every case starts from an empty root. A broken file left by the case before would add a
    // second problem and fail the count.
    fs::remove_all(root_, ec);
    fs::create_directories(root_);
    Write("ui/coin.png", png);  // a good picture beside the broken file
    Write("fonts/good.ttf", font);
    Write(c.file, c.bytes());
    const std::vector<std::string> problems = Resources::CheckAssets(root_, {"fonts/good"});
    // Exactly one also shows that the good picture and font beside the broken file are not blamed.
    // The conditional keeps the message from indexing an empty list.
    ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[0]);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
    // The colon and space take two characters, so at least three must be left for the reason. This
    // matters for the cases whose expected text ends at the colon.
    EXPECT_GT(problems[0].size(), std::string(c.file).size() + 4) << "a reason follows the file's name";
  }
  // A font the game needs and does not ship; a clean tree has nothing to say.
  std::error_code ec;
  fs::remove_all(root_, ec);
  Write("fonts/good.ttf", font);
  EXPECT_EQ(Resources::CheckAssets(root_, {"fonts/good", "fonts/Title"}),
            std::vector<std::string>{"fonts/Title.ttf: the font is missing (looked for .ttf and .otf)"});
  EXPECT_TRUE(Resources::CheckAssets(root_, {"fonts/good"}).empty());
  // Runs on the game's real asset folder, so a shipped file the check rejects, or either font gone
  // missing, fails the test here.
  EXPECT_TRUE(Resources::CheckAssets(shipped, {"fonts/DejaVuSans", "fonts/LeagueSpartan-Bold"}).empty());
}

TEST_F(ResourcesTest, SpritesTakeTheirBorderFromTheSheetOfTheirFolder) {
  WritePng(root_ / "ui/panel.png");
  WritePng(root_ / "ui/plain.png");
  WritePng(root_ / "ui/wide.png");
  // Keys are picture names without extension. The panel's border fits its 2x2 picture (1 + 0.5
  // across, 0 + 1 up), while the wide one asks for 4 pixels across.
  Write("ui/sprites.json", R"({"panel": {"border": [1, 0, 0.5, 1]}, "wide": {"border": [2, 0, 2, 0]}})");
  WritePng(root_ / "other/panel.png");
  EXPECT_EQ(Resources::LoadSprite("ui/panel")->border, Vector4(1, 0, 0.5f, 1));
  EXPECT_EQ(Resources::LoadSprite("ui/plain")->border, Vector4(0));
  EXPECT_EQ(Resources::LoadSprite("other/panel")->border, Vector4(0));  // another folder, no sheet
  // A border that does not fit its picture slices nothing and says so once.
  EXPECT_EQ(Resources::LoadSprite("ui/wide")->border, Vector4(0));
  EXPECT_EQ(LinesMentioning("sprite \"ui/wide\": border [2, 0, 2, 0] does not fit the 2x2 picture"), 1);
  // A broken sheet: the pictures still load, unsliced, with one line.
  Resources::SetRoot(root_);
  // Written after the root was set again. Without that reset, the sprite cached above would come
  // back with its old border and the broken sheet would go unread.
  Write("ui/sprites.json", "[1, 2");
  EXPECT_EQ(Resources::LoadSprite("ui/panel")->border, Vector4(0));
  EXPECT_NE(Resources::LoadSprite("ui/plain"), nullptr);
  // Two sprites were loaded from this folder, yet the sheet is reported once and not once per
  // sprite.
  EXPECT_EQ(LinesMentioning("sprites.json: not valid JSON"), 1);
}
