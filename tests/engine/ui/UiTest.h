#pragma once
// A fresh world with helpers to build small canvases and work them with
// simulated fingers. Screen 1920x1080 unless a test sets another, so canvas
// units are pixels and the canvas centre is (960, 540).
#include <string>

#include "TestWorld.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Ui.h"

class UiTest : public WorldTest {
 protected:
  engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(name);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->sortOrder = sortOrder;
    return canvas;
  }

  // An element centred `at` (canvas units from the parent's centre), with an
  // image so that it takes pointers unless `image` is false.
  engine::RectTransform* Element(const std::string& name, engine::Transform* parent, engine::Vector2 at,
                                 engine::Vector2 size, bool image = true) {
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->sizeDelta(size);
    rt->anchoredPosition(at);
    if (image) go->AddComponent<engine::Image>();
    return rt;
  }

  // Screen point of canvas-units offset from the screen centre.
  static engine::Vector2 Centre(engine::Vector2 offset = {0, 0}) { return engine::Vector2(960, 540) + offset; }

  void Down(engine::Vector2 p, int finger = 1) {
    engine::Input::SimulateTouch(finger, p, engine::TouchPhase::Began);
    Frames(1);
  }
  void Move(engine::Vector2 p, int finger = 1) {
    engine::Input::SimulateTouch(finger, p, engine::TouchPhase::Moved);
    Frames(1);
  }
  void Up(engine::Vector2 p, int finger = 1) {
    engine::Input::SimulateTouch(finger, p, engine::TouchPhase::Ended);
    Frames(1);
  }
  void Tap(engine::Vector2 p, int finger = 1) {
    Down(p, finger);
    Up(p, finger);
  }
};

// Writes every pointer event it gets into the journal as "name:Event".
class PointerLog : public engine::Behaviour,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerClickHandler {
 public:
  explicit PointerLog(Journal* journal) : journal_(journal) {}
  void OnPointerDown(engine::PointerEventData&) override { journal_->Add(name() + ":Down"); }
  void OnPointerUp(engine::PointerEventData&) override { journal_->Add(name() + ":Up"); }
  void OnPointerClick(engine::PointerEventData&) override { journal_->Add(name() + ":Click"); }

 private:
  Journal* journal_;
};

class DragLog : public engine::Behaviour,
                public engine::IBeginDragHandler,
                public engine::IDragHandler,
                public engine::IEndDragHandler {
 public:
  explicit DragLog(Journal* journal) : journal_(journal) {}
  void OnBeginDrag(engine::PointerEventData&) override { journal_->Add(name() + ":BeginDrag"); }
  void OnDrag(engine::PointerEventData& e) override {
    journal_->Add(name() + ":Drag");
    last = e.position;
  }
  void OnEndDrag(engine::PointerEventData&) override { journal_->Add(name() + ":EndDrag"); }
  engine::Vector2 last{0, 0};

 private:
  Journal* journal_;
};
