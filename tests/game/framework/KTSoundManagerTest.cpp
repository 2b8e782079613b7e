/*
 * Checks the effects and music managers by what they store and by what the mixer puts out. The
 * clips made here hold one constant level, so after a frame the peak read back shows which clip
 * sounded and at what volume. Volumes live in PlayerPrefs and reach the AudioSource both at
 * creation and on each write. Effects share one source, so pitch and stopping act on all of them,
 * while music loops on its own. The last two tests load scenes to see that managers survive a
 * reload and that the authored menu is wired up.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <map>

#include "GameWorld.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioTestClips.h"
#include "game/content/MainMenuScene.h"
#include "game/framework/GUIManager.h"
#include "game/framework/KTMusicManager.h"
#include "game/framework/KTRateManager.h"
#include "game/framework/KTSoundManager.h"
#include "game/framework/KTVibrationsManager.h"
#include "game/framework/SoundCatalogue.h"
#include "game/framework/StoredVolume.h"

using namespace engine;
using namespace game;
using audiotest::Constant;

namespace {

constexpr int kRate = 48000;

class SoundManagerTest : public GameWorldTest {
 protected:
  AudioMixer& mixer = world.Subsystem<AudioMixer>();

  // A one-second clip whose every sample is `level`.
  static std::shared_ptr<AudioClip> Level(float level) { return Constant(level, kRate); }

  static KTSound Entry(SoundType type, std::vector<std::shared_ptr<AudioClip>> clips, float volume = 1,
                       float pitch = 1) {
    // KTSound takes the clips before the type, the reverse of this helper's parameters.
    return KTSound{std::move(clips), type, volume, pitch};
  }

  KTSoundManager* MakeSound(std::vector<KTSound> sounds = {}) {
    GameObject* go = GameObject::Create("KTSoundManager");
    go->AddComponent<AudioSource>()->playOnAwake = false;
    auto* manager = go->AddComponent<KTSoundManager>();
    // Assigned after the component already exists, so the manager has to look entries up when it
    // plays, not when it is created.
    manager->sounds = std::move(sounds);
    return manager;
  }
  KTMusicManager* MakeMusic(std::shared_ptr<AudioClip> clip = nullptr) {
    GameObject* go = GameObject::Create("KTMusicManager");
    // The source goes on before the manager, which can then find it and set its volume on
    // creation. The menu reload test uses the opposite order.
    go->AddComponent<AudioSource>(std::move(clip), /*playOnAwake=*/true, /*loop=*/true);
    return go->AddComponent<KTMusicManager>();
  }
  static AudioSource* SourceOf(Component* c) { return c->GetComponent<AudioSource>(); }

  // Left-channel samples mixed since the last call.
  std::vector<float> Heard() {
    std::vector<float> out(static_cast<size_t>(mixer.bufferedFrames()) * mixer.channels());
    const int frames = mixer.ReadOutput(out.data(), mixer.bufferedFrames());
    std::vector<float> left(static_cast<size_t>(frames));
    // Samples are interleaved by channel, so frame i starts at i times the channel count: in
    // stereo, the left sample of frame 3 is at index 6.
    for (int i = 0; i < frames; ++i) left[static_cast<size_t>(i)] = out[static_cast<size_t>(i) * mixer.channels()];
    return left;
  }
  // An empty vector gives 0, just like silence, so a check for silence needs a frame to have been
  // mixed first.
  static float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
  }
  // Silences the source, lets the fade finish and forgets the output.
  void Quiet(KTSoundManager* manager) {
    // The order matters: the frame mixes the end of the fade, and only then is the output thrown
    // away. Discarding earlier would leave that tail in the next reading.
    SourceOf(manager)->Stop();
    Frames(1);
    mixer.DiscardOutput();
  }
};

// Writes each volume through `write` and checks what was stored and applied.
template <typename Read, typename Write, typename Enabled>
void CheckClampedWrites(AudioSource* source, const char* key, Read read, Write write, Enabled enabled) {
  // Each expected value differs from the one before it, so a write that did nothing would be
  // noticed.
  const std::pair<float, float> cases[] = {{1.2f, 1}, {-0.1f, 0}, {0.35f, 0.35f}, {1.5f, 1}, {0, 0}, {1, 1}};
  for (const auto& [written, stored] : cases) {
    write(written);
    // The fallback of -1 is never a valid volume, so a missing key cannot pass for a stored 0.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(key, -1), stored) << written;
    EXPECT_FLOAT_EQ(read(), stored) << written;
    EXPECT_FLOAT_EQ(source->volume(), stored) << written;
    // Enabled means any volume above zero, so 0.35 counts as on.
    EXPECT_EQ(enabled(), stored > 0) << written;
  }
}

}  // namespace

TEST_F(SoundManagerTest, FreshInstallReadsFullVolumesWithoutStoringAnything) {
  KTSoundManager* sound = MakeSound();
  KTMusicManager* music = MakeMusic();
  EXPECT_FLOAT_EQ(sound->SOUND_VOLUME(), 1);
  EXPECT_FLOAT_EQ(music->MUSIC_VOLUME(), 1);
  EXPECT_TRUE(sound->IsSoundEnabled());
  EXPECT_TRUE(music->IsMusicEnabled());
  EXPECT_FALSE(PlayerPrefs::HasKey("SOUND_VOLUME"));
  EXPECT_FALSE(PlayerPrefs::HasKey("MUSIC_VOLUME"));
  EXPECT_EQ(KTSoundManager::Instance(), sound);
  EXPECT_EQ(KTMusicManager::Instance(), music);
}

TEST_F(SoundManagerTest, CreationAppliesTheStoredVolumesToTheirSources) {
  // Stored before the managers are made, because creation is when the volumes are copied to the
  // sources.
  PlayerPrefs::SetFloat("SOUND_VOLUME", 0.25f);
  PlayerPrefs::SetFloat("MUSIC_VOLUME", 0.6f);
  EXPECT_FLOAT_EQ(SourceOf(MakeSound())->volume(), 0.25f);
  KTMusicManager* music = MakeMusic();
  EXPECT_FLOAT_EQ(music->audioSource->volume(), 0.6f);
  EXPECT_EQ(music->audioSource.Get(), SourceOf(music));
}

TEST_F(SoundManagerTest, VolumeWritesClampStoreAndApplyAtOnce) {
  KTSoundManager* sound = MakeSound();
  // SOUND_VOLUME names both the getter and the setter, so each is wrapped in a lambda that picks
  // one.
  CheckClampedWrites(
      SourceOf(sound), "SOUND_VOLUME", [&] { return sound->SOUND_VOLUME(); }, [&](float v) { sound->SOUND_VOLUME(v); },
      [&] { return sound->IsSoundEnabled(); });
  KTMusicManager* music = MakeMusic();
  CheckClampedWrites(
      music->audioSource.Get(), "MUSIC_VOLUME", [&] { return music->MUSIC_VOLUME(); }, [&](float v) { music->MUSIC_VOLUME(v); },
      [&] { return music->IsMusicEnabled(); });
}

TEST_F(SoundManagerTest, SwitchesWriteFullOrNothing) {
  KTSoundManager* sound = MakeSound();
  KTMusicManager* music = MakeMusic();
  // Starting from 0.4 shows that switching back on gives full volume, not the earlier level.
  sound->SOUND_VOLUME(0.4f);
  music->MUSIC_VOLUME(0.4f);
  sound->SetSound(false);
  music->SetMusic(false);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SOUND_VOLUME", -1), 0);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MUSIC_VOLUME", -1), 0);
  EXPECT_FALSE(sound->IsSoundEnabled());
  EXPECT_FALSE(music->IsMusicEnabled());
  EXPECT_FLOAT_EQ(music->audioSource->volume(), 0);
  sound->SetSound(true);
  music->SetMusic(true);
  EXPECT_FLOAT_EQ(SourceOf(sound)->volume(), 1);
  EXPECT_FLOAT_EQ(music->audioSource->volume(), 1);
}

TEST_F(SoundManagerTest, StoredVolumeOutsideTheRangeIsReadClampedWithOneWarningAndKept) {
  const StoredVolume volume{"TEST_VOLUME", 0.5f};
  const std::pair<float, float> cases[] = {{7, 1}, {-3, 0}, {std::numeric_limits<float>::infinity(), 1}, {0.3f, 0.3f}};
  for (const auto& [stored, read] : cases) {
    PlayerPrefs::SetFloat("TEST_VOLUME", stored);
    EXPECT_FLOAT_EQ(volume.Get(), read) << stored;
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("TEST_VOLUME", -1), stored);  // nothing lost
  }
  int warnings = 0;
  // Adds 1 for each captured line that mentions the quoted key. Three of the four values were out
  // of range, yet only one warning may appear.
  for (const auto& line : Debug::Captured()) warnings += line.find("\"TEST_VOLUME\"") != std::string::npos;
  EXPECT_EQ(warnings, 1);

  volume.Set(std::numeric_limits<float>::quiet_NaN());  // refused by the store
  // 0.3 is what the last row of the table left in the store.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("TEST_VOLUME", -1), 0.3f);
}

TEST_F(SoundManagerTest, AnEffectIsHeardAtTheEffectsVolumeTimesItsEntryVolume) {
  KTSoundManager* sound = MakeSound({Entry(SoundType::Coins, {Level(0.5f)}, /*volume=*/0.8f)});
  sound->SOUND_VOLUME(0.5f);
  sound->Play(SoundType::Coins);
  Frames(1);
  const std::vector<float> heard = Heard();
  // Without samples the loop below would pass without checking anything.
  ASSERT_FALSE(heard.empty());
  // 0.5 from the clip, 0.5 from the effects volume and 0.8 from the entry give 0.2. Every sample
  // is compared, so a fade at the start would fail too.
  for (float s : heard) ASSERT_NEAR(s, 0.5f * 0.5f * 0.8f, 1e-5f);
}

TEST_F(SoundManagerTest, EffectsLayerOnTheOneSharedSource) {
  KTSoundManager* sound = MakeSound({Entry(SoundType::BUTTON, {Level(0.1f)}), Entry(SoundType::Star, {Level(0.2f)})});
  sound->Play(SoundType::BUTTON);
  sound->Play(static_cast<int>(SoundType::Star));  // the integer form is the same operation
  sound->Play(SoundType::BUTTON);
  Frames(1);
  // Two clicks at 0.1 and one star at 0.2 add up to 0.4, so the second click sounds on top of the
  // first instead of replacing it.
  EXPECT_NEAR(Peak(Heard()), 0.4f, 1e-5f);
  EXPECT_EQ(world.FindObjectsOfType<AudioSource>().size(), 1u);
}

TEST_F(SoundManagerTest, SilencedEffectsStillStart) {
  KTSoundManager* sound = MakeSound({Entry(SoundType::Win, {Level(0.9f)})});
  // Switching sound off sets the volume to 0 but does not make Play skip its work.
  sound->SetSound(false);
  sound->Play(SoundType::Win);
  EXPECT_TRUE(SourceOf(sound)->isPlaying());
  Frames(1);
  EXPECT_EQ(Peak(Heard()), 0.0f);
}

TEST_F(SoundManagerTest, EachPlayPicksOneClipOfTheEntryAtRandom) {
  KTSoundManager* sound = MakeSound({Entry(SoundType::WinFire, {Level(0.1f), Level(0.2f), Level(0.3f)})});
  std::map<int, int> picks;  // clip level in tenths -> times heard
  for (int i = 0; i < 30; ++i) {
    // A clip left over from the round before would add to the new one: 0.1 on top of 0.3 would be
    // counted as level 4.
    Quiet(sound);
    sound->Play(SoundType::WinFire);
    Frames(1);
    ++picks[static_cast<int>(std::lround(Peak(Heard()) * 10))];
  }
  // If picks are even and independent, the chance that some clip is missing after 30 plays is
  // about 3 × (2/3)^30, or under 2 in 100,000.
  EXPECT_EQ(picks.size(), 3u);
  // Indexing a map inserts missing keys, so the size is checked before this line. A sum of 30
  // means no other level was heard.
  EXPECT_EQ(picks[1] + picks[2] + picks[3], 30);
}

TEST_F(SoundManagerTest, OnlyTheFirstEntryOfATypeWithClipsEverSounds) {
  // The second BUTTON entry differs in both level and pitch, so any use of it would show as 0.75
  // or 0.5.
  KTSoundManager* sound = MakeSound({
      Entry(SoundType::BUTTON, {Level(0.25f)}, 1, 1.5f),
      Entry(SoundType::BUTTON, {Level(0.75f)}, 1, 0.5f),
      Entry(SoundType::Fail, {}, 1, 2.5f),
  });
  // Repeated because a random choice between the two entries could be right once by luck.
  for (int i = 0; i < 5; ++i) {
    Quiet(sound);
    sound->Play(SoundType::BUTTON);
    Frames(1);
    EXPECT_NEAR(Peak(Heard()), 0.25f, 1e-5f);
  }
  EXPECT_FLOAT_EQ(SourceOf(sound)->pitch(), 1.5f);

  Quiet(sound);
  for (int type : {0, 9, -1, static_cast<int>(SoundType::Fail)}) sound->Play(type);  // none, or no clips
  EXPECT_FALSE(SourceOf(sound)->isPlaying());
  EXPECT_FLOAT_EQ(SourceOf(sound)->pitch(), 1.5f);  // an empty entry changes nothing
}

TEST_F(SoundManagerTest, PitchBelongsToTheSharedSource) {
  KTSoundManager* sound = MakeSound({Entry(SoundType::BUTTON, {Level(0.1f)}, 1, 1.5f),
                                     Entry(SoundType::Coins, {Level(0.1f)}, 1, 0.5f)});
  // No frame runs between the two plays, so the first effect is still on the source when the
  // second changes the pitch.
  sound->Play(SoundType::BUTTON);
  EXPECT_FLOAT_EQ(SourceOf(sound)->pitch(), 1.5f);
  sound->Play(SoundType::Coins);  // bends the click still sounding as well
  EXPECT_FLOAT_EQ(SourceOf(sound)->pitch(), 0.5f);
}

TEST_F(SoundManagerTest, StoppingAnyAuthoredTypeSilencesEveryEffect) {
  KTSoundManager* sound = MakeSound({Entry(SoundType::BUTTON, {Level(0.5f)}), Entry(SoundType::Win, {Level(0.5f)})});
  sound->Play(SoundType::BUTTON);
  Frames(1);
  sound->Stop(99);  // no such entry: nothing happens
  Frames(1);
  EXPECT_TRUE(SourceOf(sound)->isPlaying());

  sound->Stop(SoundType::Win);  // never played, yet the click stops too
  Frames(1);
  EXPECT_FALSE(SourceOf(sound)->isPlaying());
  // Reading drains the output that holds the end of the click, so the next frame is judged alone.
  Heard();
  Frames(1);
  EXPECT_EQ(Peak(Heard()), 0.0f);
}

TEST_F(SoundManagerTest, ManagersWithoutASourceSayWhyAndStaySilent) {
  auto* sound = GameObject::Create("Bare")->AddComponent<KTSoundManager>();
  auto* music = GameObject::Create("BareMusic")->AddComponent<KTMusicManager>();
  sound->sounds = {Entry(SoundType::BUTTON, {Level(0.5f)})};
  sound->Play(SoundType::BUTTON);
  sound->SOUND_VOLUME(0.5f);
  music->MUSIC_VOLUME(0.5f);
  sound->Stop(SoundType::BUTTON);
  // The volume is stored even though there is no source to apply it to.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MUSIC_VOLUME", -1), 0.5f);
  EXPECT_TRUE(Debug::AnyCapturedMatches("KTSoundManager on \"Bare\" has no AudioSource"));
  EXPECT_TRUE(Debug::AnyCapturedMatches("KTMusicManager on \"BareMusic\" has no AudioSource"));
}

TEST_F(SoundManagerTest, MusicPlaysByItselfAndAMenuReloadKeepsOneOfEachManager) {
  PlayerPrefs::SetFloat("MUSIC_VOLUME", 0.5f);
  auto musicClip = Level(0.4f);
  // The callback runs again at every load and refers to the local clip, which therefore has to
  // live until the last one.
  world.RegisterScene("Menu", [&] {
    GameObject* sound = GameObject::Create("KTSoundManager");
    sound->AddComponent<AudioSource>()->playOnAwake = false;
    sound->AddComponent<KTSoundManager>();
    // As the menu authors it: the manager before its source.
    GameObject* music = GameObject::Create("KTMusicManager");
    music->AddComponent<KTMusicManager>();
    music->AddComponent<AudioSource>(musicClip, /*playOnAwake=*/true, /*loop=*/true);
  });
  world.LoadScene("Menu");
  world.FlushSceneLoad();
  KTSoundManager* sound = KTSoundManager::Instance();
  KTMusicManager* music = KTMusicManager::Instance();
  ASSERT_TRUE(sound && music);
  Frames(1);
  EXPECT_TRUE(music->audioSource->isPlaying());
  EXPECT_NEAR(Peak(Heard()), 0.4f * 0.5f, 0.01f);

  // Each reading covers all output since the previous one, load frames included. A second copy of
  // the tune, even a brief one, would lift the peak from 0.2 towards 0.4.
  for (int load = 0; load < 2; ++load) {
    world.LoadScene("Menu");
    Frames(3);
    EXPECT_EQ(KTSoundManager::Instance(), sound);
    EXPECT_EQ(KTMusicManager::Instance(), music);
    EXPECT_EQ(world.FindObjectsOfType<KTSoundManager>().size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<KTMusicManager>().size(), 1u);
    // The copy never started the music over the one that carries on.
    EXPECT_NEAR(Peak(Heard()), 0.4f * 0.5f, 0.01f);
    EXPECT_TRUE(music->audioSource->isPlaying());
  }
}

TEST_F(SoundManagerTest, TheMenuSceneBringsTheAuthoredSoundsAndAMutedPlayerHearsNoMusic) {
  SoundCatalogue authored;
  std::string error;
  ASSERT_TRUE(SoundCatalogue::Load(std::filesystem::path(NITRO_SOURCE_ASSETS) / "catalogue" / "sounds.json", authored,
                                   error))
      << error;
  // Copied out now because the catalogue is moved away on the next line.
  const auto music = authored.music;
  SoundCatalogue::Use(std::move(authored));
  PlayerPrefs::SetFloat("MUSIC_VOLUME", 0);
  LoadShippedLayouts();
  world.RegisterScene("MainMenu", [] { MainMenuScene::Build(); });
  world.LoadScene("MainMenu");
  world.FlushSceneLoad();
  Frames(1);
  // The catalogue in use is shared state, so it is emptied for later tests. The managers built
  // from it keep their sounds and music.
  SoundCatalogue::Use({});

  ASSERT_TRUE(KTSoundManager::Instance() && KTMusicManager::Instance() && KTRateManager::Instance() &&
              KTVibrationsManager::Instance());
  EXPECT_EQ(KTSoundManager::Instance()->sounds.size(), std::size(kAllSoundTypes));
  AudioSource* musicSource = KTMusicManager::Instance()->audioSource.Get();
  EXPECT_EQ(musicSource->clip(), music);
  EXPECT_TRUE(musicSource->loop());
  // Muted music still runs, so raising the volume below is enough to make it audible.
  EXPECT_TRUE(musicSource->isPlaying());
  EXPECT_EQ(Peak(Heard()), 0.0f);  // not even the start of the tune

  KTMusicManager::Instance()->MUSIC_VOLUME(1);
  Frames(2);
  // A real tune has no constant level, so the check asks only for something clearly above silence.
  EXPECT_GT(Peak(Heard()), 0.05f);
  // Opening the pop-up needs the menu's rate manager, screen manager and rating panel to work
  // together.
  KTRateManager::Instance()->RateGame();
  EXPECT_EQ(GUIManager::Instance()->CURRENTSCREENNAME(), KTScreenName::RatingPopUp);
}
