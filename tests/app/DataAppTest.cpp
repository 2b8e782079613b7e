// The real binary with the shipped catalogues, and with broken ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "GameProcess.h"
#include "engine/store/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Builds asset roots out of links, so that a single file differs from the shipped assets, and
// starts the real game on them. Both builders use the same assets folder, which must not exist yet
// when they are called.
class DataAppTest : public ::testing::Test {
 protected:

  // An asset root that links to the shipped assets, with one catalogue file
  // replaced by `fixture`.
  fs::path AssetsWith(const std::string& catalogueFile, const std::string& fixture) {
    const fs::path source = NITRO_SOURCE_ASSETS;
    const fs::path root = dir / "assets";
    // The folder of the replaced file has to be a real directory. If it were a link, the fixture
    // would land among the shipped assets. The call makes the root above it as well.
    fs::create_directories(root / "catalogue");
    for (const auto& entry : fs::directory_iterator(source)) {
      if (entry.path().filename() != "catalogue") fs::create_symlink(entry.path(), root / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(source / "catalogue")) {
      // The replaced name is left free, since copy_file below refuses a target that already
      // exists.
      if (entry.path().filename() != catalogueFile) {
        fs::create_symlink(entry.path(), root / "catalogue" / entry.path().filename());
      }
    }
    fs::copy_file(fs::path(NITRO_FIXTURES) / "catalogue" / fixture, root / "catalogue" / catalogueFile);
    return root;
  }

  // An asset root that links to the shipped assets, with `folder/file`
  // replaced by `bytes`, or left out when there are none.
  fs::path AssetsWithFile(const std::string& folder, const std::string& file, const std::string* bytes) {
    const fs::path source = NITRO_SOURCE_ASSETS;
    const fs::path root = dir / "assets";
    fs::create_directories(root / folder);
    for (const auto& entry : fs::directory_iterator(source)) {
      if (entry.path().filename() != folder) fs::create_symlink(entry.path(), root / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(source / folder)) {
      // Skipping the file here is what makes it missing when bytes is null. When there are bytes,
      // it keeps the write below from going through a link into the shipped file.
      if (entry.path().filename() != file) fs::create_symlink(entry.path(), root / folder / entry.path().filename());
    }
    if (bytes) std::ofstream(root / folder / file, std::ios::binary) << *bytes;
    return root;
  }

  // Must stay declared before dir, as members are set up in the order of declaration and dir is
  // bound to this one's path.
  nitro_test::TempDir temp{"nitro-data-app"};
  const fs::path& dir = temp.Path();
};

TEST_F(DataAppTest, AFreshStartUnlocksTheFirstLevelsAndTheFirstVehicle) {
  const fs::path data = dir / "data";
  const gameprocess::Result r = gameprocess::Run("--headless --frames 60 --data-dir " + data.string());
  ASSERT_EQ(r.status, 0) << r.output;
  // Keys count from 0, so these are the first easy level, the first hard level and the first
  // vehicle. What is still locked has no row at all rather than a stored 0, and that includes the
  // first free level.
  EXPECT_EQ(gameprocess::Stored(data, "EASYLevel0Unlocked"), "int:1");
  EXPECT_EQ(gameprocess::Stored(data, "HARDLevel0Unlocked"), "int:1");
  EXPECT_EQ(gameprocess::Stored(data, "Vehicle0Unlocked"), "int:1");
  EXPECT_EQ(gameprocess::Stored(data, "EASYLevel1Unlocked"), "<missing>");
  EXPECT_EQ(gameprocess::Stored(data, "Vehicle1Unlocked"), "<missing>");
  EXPECT_EQ(gameprocess::Stored(data, "FREELevel0Unlocked"), "<missing>");
}

TEST_F(DataAppTest, ABrokenCatalogueStopsTheGameWithItsMessage) {
  const struct {
    const char* file;
    const char* fixture;
    const char* message;
  } cases[] = {
      {"vehicles.json", "vehicles_negative_price.json",
       "nitro-ramps: vehicles.json: entry 3 \"Ranger\": vehiclePrice must be >= 0, got -5\n"},
      {"levels.json", "levels_empty_easy.json", "nitro-ramps: levels.json: easyLevels must hold at least one level\n"},
      {"avatars.json", "avatars_duplicate_id.json",
       "nitro-ramps: avatars.json: entry 3 (ID 2): ID 2 is already used by entry 2\n"},
  };
  for (const auto& c : cases) {
    // The tree of the case before has to go first, because making a link fails when its name is
    // taken. remove_all deletes the links themselves and not the files they point to.
    fs::remove_all(dir / "assets");
    const fs::path assets = AssetsWith(c.file, c.fixture);
    const fs::path data = dir / "data";
    const gameprocess::Result r =
        gameprocess::Run("--headless --frames 60 --assets " + assets.string() + " --data-dir " + data.string());
    EXPECT_EQ(r.status, 2) << c.fixture << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.fixture << "\n" << r.output;
    // Nothing ran on the broken data.
    EXPECT_EQ(gameprocess::Stored(data, "Vehicle0Unlocked"), "<missing>") << c.fixture;
  }
}

TEST_F(DataAppTest, ADamagedOrMissingFontOrPictureStopsTheGameNamingTheFile) {
  std::ifstream in(fs::path(NITRO_SOURCE_ASSETS) / "fonts/DejaVuSans-Bold.ttf", std::ios::binary);
  const std::string font{std::istreambuf_iterator<char>(in), {}};
  // The cut font keeps its proper beginning and loses the rest, while the words used for the
  // picture are wrong from the first byte. The cases hold pointers to both strings, which must
  // live until the loop ends.
  const std::string cut = font.substr(0, 3000);
  const std::string words = "not a picture";
  const struct {
    const char* folder;
    const char* file;
    const std::string* bytes;  // null: the file is gone
    const char* message;
  } cases[] = {
      {"fonts", "DejaVuSans-Bold.ttf", &cut, "nitro-ramps: fonts/DejaVuSans-Bold.ttf: "},
      {"fonts", "LeagueSpartan-Bold.otf", nullptr,
       "nitro-ramps: fonts/LeagueSpartan-Bold.ttf: the font is missing (looked for .ttf and .otf)\n"},
      {"ui", "coin.png", &words, "nitro-ramps: ui/coin.png: not a PNG file"},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir / "assets");
    const fs::path assets = AssetsWithFile(c.folder, c.file, c.bytes);
    const fs::path data = dir / "data";
    const gameprocess::Result r =
        gameprocess::Run("--headless --frames 60 --assets " + assets.string() + " --data-dir " + data.string());
    EXPECT_EQ(r.status, 2) << c.file << "\n" << r.output;
    // For the cut font the text ends after the file name, so the reason given is left open. The
    // missing font is reported under its .ttf name although the file left out is the .otf.
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.file << "\n" << r.output;
    EXPECT_EQ(gameprocess::Stored(data, "Vehicle0Unlocked"), "<missing>") << c.file;
  }
}

}  // namespace
