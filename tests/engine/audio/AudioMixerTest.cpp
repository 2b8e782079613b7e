/*
 * Tests the audio mixer through AudioSource and AudioListener: levels, resampling, looping,
 * stopping, pausing, activation, the voice pool and mixing on a second thread. Sources start and
 * change sounds on the game side, and samples come out in two ways: Pull calls Mix directly, as a
 * device would, while Frames steps the world, which mixes into a ring that ReadOutput drains.
 * Constant clips show level, and Ramp clips show position, since frame i of Ramp(n) has the value
 * i/n. Volume changes, pauses and stops glide over rampFrames(), so tests pull that many frames
 * before they read a settled level.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "TestWorld.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioTestClips.h"

using namespace engine;
using audiotest::Constant;
using audiotest::Ramp;

namespace {

class AudioMixerTest : public WorldTest {
 protected:
  // The level arithmetic below is checked before the master limiter, which
  // has tests of its own.
  AudioMixerTest() { mixer.limiter(false); }

  // This initialiser runs before the body of the constructor above, which already needs the mixer.
  AudioMixer& mixer = world.Subsystem<AudioMixer>();

  AudioSource* Source(const std::string& name = "Speaker") {
    auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
    return s;
  }
  // Pulls frames as a device would; returns the left channel.
  std::vector<float> Pull(int frames) {
    // Mix writes interleaved frames, so the left sample of frame i sits at i × channels: with
    // stereo output, frame 3 is at index 6. Each call moves the mixer on, so the next Pull
    // continues where this one ended.
    std::vector<float> out(static_cast<size_t>(frames) * mixer.channels());
    mixer.Mix(out.data(), frames);
    std::vector<float> left(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) left[static_cast<size_t>(i)] = out[static_cast<size_t>(i) * mixer.channels()];
    return left;
  }
  // from and to are vector indices, which are frames only for the output of Pull; an interleaved
  // buffer needs them multiplied by the channel count. A range past the end gives 0, so a test for
  // silence must have pulled enough samples.
  static float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
  }
  // Frames pulled until the source stops, up to `limit`.
  int FramesUntilStopped(AudioSource* s, int limit) {
    // Single-frame pulls make the result exact to the frame. A result equal to `limit` can mean
    // that the source is still playing.
    int n = 0;
    while (s->isPlaying() && n < limit) {
      Pull(1);
      ++n;
    }
    return n;
  }
  int warnings() const {
    int n = 0;
    // rfind with position 0 can match only at the start of the line, so this counts the captured
    // lines that begin with "Audio".
    for (const auto& line : Debug::Captured()) n += line.rfind("Audio", 0) == 0;
    return n;
  }
};

}  // namespace

// ---- volume arithmetic ------------------------------------------------------

struct LevelCase {
  // expected is a factor on the clip's level of 0.5. For 1 × 0.25 × 0.5 it is 0.125, so the peak
  // is 0.0625. A scale above 1 is allowed to raise the level: 0.5 × 2 = 1.
  float sourceVolume;
  float scale;
  float listenerVolume;
  float expected;
};

class AudioMixerLevels : public AudioMixerTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(AudioMixerLevels, OneShotIsHeardAtSourceVolumeTimesScaleTimesListener) {
  const LevelCase& c = GetParam();
  AudioSource* s = Source();
  s->volume(c.sourceVolume);
  AudioListener::volume(c.listenerVolume);
  Pull(mixer.rampFrames());  // the listener's volume glides in
  s->PlayOneShot(Constant(0.5f, 4800), c.scale);
  const std::vector<float> out = Pull(1000);
  EXPECT_NEAR(Peak(out), 0.5f * c.expected, 1e-6f);
  EXPECT_NEAR(out.front(), 0.5f * c.expected, 1e-6f);  // no fade-in: a clip starts as written
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioMixerLevels,
                         ::testing::Values(LevelCase{0.5f, 0.8f, 1.0f, 0.4f}, LevelCase{1.0f, 1.0f, 1.0f, 1.0f},
                                           LevelCase{0.0f, 1.0f, 1.0f, 0.0f}, LevelCase{1.0f, 0.25f, 0.5f, 0.125f},
                                           LevelCase{0.5f, 2.0f, 1.0f, 1.0f}));

TEST_F(AudioMixerTest, StereoClipKeepsItsChannelsAndMonoFillsBoth) {
  AudioSource* s = Source();
  s->PlayOneShot(audiotest::MakeClip(100, 48000, 2, [](int, int c) { return c == 0 ? 0.25f : -0.5f; }));
  s->PlayOneShot(Constant(0.125f, 100));
  // Both channels matter here, so the test mixes directly into 100 stereo frames. The mono clip
  // adds 0.125 to each side: 0.25 + 0.125 on the left and -0.5 + 0.125 on the right.
  std::vector<float> out(200);
  mixer.Mix(out.data(), 100);
  EXPECT_FLOAT_EQ(out[0], 0.375f);
  EXPECT_FLOAT_EQ(out[1], -0.375f);
}

TEST_F(AudioMixerTest, LayeredOneShotsAddAndEachEndsOnItsOwn) {
  AudioSource* s = Source();
  s->PlayOneShot(Constant(0.25f, 1000));
  s->PlayOneShot(Constant(0.125f, 400));
  // Both clips sound up to frame 399 and only the longer one up to 999, so indices 400 and 1000
  // are the first frames after each end.
  const std::vector<float> out = Pull(1200);
  EXPECT_FLOAT_EQ(out[0], 0.375f);
  EXPECT_FLOAT_EQ(out[399], 0.375f);
  EXPECT_FLOAT_EQ(out[400], 0.25f);
  EXPECT_FLOAT_EQ(out[999], 0.25f);
  EXPECT_EQ(out[1000], 0.0f);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioMixerTest, OneShotsLayerOverThePlayedClipWithoutReplacingIt) {
  AudioSource* s = Source();
  s->clip(Constant(0.25f, 2000));
  s->Play();
  s->PlayOneShot(Constant(0.5f, 100));
  s->PlayOneShot(Constant(0.125f, 100));
  // All three voices add up, 0.25 + 0.5 + 0.125 = 0.875. The next 200 frames outlast the one-shots
  // and leave the played clip alone.
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.875f);
  Pull(200);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.25f);
}

TEST_F(AudioMixerTest, MixIsClampedToFullScale) {
  AudioSource* s = Source();
  // The sum is 1.5. The fixture has the limiter off, so this shows the plain clamp at 1.0.
  for (int i = 0; i < 3; ++i) s->PlayOneShot(Constant(0.5f, 100));
  EXPECT_EQ(Pull(10)[0], 1.0f);
}

TEST_F(AudioMixerTest, TheLimiterBendsLoudMixesBelowMinusOneDecibelAndLeavesQuietOnesAlone) {
  mixer.limiter(true);
  AudioSource* s = Source();
  // The clip has 240000 frames, and the test pulls 201600 in all, so it is still sounding at the
  // last check.
  s->clip(Constant(0.5f, 5 * 48000));
  s->Play();
  const std::vector<float> quiet = Pull(4800);
  EXPECT_FLOAT_EQ(quiet.back(), 0.5f);
  // Three times that on top: 2.0 before the limiter.
  for (int i = 0; i < 3; ++i) s->PlayOneShot(Constant(0.5f, 4800));
  const std::vector<float> loud = Pull(4800);
  EXPECT_LT(Peak(loud), AudioMixer::kLimiterCeiling);
  EXPECT_GT(Peak(loud), AudioMixer::kLimiterThreshold);  // bent, not ducked
  EXPECT_NEAR(mixer.peakBeforeLimiter(), 2.0f, 1e-4f);
  // Back to the one clip: it recovers to its own level, gliding back.
  const std::vector<float> after = Pull(48000);
  EXPECT_NEAR(after.back(), 0.5f, 1e-3f);
  // And the glide ends at unity, not a rounding step short of it.
  EXPECT_EQ(Pull(3 * 48000).back(), 0.5f);
  mixer.ResetPeak();
  EXPECT_EQ(mixer.peakBeforeLimiter(), 0.0f);
}

// ---- pitch and resampling -----------------------------------------------------

struct RateCase {
  // expectedFrames is 4800 × 48000 / clipRate / pitch. At 12000 Hz and pitch 3 that is 4800 × 4 /
  // 3 = 6400.
  int clipRate;
  float pitch;
  int expectedFrames;  // a clip of 4800 frames
};

class AudioMixerRates : public AudioMixerTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(AudioMixerRates, ClipLastsItsLengthOverPitch) {
  AudioSource* s = Source();
  s->clip(Constant(0.5f, 4800, GetParam().clipRate));
  s->pitch(GetParam().pitch);
  s->Play();
  EXPECT_EQ(FramesUntilStopped(s, 100000), GetParam().expectedFrames);
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioMixerRates,
                         ::testing::Values(RateCase{48000, 1.0f, 4800}, RateCase{48000, 2.0f, 2400},
                                           RateCase{48000, 0.5f, 9600}, RateCase{24000, 1.0f, 9600},
                                           RateCase{96000, 1.0f, 2400}, RateCase{24000, 2.0f, 4800},
                                           RateCase{12000, 3.0f, 6400}));

TEST_F(AudioMixerTest, PitchBelongsToTheSourceAndBendsVoicesAlreadySounding) {
  AudioSource* s = Source();
  s->PlayOneShot(Constant(0.25f, 4800));
  s->PlayOneShot(Constant(0.25f, 4800));
  Pull(1200);           // a quarter of each at pitch 1
  s->pitch(2.0f);       // the rest, 3600 frames, at pitch 2
  // Both one-shots started at the same frame and have 3600 clip frames left, so at pitch 2 they
  // end together after 1800 output frames.
  EXPECT_EQ(FramesUntilStopped(s, 10000), 1800);
}

TEST_F(AudioMixerTest, ResamplingInterpolatesBetweenClipFrames) {
  AudioSource* s = Source();
  s->PlayOneShot(Ramp(1000, 24000));  // half the output rate: every other frame lies in between
  const std::vector<float> out = Pull(200);
  // The clip position moves half a frame per output frame. Even outputs land on a clip frame and
  // odd ones midway: output 5 is position 2.5, so 0.0025.
  for (int k = 0; k < 99; ++k) {
    EXPECT_NEAR(out[static_cast<size_t>(2 * k)], k / 1000.0f, 1e-6f);
    EXPECT_NEAR(out[static_cast<size_t>(2 * k + 1)], (k + 0.5f) / 1000.0f, 1e-6f);
  }
}

TEST_F(AudioMixerTest, AClipAt44100IsResampledToItsLength) {
  AudioSource* s = Source();
  s->clip(Constant(0.5f, 4410, 44100));
  s->Play();
  // A tenth of a second is 4800 output frames. The step of 44100/48000 has no exact binary form,
  // so the end may fall a frame to either side.
  EXPECT_NEAR(FramesUntilStopped(s, 10000), 4800, 1);
}

TEST_F(AudioMixerTest, PitchZeroHoldsTheVoiceSilent) {
  AudioSource* s = Source();
  s->clip(Ramp(1000));
  s->Play();
  Pull(100);
  s->pitch(0.0f);
  // The first ten frames are left out of the check, so the sound may take a moment to fall silent.
  EXPECT_EQ(Peak(Pull(500), 10), 0.0f);
  EXPECT_TRUE(s->isPlaying());
  s->pitch(1.0f);
  // The position stood still at frame 100 while the pitch was 0, so playback goes on from there.
  EXPECT_NEAR(Pull(1)[0], 100 / 1000.0f, 1e-6f);
}

// A clip kept as 16-bit samples sounds exactly as the same values in float:
// through the fast run and the checked frames at its end, resampled, in
// either channel layout, looped across its seam.
struct SampleTypeCase {
  int clipChannels;
  int outChannels;
  int clipRate;
  float pitch;
  bool loop;
};

class AudioMixerSampleTypes : public AudioMixerTest, public ::testing::WithParamInterface<SampleTypeCase> {};

TEST_P(AudioMixerSampleTypes, SixteenBitClipMixesAsItsFloatValues) {
  const SampleTypeCase& c = GetParam();
  ASSERT_TRUE(mixer.Configure(48000, c.outChannels));
  const int frames = 500;
  std::vector<int16_t> pcm(static_cast<size_t>(frames) * c.clipChannels);
  std::vector<float> same(pcm.size());
  for (size_t i = 0; i < pcm.size(); ++i) {
    // The product is formed in int, where even 999 × 7919 fits. Index 0 gives -32768, and index 9
    // gives 71271 % 65536 - 32768 = -27033.
    pcm[i] = static_cast<int16_t>((static_cast<int>(i) * 7919) % 65536 - 32768);  // full scale, both ends
    // Dividing by a power of two is exact in float, so both clips hold the same values and the
    // outputs can be compared without tolerance.
    same[i] = static_cast<float>(pcm[i]) / 32768.0f;
  }
  auto sixteen = AudioClip::Create("pcm16", c.clipChannels, c.clipRate, std::move(pcm));
  auto floats = AudioClip::Create("float", c.clipChannels, c.clipRate, std::move(same));
  ASSERT_TRUE(sixteen && floats);
  ASSERT_TRUE(sixteen->sixteenBit());
  EXPECT_EQ(sixteen->bytes() * 2, floats->bytes());
  // Both clips go through the same mixer one after the other, so each run has to end in silence or
  // its tail would leak into the next.
  auto mixOf = [&](const std::shared_ptr<AudioClip>& clip) {
    AudioSource* s = Source();
    s->pitch(c.pitch);
    s->loop(c.loop);
    s->clip(clip);
    s->Play();
    // The slowest case needs about 837 output frames for a pass over the clip (500 × 48000 / 22050
    // / 1.3), so 1500 frames cover the end or a loop seam in each case.
    std::vector<float> out(static_cast<size_t>(1500) * c.outChannels);
    mixer.Mix(out.data(), 1500);
    s->Stop();
    std::vector<float> rest(static_cast<size_t>(mixer.rampFrames() + 1) * c.outChannels);
    mixer.Mix(rest.data(), mixer.rampFrames() + 1);  // the stop glides out
    return out;
  };
  const std::vector<float> a = mixOf(sixteen), b = mixOf(floats);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(Layouts, AudioMixerSampleTypes,
                         ::testing::Values(SampleTypeCase{1, 2, 48000, 1.0f, false},
                                           SampleTypeCase{2, 2, 44100, 1.0f, false},
                                           SampleTypeCase{2, 1, 22050, 1.3f, true},
                                           SampleTypeCase{1, 1, 48000, 0.7f, true}));

// ---- looping, ending, stopping ----------------------------------------------

TEST_F(AudioMixerTest, LoopingClipWrapsSeamlessly) {
  AudioSource* s = Source();
  s->clip(Ramp(1000));
  s->loop(true);
  s->Play();
  const std::vector<float> out = Pull(2500);
  // At the clip's own rate one pass is 1000 output frames, so each frame must repeat the one 1000
  // earlier, over two and a half passes.
  for (size_t k = 0; k < 1500; ++k) ASSERT_FLOAT_EQ(out[k + 1000], out[k]) << k;
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioMixerTest, AcrossTheLoopSeamTheLastFrameBlendsIntoTheFirst) {
  AudioSource* s = Source();
  // At 24000 Hz each clip frame lasts two output frames. Outputs 6 and 7 are positions 3 and 3.5,
  // and output 8 is position 4, which wraps to 0.
  s->clip(audiotest::MakeClip(4, 24000, 1, [](int i, int) { return i == 3 ? 0.5f : 0.25f; }));
  s->loop(true);
  s->Play();
  const std::vector<float> out = Pull(10);
  EXPECT_FLOAT_EQ(out[6], 0.5f);
  EXPECT_FLOAT_EQ(out[7], 0.375f);  // halfway from the last frame back to the first
  EXPECT_FLOAT_EQ(out[8], 0.25f);
}

TEST_F(AudioMixerTest, AtTheEndOfAOneShotTheLastFrameHolds) {
  AudioSource* s = Source();
  // Output 7 is position 3.5, as in the loop test, but here no frame follows the last one, so its
  // value is kept.
  s->PlayOneShot(audiotest::MakeClip(4, 24000, 1, [](int i, int) { return i == 3 ? 0.5f : 0.25f; }));
  const std::vector<float> out = Pull(10);
  EXPECT_FLOAT_EQ(out[7], 0.5f);  // no blend towards silence or past the end
  EXPECT_EQ(out[8], 0.0f);
}

TEST_F(AudioMixerTest, LoopingAtAPitchThatSkipsWholeClipsStillWraps) {
  AudioSource* s = Source();
  s->clip(Ramp(2));  // two frames at pitch 3: each output frame jumps past the end
  s->loop(true);
  s->pitch(3.0f);
  s->Play();
  // Taking the clip length off once would not be enough: from frame 1 the next position is 4,
  // which has to lose the length of 2 twice to reach frame 0.
  const std::vector<float> out = Pull(4);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  EXPECT_FLOAT_EQ(out[1], 0.5f);  // position 3 -> frame 1
  EXPECT_FLOAT_EQ(out[2], 0.0f);  // position 6 -> frame 0
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioMixerTest, TurningLoopOffLetsTheClipEndAtItsEnd) {
  AudioSource* s = Source();
  s->clip(Constant(0.5f, 1000));
  s->loop(true);
  s->Play();
  Pull(1500);
  s->loop(false);
  // After 1500 frames the clip is halfway through its second pass, so 500 frames remain.
  EXPECT_EQ(FramesUntilStopped(s, 5000), 500);
}

TEST_F(AudioMixerTest, StopSilencesEveryVoiceOfTheSourceWithoutAClick) {
  AudioSource* s = Source();
  AudioSource* other = Source("Other");
  s->clip(Constant(0.25f, 48000));
  s->loop(true);
  s->Play();
  s->PlayOneShot(Constant(0.25f, 48000));
  s->PlayOneShot(Constant(0.25f, 48000));
  other->PlayOneShot(Constant(0.125f, 48000));
  Pull(100);
  s->Stop();
  // The source reports stopped at once, although its voices are still fading out.
  EXPECT_FALSE(s->isPlaying());
  const std::vector<float> out = Pull(2 * mixer.rampFrames());
  const size_t after = static_cast<size_t>(mixer.rampFrames());
  // The three stopped voices make up 0.75 of the 0.875. Halfway down the glide half of that is
  // left, 0.375, on top of the other source's 0.125.
  EXPECT_NEAR(out[after / 2], 0.125f + 0.75f / 2, 0.01f);  // glides down from 0.875 ...
  EXPECT_FLOAT_EQ(out[after], 0.125f);  // ... to the other source alone
  EXPECT_TRUE(other->isPlaying());
  // The step gives the slots of the faded voices back before the count, leaving only the other
  // source's one-shot.
  Frames(1);
  EXPECT_EQ(mixer.activeVoices(), 1);
}

TEST_F(AudioMixerTest, PlayRestartsTheClipFromItsStart) {
  AudioSource* s = Source();
  s->clip(Ramp(4800));
  s->Play();
  Pull(1000);
  s->Play();
  EXPECT_NEAR(s->time(), 0.0f, 1e-6f);
  Pull(2 * mixer.rampFrames());  // the old voice fades out under the new one
  // The new voice has played 2 × rampFrames() frames, so this is the next value of the ramp. An
  // old voice still sounding, more than 1000 frames in, would add to it.
  EXPECT_NEAR(Pull(1)[0], 2.0f * mixer.rampFrames() / 4800.0f, 1e-5f);
}

TEST_F(AudioMixerTest, TimeSeeksAndSetsWhereTheNextPlayStarts) {
  AudioSource* s = Source();
  // A ramp of 48000 frames lasts one second, so its value at any moment equals the play time in
  // seconds.
  s->clip(Ramp(48000));
  s->time(0.5f);
  s->Play();
  EXPECT_NEAR(Pull(1)[0], 0.5f, 1e-5f);
  // A seek during playback takes effect with the next frame pulled, with no glide towards the new
  // position.
  s->time(0.25f);
  EXPECT_NEAR(s->time(), 0.25f, 1e-6f);
  EXPECT_NEAR(Pull(1)[0], 0.25f, 1e-5f);
}

TEST_F(AudioMixerTest, NewClipStopsThePlayedOneButNotOneShots) {
  AudioSource* s = Source();
  s->clip(Constant(0.25f, 48000));
  s->Play();
  s->PlayOneShot(Constant(0.125f, 48000));
  // Assigning a clip ends the played voice but does not start the new clip. Only the one-shot's
  // 0.125 is left, and that alone keeps isPlaying true.
  s->clip(Constant(0.5f, 48000));
  Pull(mixer.rampFrames());
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.125f);
  EXPECT_TRUE(s->isPlaying());
}

// ---- pause, mute, listener ----------------------------------------------------

TEST_F(AudioMixerTest, ListenerPauseSilencesHoldsAndResumes) {
  AudioSource* s = Source();
  s->clip(Ramp(48000));
  s->Play();
  Pull(1000);
  AudioListener::pause(true);
  EXPECT_TRUE(AudioListener::pause());
  const std::vector<float> paused = Pull(5000);
  EXPECT_GT(paused[0], 0.0f);  // fades ...
  EXPECT_EQ(Peak(paused, static_cast<size_t>(mixer.rampFrames())), 0.0f);  // ... then silence
  EXPECT_TRUE(s->isPlaying());  // held, not stopped
  // Read after the fade, because the position still moves while the sound glides out.
  const float heldAt = s->time();
  Pull(5000);
  EXPECT_FLOAT_EQ(s->time(), heldAt);

  // A sound started while paused waits for the pause to end.
  AudioSource* late = Source("Late");
  late->PlayOneShot(Constant(0.25f, 48000));
  EXPECT_EQ(Peak(Pull(100)), 0.0f);

  AudioListener::pause(false);
  const std::vector<float> resumed = Pull(3 * mixer.rampFrames());
  const size_t settled = static_cast<size_t>(2 * mixer.rampFrames());
  // After two ramp lengths both voices are back at full level. The one-second ramp has moved on
  // from heldAt by `settled` frames, and the late one-shot adds its 0.25.
  EXPECT_NEAR(resumed[settled], heldAt + settled / 48000.0f + 0.25f, 1e-4f);
}

TEST_F(AudioMixerTest, StopWhilePausedEndsWithoutABlipOnResume) {
  AudioSource* s = Source();
  s->clip(Constant(0.5f, 48000));
  s->Play();
  AudioListener::pause(true);
  Pull(1000);
  // The stop comes while output is silent, so its fade-out must not be kept back and heard after
  // the pause ends.
  s->Stop();
  Pull(10);
  AudioListener::pause(false);
  EXPECT_EQ(Peak(Pull(1000)), 0.0f);
}

TEST_F(AudioMixerTest, SourcePauseFreezesItsVoicesUntilUnPause) {
  AudioSource* s = Source();
  s->clip(Ramp(48000));
  s->Play();
  s->PlayOneShot(Ramp(48000));
  Pull(500);
  s->Pause();
  // Unlike a listener pause, which leaves isPlaying true, a pause of the source itself makes it
  // false.
  EXPECT_FALSE(s->isPlaying());
  const std::vector<float> out = Pull(2000);
  EXPECT_EQ(Peak(out, static_cast<size_t>(mixer.rampFrames())), 0.0f);
  const float heldAt = s->time();
  Pull(1000);
  EXPECT_FLOAT_EQ(s->time(), heldAt);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  Pull(mixer.rampFrames());
  // The clip and the one-shot are the same ramp, started together, so the sum is twice the value
  // at one position. That position also advances during the fade-in, hence the added rampFrames().
  EXPECT_NEAR(Pull(1)[0], 2 * (heldAt + mixer.rampFrames() / 48000.0f), 1e-4f);
}

TEST_F(AudioMixerTest, MuteSilencesButTimeGoesOn) {
  AudioSource* s = Source();
  s->clip(Ramp(48000));
  s->Play();
  s->mute(true);
  EXPECT_EQ(Peak(Pull(5000), static_cast<size_t>(mixer.rampFrames())), 0.0f);
  // All 5000 frames count although none is heard after the fade; this is the difference from
  // Pause.
  EXPECT_NEAR(s->time(), 5000 / 48000.0f, 1e-6f);
  s->mute(false);
  Pull(mixer.rampFrames());
  EXPECT_NEAR(Pull(1)[0], (5000.0f + mixer.rampFrames()) / 48000.0f, 1e-5f);
}

TEST_F(AudioMixerTest, VolumeChangesGlideInsteadOfJumping) {
  AudioSource* s = Source();
  s->clip(Constant(0.5f, 48000));
  s->Play();
  Pull(10);
  s->volume(0.0f);
  const std::vector<float> out = Pull(mixer.rampFrames() + 1);
  // The first frame after the change is still close to the old level, and the midpoint is clearly
  // audible. Silence is exact only at index rampFrames(), the last one pulled.
  EXPECT_GT(out[0], 0.45f);
  EXPECT_GT(out[static_cast<size_t>(mixer.rampFrames()) / 2], 0.1f);
  EXPECT_EQ(out.back(), 0.0f);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioMixerTest, OutOfRangeSettingsAreClampedAndReportedOnce) {
  AudioSource* s = Source();
  s->volume(1.5f);
  s->volume(2.0f);
  EXPECT_EQ(s->volume(), 1.0f);
  s->pitch(-1.0f);
  EXPECT_EQ(s->pitch(), 0.0f);
  s->pitch(NAN);
  EXPECT_EQ(s->pitch(), 0.0f);
  s->pitch(9.0f);
  EXPECT_EQ(s->pitch(), 3.0f);
  AudioListener::volume(-1.0f);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  // One line each for the source's volume, its pitch and the listener's volume. The second bad
  // volume and the two later bad pitches add none, and the logged text names the first value, 1.5.
  EXPECT_EQ(warnings(), 3);
  EXPECT_TRUE(Debug::AnyCapturedMatches("AudioSource on \"Speaker\": volume 1.5 is outside 0..1; using 1"));
}

// ---- lifecycle ------------------------------------------------------------------

TEST_F(AudioMixerTest, InactiveOrDisabledSourcePlaysNothing) {
  GameObject* go = GameObject::Create("Siren");
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>(Constant(0.5f, 48000), /*playOnAwake=*/false);
  s->Play();
  s->PlayOneShot(Constant(0.5f, 100));
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(Peak(Pull(100)), 0.0f);

  go->SetActive(true);
  s->enabled(false);
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  // Three calls were refused, two on the inactive object and one on the disabled component.
  EXPECT_EQ(warnings(), 1);  // one line per source, not one per call
}

TEST_F(AudioMixerTest, DeactivatingOrDisablingStopsAndPlayOnAwakeRestarts) {
  GameObject* parent = GameObject::Create("All Audio Sources");
  GameObject* child = GameObject::Create("Engine", parent->transform());
  auto* s = child->AddComponent<AudioSource>(Constant(0.5f, 48000), /*playOnAwake=*/true, /*loop=*/true);
  EXPECT_TRUE(s->isPlaying());
  Pull(1000);
  // The parent is switched off, not the source's own object, so the state has to reach components
  // further down the hierarchy.
  parent->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  parent->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  // Reactivation starts the clip from the beginning; it does not resume at the 1000 frames already
  // played.
  EXPECT_NEAR(s->time(), 0.0f, 1e-6f);
  s->enabled(false);
  EXPECT_FALSE(s->isPlaying());
  s->enabled(true);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioMixerTest, SourceInASceneStartsWhenTheSceneIsBuilt) {
  std::shared_ptr<AudioClip> music = Constant(0.25f, 48000);
  AudioSource* s = nullptr;
  // The builder captures by reference, so `s` and `music` must outlive the load. No one calls
  // Play: the source starts through its default playOnAwake.
  world.RegisterScene("Menu", [&] {
    s = GameObject::Create("Music")->AddComponent<AudioSource>();
    s->clip(music);  // set after creation, as a scene builder does: still before activation
    s->loop(true);
  });
  world.LoadScene("Menu");
  world.FlushSceneLoad();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioMixerTest, DestroyedSourceStopsAndItsClipIsReleased) {
  std::shared_ptr<AudioClip> clip = Constant(0.5f, 48000);
  // The weak pointer shows when the last owner lets go. Once clip.reset() drops the test's own
  // reference, only the engine side can keep the samples alive.
  std::weak_ptr<AudioClip> watch = clip;
  GameObject* go = GameObject::Create("Car");
  auto* s = go->AddComponent<AudioSource>(clip, true, true);
  s->PlayOneShot(clip);
  clip.reset();
  Frames(1);
  Destroy(go);
  Frames(1);  // freed at the end of this frame
  // Empties the ring of what earlier frames mixed, so that the 800 frames read below are the next
  // step's alone, 48000 / 60.
  mixer.DiscardOutput();
  Frames(1);  // the fade-out finishes in this frame's mix; the clip goes at its end
  std::vector<float> out(800 * 2);
  ASSERT_EQ(mixer.ReadOutput(out.data(), 800), 800);
  EXPECT_GT(Peak(out), 0.0f);
  // The buffer is interleaved stereo, so the end of the ramp is at twice its frame count.
  EXPECT_EQ(Peak(out, 2 * static_cast<size_t>(mixer.rampFrames())), 0.0f);
  EXPECT_EQ(mixer.activeVoices(), 0);
  EXPECT_TRUE(watch.expired());
}

// ---- headless clock ---------------------------------------------------------------

TEST_F(AudioMixerTest, HeadlessFramesMixInRealTimeAndAClipEnds) {
  AudioSource* s = Source();
  s->clip(Constant(0.5f, 4800));  // 0.1 s: six frames of 1/60 s
  s->Play();
  Frames(5);
  EXPECT_TRUE(s->isPlaying());
  Frames(1);
  EXPECT_FALSE(s->isPlaying());
  Frames(1);
  // Seven steps have run at 800 frames each. Mixing goes on after the clip has ended, so the last
  // 800 are silence.
  ASSERT_EQ(mixer.bufferedFrames(), 7 * 800);
  std::vector<float> out(7 * 800 * 2);
  ASSERT_EQ(mixer.ReadOutput(out.data(), 7 * 800), 7 * 800);
  // Index 2 × 4799 is the left sample of the clip's last frame, and 2 × 4800 that of the first
  // silent one.
  EXPECT_EQ(out[2 * 4799], 0.5f);
  EXPECT_EQ(out[2 * 4800], 0.0f);
  EXPECT_EQ(mixer.bufferedFrames(), 0);
  EXPECT_EQ(mixer.activeVoices(), 0);
}

TEST_F(AudioMixerTest, HeadlessAudioFollowsRealTimeNotTimeScale) {
  AudioSource* s = Source();
  s->clip(Constant(0.5f, 4800));
  s->Play();
  Time::timeScale(0.0f);  // a failed run freezes the world; its sounds carry on
  Frames(6);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioMixerTest, WithoutHeadlessSamplesEverySoundStartsEndsAndPausesAtTheSameFrames) {
  // Each frame: which of the sources sound, and where the looping one is.
  const auto trace = [this](bool samples) {
    mixer.makesHeadlessSamples(samples);
    AudioSource* shot = Source("Shot");
    // 5000 clip frames at this pitch last about 3650 output frames, so the sound ends during the
    // fifth step of 800.
    shot->pitch(1.37f);  // ends partway through a frame
    shot->PlayOneShot(Constant(0.5f, 5000));
    AudioSource* loop = Source("Loop");
    loop->clip(Ramp(3000));
    loop->loop(true);
    loop->pitch(0.8f);
    loop->Play();
    std::vector<double> seen;
    for (int frame = 0; frame < 40; ++frame) {
      if (frame == 8) AudioListener::pause(true);
      if (frame == 14) AudioListener::pause(false);
      if (frame == 20) loop->volume(0.3f);
      // Ten more steps follow the stop, enough for the fade to finish and the slot to be free when
      // activeVoices is checked below.
      if (frame == 30) loop->Stop();
      Frames(1);
      seen.push_back(shot->isPlaying());
      seen.push_back(loop->isPlaying());
      seen.push_back(loop->time());
    }
    EXPECT_EQ(mixer.activeVoices(), 0);
    return seen;
  };
  const std::vector<double> mixed = trace(true);
  // Leaves the ring empty, so that the bufferedFrames check at the end shows that the second run
  // wrote nothing.
  mixer.DiscardOutput();
  const std::vector<double> moved = trace(false);
  // The play times are compared exactly, so moving a voice without samples must reach the very
  // same positions as mixing it.
  EXPECT_EQ(moved, mixed);
  EXPECT_EQ(mixer.bufferedFrames(), 0);
}

TEST_F(AudioMixerTest, OutputRingKeepsTheLatestFrames) {
  mixer.outputCapacity(1000);
  AudioSource* s = Source();
  s->clip(Ramp(48000));
  s->Play();
  Frames(2);  // 1600 frames mixed
  std::vector<float> out(2000);
  ASSERT_EQ(mixer.ReadOutput(out.data(), 1000), 1000);
  // Of the 1600 frames mixed, the ring keeps the last 1000, so reading begins at frame 600.
  EXPECT_NEAR(out[0], 600 / 48000.0f, 1e-6f);
}

TEST_F(AudioMixerTest, WithADeviceFrameStepsLeaveTheClockToIt) {
  mixer.devicePulls(true);
  AudioSource* s = Source();
  s->clip(Constant(0.5f, 4800));
  s->Play();
  // On the headless clock these steps would mix 24000 frames, five times the clip's length. That
  // it is still playing shows the steps did not move it.
  Frames(30);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(mixer.bufferedFrames(), 0);
  Pull(4800);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioMixerTest, MonoOutputAveragesStereoClips) {
  ASSERT_TRUE(mixer.Configure(44100, 1));
  // A channel count that is refused must leave the earlier setup in force.
  EXPECT_FALSE(mixer.Configure(44100, 6));
  EXPECT_EQ(mixer.channels(), 1);
  AudioSource* s = Source();
  s->PlayOneShot(audiotest::MakeClip(441, 44100, 2, [](int, int c) { return c == 0 ? 0.5f : 0.25f; }));
  std::vector<float> out(441);
  mixer.Mix(out.data(), 441);
  // The two sides are averaged, (0.5 + 0.25) / 2 = 0.375; a plain sum would give 0.75.
  EXPECT_FLOAT_EQ(out[0], 0.375f);
  EXPECT_FALSE(s->isPlaying());
}

// ---- the voice pool -----------------------------------------------------------------

TEST_F(AudioMixerTest, FullPoolStealsTheOldestOneShotAndReportsOnce) {
  const auto clip = Constant(0.001f, 48000);
  std::vector<AudioSource*> sources;
  // Each source takes one voice, in order, so sources[0] holds the oldest. The two sounds of
  // `late` then take the places of the first two, and the number of voices stays the same.
  for (int i = 0; i < AudioMixer::kVoiceCount; ++i) {
    sources.push_back(Source("S" + std::to_string(i)));
    sources.back()->PlayOneShot(clip);
  }
  AudioSource* late = Source("Late");
  late->PlayOneShot(clip);
  late->PlayOneShot(clip);
  EXPECT_FALSE(sources[0]->isPlaying());
  EXPECT_FALSE(sources[1]->isPlaying());
  EXPECT_TRUE(sources[2]->isPlaying());
  EXPECT_TRUE(late->isPlaying());
  EXPECT_EQ(mixer.activeVoices(), AudioMixer::kVoiceCount);
  EXPECT_EQ(warnings(), 1);
}

TEST_F(AudioMixerTest, FullPoolOfLoopsDropsTheNewSoundAndReportsOnce) {
  const auto loop = Constant(0.001f, 480);
  for (int i = 0; i < AudioMixer::kVoiceCount; ++i) {
    auto* s = Source("L" + std::to_string(i));
    s->clip(loop);
    s->loop(true);
    // Looping voices are not taken over, so a pool full of them leaves a new sound no place. Both
    // attempts below are dropped, with one warning between them.
    s->Play();
  }
  AudioSource* late = Source("Late");
  late->PlayOneShot(Constant(0.5f, 480));
  late->PlayOneShot(Constant(0.5f, 480));
  EXPECT_FALSE(late->isPlaying());
  EXPECT_EQ(warnings(), 1);
  EXPECT_TRUE(Debug::AnyCapturedMatches("busy with looping sounds; \"constant\" was not played"));
}

TEST_F(AudioMixerTest, StoppedVoicesFreeTheirSlotsForNewSounds) {
  const auto clip = Constant(0.001f, 48000);
  AudioSource* s = Source();
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < AudioMixer::kVoiceCount; ++i) s->PlayOneShot(clip);
    s->Stop();
    // The step lets the fades finish and the slots return. Without it the next round would find
    // the pool still full, take over voices and log a warning.
    Frames(1);
  }
  EXPECT_EQ(mixer.activeVoices(), 0);
  EXPECT_EQ(warnings(), 0);
}

// ---- threads ----------------------------------------------------------------------------

TEST_F(AudioMixerTest, DeviceThreadMixesWhileTheGameStartsAndStopsSounds) {
  mixer.devicePulls(true);
  std::atomic<bool> done{false};
  std::atomic<int> blocks{0};
  // The thread has a buffer of its own and shares only the mixer and the two atomics with the game
  // side, so the locking under test is the mixer's.
  std::thread device([&] {
    std::vector<float> buffer(512 * 2);
    while (!done) {
      mixer.Mix(buffer.data(), 512);
      ++blocks;
      std::this_thread::sleep_for(std::chrono::microseconds(100));  // a device asks again when it has played
    }
  });
  // The game side must really overlap the device thread, however the
  // scheduler treats a loaded machine: it waits (boundedly) for fresh blocks.
  auto awaitDevice = [&blocks](int atLeast) {
    // The time limit lets a stalled device thread show up as a failed check and not as a test that
    // hangs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (blocks.load() < atLeast && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  };
  awaitDevice(1);
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 8; ++i) sources.push_back(Source("S" + std::to_string(i)));
  for (int i = 0; i < 400; ++i) {
    // Ten times in the loop the game side waits for a block newer than the current count, so that
    // the two threads stay interleaved.
    if (i % 40 == 0) awaitDevice(blocks.load() + 1);
    AudioSource* s = sources[static_cast<size_t>(i % 8)];
    // Clips run from 64 to 463 frames, so at pitch 1 each is shorter than a device block of 512,
    // and many voices end inside a Mix call while the game starts new ones.
    s->PlayOneShot(Constant(0.1f, 64 + i));
    if (i % 3 == 0) s->pitch(0.5f + (i % 5) * 0.5f);
    if (i % 7 == 0) s->Stop();
    if (i % 50 == 0) {
      Destroy(s->gameObject());
      // The slot gets a fresh source at once, so the vector does not keep a pointer to the
      // destroyed one for the next round.
      sources[static_cast<size_t>(i % 8)] = Source("R" + std::to_string(i));
    }
    Frames(1);
  }
  done = true;
  // The join must come before the Mix call below, so that only one thread at a time acts as the
  // device.
  device.join();
  EXPECT_GT(blocks.load(), 0);
  for (AudioSource* s : sources) s->Stop();
  // Two channels times two ramp lengths, enough for the last stops to fade out. Steps do not mix
  // while devicePulls is on, so this has to be done by hand before Frames(1) and the count.
  std::vector<float> buffer(2 * 2 * mixer.rampFrames());
  mixer.Mix(buffer.data(), 2 * mixer.rampFrames());
  Frames(1);
  EXPECT_EQ(mixer.activeVoices(), 0);
}
