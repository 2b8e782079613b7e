/*
 * Reads the sound catalogue file into a fresh object and hands it over only when everything in it
 * is valid. Load checks the top level and the music first, then each sound entry through ReadSound
 * and ReadClip, and last that no sound type is left out. Problems are recorded on the
 * CatalogueEntry at hand, and each step checks ok() before going on. Load does not touch the
 * shared catalogue; a caller installs a result with Use, and readers get it from Current.
 */
#include "game/framework/SoundCatalogue.h"

#include <map>
#include <utility>

#include "engine/audio/AudioMixer.h"
#include "engine/resources/Resources.h"
#include "game/data/CatalogueEntry.h"
#include "game/data/CatalogueFile.h"

namespace game {
namespace {
using nlohmann::json;

// Built on first use, which avoids any dependence on the order of static initialisation. It holds
// an empty catalogue until Use is called.
SoundCatalogue& Shared() {
  static SoundCatalogue catalogue;
  return catalogue;
}

// `what` names the value in messages ("music", "clips[2]").
void ReadClip(CatalogueEntry& entry, const std::string& what, const json& value,
              std::shared_ptr<engine::AudioClip>& out) {
  // The type test must come first, because get_ref throws when the value is not a string.
  if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
    entry.Fail(what + " must be a clip path such as \"sounds/click\", got " + CatalogueEntry::Describe(value));
    return;
  }
  const std::string& path = value.get_ref<const std::string&>();
  out = engine::Resources::LoadAudioClip(path);
  if (!out) entry.Fail(what + " \"" + path + "\" is not a playable WAV or Ogg clip in the asset folder (the log says why)");
}

void ReadSound(CatalogueEntry& entry, std::map<SoundType, int>& entryOfType, int index, KTSound& sound) {
  std::string typeName;
  entry.Fields({"type", "clips", "volume", "pitch"})
      .Text("type", typeName)
      .Float("volume", sound.volume, CatalogueEntry::Bounds::Fraction())
      .Float("pitch", sound.pitch, {0, true, engine::AudioMixer::kMaxPitch});
  // Stop here on a failed field, as typeName may not have been filled.
  if (!entry.ok()) return;
  if (!ParseSoundType(typeName, sound.type)) {
    entry.Fail("type must be one of " + SoundTypeNames() + ", got \"" + typeName + "\"");
    return;
  }
  // emplace leaves an existing key alone, so the map keeps the first entry's index. If entries 0
  // and 3 share a type, the second emplace fails and the message for entry 3 points back to entry
  // 0.
  if (const auto [it, added] = entryOfType.emplace(sound.type, index); !added) {
    entry.Fail("type " + typeName + " is already the type of entry " + std::to_string(it->second) +
               "; only the first entry of a type ever plays");
    return;
  }
  // A missing list is an error while an empty one is accepted, so silence has to be written out on
  // purpose.
  const json* clips = entry.Find("clips");
  if (!clips) {
    entry.Fail("clips is missing (use [] for a type that stays silent)");
    return;
  }
  if (!clips->is_array()) {
    entry.Fail("clips must be a list of clip paths, got " + CatalogueEntry::Describe(*clips));
    return;
  }
  // Ends at the first bad clip, so the message names that one by its position, counted from 0.
  for (size_t i = 0; i < clips->size() && entry.ok(); ++i) {
    std::shared_ptr<engine::AudioClip> clip;
    ReadClip(entry, "clips[" + std::to_string(i) + "]", (*clips)[i], clip);
    if (clip) sound.clips.push_back(std::move(clip));
  }
}

}  // namespace

bool SoundCatalogue::Load(const std::filesystem::path& file, SoundCatalogue& out, std::string& error) {
  json root;
  if (!CatalogueFile::Read(file, root, error)) return false;
  const std::string name = file.filename().string();
  // Filled separately so that a failure at any later step leaves the caller's catalogue as it was.
  SoundCatalogue loaded;

  CatalogueEntry top(root, name);
  top.Fields({"music", "sounds"});
  // Each ok() test keeps the first problem as the one reported, and ensures that music exists
  // before it is dereferenced below.
  if (top.ok() && !top.Find("music")) top.Fail("music is missing");
  if (top.ok() && !top.Find("sounds")) top.Fail("sounds is missing");
  if (top.ok()) ReadClip(top, "music", *top.Find("music"), loaded.music);
  if (!top.ok()) {
    error = top.error();
    return false;
  }

  // Shared by all entries through the lambda: it catches repeated types while reading and missing
  // ones afterwards.
  std::map<SoundType, int> entryOfType;
  int index = 0;
  const bool ok = CatalogueEntry::Entries(root.at("sounds"), name, "sounds", "sound", "type", error,
                                          [&](CatalogueEntry& entry) {
                                            KTSound sound;
                                            // The index advances on every call, whether or not the
                                            // entry turns out valid, so it stays the entry's
                                            // position.
                                            ReadSound(entry, entryOfType, index++, sound);
                                            loaded.sounds.push_back(std::move(sound));
                                          });
  if (!ok) return false;
  // Together with the duplicate check this guarantees exactly one entry for each type in
  // kAllSoundTypes.
  for (SoundType type : kAllSoundTypes) {
    if (!entryOfType.contains(type)) {
      error = name + ": sounds has no entry of type " + SoundTypeText(type) +
              " (every sound type needs one; \"clips\": [] keeps it silent)";
      return false;
    }
  }
  out = std::move(loaded);
  return true;
}

const SoundCatalogue& SoundCatalogue::Current() { return Shared(); }
// Replaces the contents of the same object, so a reference from Current stays valid and sees the
// new catalogue, but pointers to its former entries do not survive.
void SoundCatalogue::Use(SoundCatalogue catalogue) { Shared() = std::move(catalogue); }

}  // namespace game
