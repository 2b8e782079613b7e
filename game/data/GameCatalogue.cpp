/*
 * Turns the authored catalogue files into checked in-memory lists and holds the one catalogue the
 * game reads from. Each loader follows the same path: CatalogueFile::Read parses the JSON,
 * CatalogueEntry::Entries hands entries to a callback that fills a record, and the finished list
 * is moved to the caller only on success. Load runs the loaders in turn and stops at the first
 * that fails. Loading installs nothing by itself: the result has to be passed to Use before
 * Current returns it.
 */
#include "game/data/GameCatalogue.h"

#include <map>
#include <memory>
#include <system_error>
#include <utility>

#include "game/data/CatalogueEntry.h"
#include "game/data/CatalogueFile.h"

namespace game {
namespace {

using Bounds = CatalogueEntry::Bounds;

// What the game can drive. The shipped catalogue keeps well inside: boosters
// launch at 28-50 m/s, engines reach 140-230 km/h with up to 15,000 of
// torque, and a level's target is a minute or two. Beyond these a run could
// not end (a launch out of the world) or a car not be driven.
constexpr double kMaxStarsTime = 3600;   // seconds
constexpr double kMaxBoostSpeed = 100;   // m/s, 360 km/h
constexpr double kMaxEngineSpeed = 500;  // km/h
constexpr double kMaxEngineTorque = 100000;
constexpr double kMaxBrake = 100000;

// Built on first call, so it doesn't depend on the initialisation order of other globals. Current
// and Use both go through it and therefore see the same object.
GameCatalogue& Shared() {
  static GameCatalogue catalogue;
  return catalogue;
}

// The list must be present in `root`, because json::at throws when the key is missing; LoadLevels
// checks for all three before it calls this.
bool ReadLadder(const nlohmann::json& root, const std::string& file, const char* listName, LevelType type,
                LevelsList& out, std::string& error) {
  LevelsList list;
  const bool ok = CatalogueEntry::Entries(root.at(listName), file, listName, "level", "levelTemplate", error,
                                          [&](CatalogueEntry& entry) {
                                            auto level = std::make_shared<Level>();
                                            // The mode comes from the list the entry stands in,
                                            // not from a field of the entry, so a record can't
                                            // disagree with its ladder. LevelsManager picks both
                                            // the list and the store keys by this value.
                                            level->type = type;
                                            entry.Fields({"levelTemplate", "starsTime", "boostSpeed"})
                                                .Name("levelTemplate", level->levelTemplate)
                                                .Float("starsTime", level->starsTime, {0, true, kMaxStarsTime})
                                                .Float("boostSpeed", level->boostSpeed, {0, true, kMaxBoostSpeed});
                                            // Records gather in the local list, which reaches
                                            // `out` only if Entries succeeds for the whole ladder.
                                            list.Add(std::move(level));
                                          });
  if (ok) out = std::move(list);
  return ok;
}

}  // namespace

// Fills a local catalogue first, so a fault in avatars.json leaves `out` as it was even though
// levels and vehicles had already loaded. The || chain stops at the first failure, which keeps
// that loader's message in `error`.
bool GameCatalogue::Load(const std::filesystem::path& assetsRoot, GameCatalogue& out, std::string& error) {
  const std::filesystem::path folder = assetsRoot / "catalogue";
  GameCatalogue loaded;
  if (!LoadLevels(folder / "levels.json", loaded, error) ||
      !LoadVehicles(folder / "vehicles.json", loaded.vehicleList, error) ||
      !LoadAvatars(folder / "avatars.json", assetsRoot, loaded.avatars, error)) {
    return false;
  }
  out = std::move(loaded);
  return true;
}

bool GameCatalogue::LoadLevels(const std::filesystem::path& file, GameCatalogue& out, std::string& error) {
  nlohmann::json root;
  if (!CatalogueFile::Read(file, root, error)) return false;
  const std::string name = file.filename().string();
  CatalogueEntry top(root, name);
  top.Fields({"easyLevels", "hardLevels", "freeLevels"});
  // Once the entry has failed no further list is reported: a file holding just easyLevels is told
  // about hardLevels, not freeLevels.
  for (const char* list : {"easyLevels", "hardLevels", "freeLevels"}) {
    if (top.ok() && !top.Find(list)) top.Fail(std::string(list) + " is missing");
  }
  if (!top.ok()) {
    error = top.error();
    return false;
  }
  // All three ladders must succeed before any is moved, so `out` never gets new Easy levels beside
  // old Hard ones. Its vehicles and avatars are not touched.
  LevelsList easy, hard, free;
  if (!ReadLadder(root, name, "easyLevels", LevelType::EASY, easy, error) ||
      !ReadLadder(root, name, "hardLevels", LevelType::HARD, hard, error) ||
      !ReadLadder(root, name, "freeLevels", LevelType::FREE, free, error)) {
    return false;
  }
  out.easyLevels = std::move(easy);
  out.hardLevels = std::move(hard);
  out.freeLevels = std::move(free);
  return true;
}

bool GameCatalogue::LoadVehicles(const std::filesystem::path& file, VehicleList& out, std::string& error) {
  nlohmann::json root;
  if (!CatalogueFile::Read(file, root, error)) return false;
  VehicleList list;
  // Here the root itself is the list of entries, unlike levels.json, whose root holds three named
  // lists.
  const bool ok = CatalogueEntry::Entries(
      root, file.filename().string(), "", "vehicle", "vehicleName", error, [&](CatalogueEntry& entry) {
        auto v = std::make_shared<Vehicle>();
        entry
            .Fields({"vehicleTemplate", "vehicleCategoryName", "vehicleName", "vehiclePrice", "engineSpeed",
                     "engineTorque", "steeringAngle", "brake", "uiSpeed", "uiHandling", "uiAccelaration", "uiNos"})
            .Name("vehicleTemplate", v->vehicleTemplate)
            .Text("vehicleCategoryName", v->vehicleCategoryName)
            .Text("vehicleName", v->vehicleName)
            .Int("vehiclePrice", v->vehiclePrice, 0)
            .Float("engineSpeed", v->engineSpeed, {0, true, kMaxEngineSpeed})
            .Float("engineTorque", v->engineTorque, {0, true, kMaxEngineTorque})
            .Float("steeringAngle", v->steeringAngle, {0, true, 90})
            .Float("brake", v->brake, {0, false, kMaxBrake})
            .Float("uiSpeed", v->uiSpeed, Bounds::Fraction())
            .Float("uiHandling", v->uiHandling, Bounds::Fraction())
            .Float("uiAccelaration", v->uiAccelaration, Bounds::Fraction())
            .Float("uiNos", v->uiNos, Bounds::Fraction());
        // The position in this list is what VehiclesManager builds its store keys from, so
        // reordering the file would hand one vehicle's unlock flag to another.
        list.Add(std::move(v));
      });
  if (ok) out = std::move(list);
  return ok;
}

bool GameCatalogue::LoadAvatars(const std::filesystem::path& file, const std::filesystem::path& assetsRoot,
                                std::vector<UserAvatar>& out, std::string& error) {
  nlohmann::json root;
  if (!CatalogueFile::Read(file, root, error)) return false;
  const std::string name = file.filename().string();
  std::vector<UserAvatar> list;
  // Maps each accepted ID to its zero-based position, so that a repeat can name the entry that had
  // it first.
  std::map<int, size_t> entryOfId;
  const bool ok = CatalogueEntry::Entries(root, name, "", "avatar", "ID", error, [&](CatalogueEntry& entry) {
    UserAvatar avatar;
    using Buy = UserAvatar::BuyType;
    entry.Fields({"ID", "type", "price"})
        .Int("ID", avatar.ID, 0)
        .Enum("type", avatar.type, {{"WATCH", Buy::WATCH}, {"SOFT", Buy::SOFT}, {"HARD", Buy::HARD}})
        .Int("price", avatar.price, 0);
    // A failed entry may still carry the default ID 0; going on would register that ID and could
    // blame a later, valid avatar 0 as a duplicate.
    if (!entry.ok()) return;
    // The list's size before push_back is this entry's own position. With IDs 0, 4, 4 the third
    // entry finds 4 mapped to 1, and the message points at entry 1.
    if (const auto [it, added] = entryOfId.emplace(avatar.ID, list.size()); !added) {
      entry.Fail("ID " + std::to_string(avatar.ID) + " is already used by entry " + std::to_string(it->second));
      return;
    }
    const std::filesystem::path picture = assetsRoot / (UserAvatar::PicturePath(avatar.ID) + ".png");
    std::error_code ec;
    // With the error_code overload a file system error returns false instead of throwing, so it is
    // reported like a missing picture.
    if (!std::filesystem::is_regular_file(picture, ec)) {
      entry.Fail("its picture " + UserAvatar::PicturePath(avatar.ID) + ".png is missing from " + assetsRoot.string());
      return;
    }
    list.push_back(avatar);
  });
  if (!ok) return false;
  // Every player starts with avatar 0 on the top bar.
  if (!entryOfId.contains(0)) {
    error = name + ": no avatar has ID 0, the avatar every player starts with";
    return false;
  }
  out = std::move(list);
  return true;
}

const GameCatalogue& GameCatalogue::Current() { return Shared(); }

// Replaces the contents of the shared object, so references obtained earlier from Current see the
// new catalogue. Records already held through a shared pointer stay alive, but no longer match the
// new lists by address.
void GameCatalogue::Use(GameCatalogue catalogue) { Shared() = std::move(catalogue); }

}  // namespace game
