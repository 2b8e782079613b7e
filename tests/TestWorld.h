/*
 * Gives a test its own engine world, stepped by hand, and a behaviour that writes its lifecycle
 * calls into a journal. A test moves the world on with Frames or Seconds, then compares the
 * journal's lines or the recorder's counters with what it expects.
 */
#pragma once
// A fresh headless world per test: exact 1/60 s frames, seed 1, clean log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

// Records lifecycle calls as "name:Hook" lines into a shared journal.
struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& s) { lines.push_back(s); }
  void Clear() { lines.clear(); }
};

class WorldTest : public ::testing::Test {
 protected:
  WorldTest() {
    engine::Debug::SetStderr(false);
    engine::Debug::ClearCapture();
  }
  ~WorldTest() override { engine::Debug::SetStderr(true); }

  void Frames(int n) { world.StepFrames(n); }
  // Adding 0.5 rounds to the nearest frame, as the cast alone cuts off: 0.33 s is 19.8 frames,
  // 20.3 with the half, so 20.
  void Seconds(double s) { world.StepFrames(static_cast<int>(s * 60.0 + 0.5)); }

  Journal j;  // outlives the world, whose teardown still reports
  engine::World world;
};

class Recorder : public engine::Behaviour {
 public:
  // The journal is not owned and must outlive the recorder, which still writes to it in OnDestroy.
  explicit Recorder(Journal* journal, std::string label = "") : journal_(journal), label_(std::move(label)) {}
  int updates = 0;
  int fixedUpdates = 0;
  int lateUpdates = 0;

 protected:
  std::string Who() const { return label_.empty() ? gameObject()->name() : label_; }
  void Awake() override { journal_->Add(Who() + ":Awake"); }
  void OnEnable() override { journal_->Add(Who() + ":OnEnable"); }
  void Start() override { journal_->Add(Who() + ":Start"); }
  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixedUpdates; }
  void LateUpdate() override { ++lateUpdates; }
  void OnDisable() override { journal_->Add(Who() + ":OnDisable"); }
  void OnDestroy() override { journal_->Add(Who() + ":OnDestroy"); }

  Journal* journal_;
  std::string label_;
};
