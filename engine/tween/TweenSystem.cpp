#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {
namespace {
// Half a microsecond: sums of 1/60 s frames land on a 0.5 s end exactly.
constexpr double kTimeEpsilon = 5e-7;
}  // namespace

TweenSystem& TweenSystem::Current() { return World::Current().Subsystem<TweenSystem>(); }

TweenState& TweenSystem::Add(std::unique_ptr<TweenState> tween) {
  tween->id = nextId_++;
  tweens_.push_back(std::move(tween));
  return *tweens_.back();
}

TweenState* TweenSystem::Find(uint64_t id) const {
  auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                             [](const std::unique_ptr<TweenState>& t, uint64_t want) { return t->id < want; });
  if (it == tweens_.end() || (*it)->id != id || !(*it)->Alive()) return nullptr;
  return it->get();
}

bool TweenSystem::Kill(uint64_t id) {
  TweenState* t = Find(id);
  if (!t) return false;
  t->dead = true;
  sweepPending_ = true;
  Sweep();
  return true;
}

int TweenSystem::Kill(const GameObject* target) {
  if (!target) return 0;
  int killed = 0;
  for (auto& t : tweens_) {
    if (t->hasTarget && t->Alive() && t->target.Get() == target) {
      t->dead = true;
      ++killed;
    }
  }
  sweepPending_ = sweepPending_ || killed > 0;
  Sweep();
  return killed;
}

void TweenSystem::KillAll() {
  for (auto& t : tweens_) t->dead = true;
  sweepPending_ = true;
  Sweep();
}

bool TweenSystem::IsTweening(const GameObject* target) const {
  if (!target) return false;
  return std::any_of(tweens_.begin(), tweens_.end(), [target](const std::unique_ptr<TweenState>& t) {
    return t->hasTarget && t->Alive() && t->target.Get() == target;
  });
}

size_t TweenSystem::ActiveCount() const {
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                           [](const std::unique_ptr<TweenState>& t) { return t->Alive(); }));
}

void TweenSystem::OnAfterRoutines() {
  const TimeState& time = World::Current().time();
  Step(time.deltaTime, time.unscaledDeltaTime, time.frameCount);
}

void TweenSystem::Step(double gameDelta, double realDelta, uint64_t frame) {
  stepping_ = true;
  // Tweens started by callbacks during the pass wait for the next frame.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenState* t = tweens_[i].get();  // the slot array may grow; the state does not move
    if (!t->Alive()) {
      t->dead = true;  // its target is gone: dropped without a word
      sweepPending_ = true;
      continue;
    }
    if (t->startFrame >= frame) continue;
    const double dt = t->realTime ? realDelta : gameDelta;
    if (!(dt > 0)) continue;  // a frozen clock moves nothing and calls nothing
    t->elapsed += dt;
    const double run = t->elapsed - t->delay;
    const bool finished = run + kTimeEpsilon >= t->duration;
    // Still waiting, or the delay ran out exactly on this step: nothing to show
    // yet, and the start value is read on the next step, when it moves.
    if (!finished && run <= kTimeEpsilon) continue;
    if (!t->begun) {
      t->begun = true;
      t->Begin();
    }
    const float progress = finished ? 1.0f : static_cast<float>(std::clamp(run / t->duration, 0.0, 1.0));
    t->Apply(Easing::Evaluate(t->ease, progress));
    if (!finished || !t->Alive()) continue;  // killed by its own callback
    t->dead = true;
    sweepPending_ = true;
    if (t->onComplete) {
      auto done = std::move(t->onComplete);
      done();
    }
  }
  stepping_ = false;
  Sweep();
}

void TweenSystem::Sweep() {
  if (stepping_ || !sweepPending_) return;
  sweepPending_ = false;
  std::erase_if(tweens_, [](const std::unique_ptr<TweenState>& t) { return !t->Alive(); });
}

}  // namespace engine
