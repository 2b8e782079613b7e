/*
 * Turns script commands into simulated input and checks on the scene. A command validates its
 * arguments, resolves a name to one object by its path, and then either feeds touches, keys or
 * tilt to Input or compares the object's state with what the script expects. The touching commands
 * share TouchPoint for their checks and their aim, and take finger numbers from ScriptPointers,
 * which also remembers the touches held between press and release. Wrong usage is answered with
 * Malformed, other failures with Fail and an explanation, and commands that send input end in a
 * wait so that it can be taken in before the next command.
 */
#include "engine/ui/UiScriptCommands.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/ScriptRunner.h"
#include "engine/core/TextPattern.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr size_t kListedCandidates = 25;

// Touches the script holds down between `press` and `release`.
class ScriptPointers : public Subsystem {
 public:
  // The path is kept as text rather than a pointer to the object, so release still works after the
  // object has been deactivated or destroyed. The position is where the touch went down and where
  // release will lift it.
  struct Held {
    std::string name;  // as the script wrote it
    std::string path;
    int finger = 0;
    Vector2 position{0, 0};
  };
  std::vector<Held> held;
  // Tap, press and drag each take a new number, so a tap made while another touch is held down
  // cannot be mistaken for that touch moving.
  int NextFinger() { return nextFinger_++; }

 private:
  int nextFinger_ = 1000;  // clear of real fingers and the mouse
};

// Walks up the parents and puts each name in front, so a Button in TopBar on Canvas gives
// "Canvas/TopBar/Button".
std::string PathOf(const GameObject* go) {
  std::string path = go->name();
  for (const Transform* t = go->transform()->parent(); t; t = t->parent()) path = t->name() + "/" + path;
  return path;
}

// A tail counts only from a slash on: "Bar/Button" fits "Canvas/Bar/Button" but not
// "Canvas/TopBar/Button". The size test must come first, since it keeps the index of the character
// before the tail from wrapping below zero.
bool PathMatches(const std::string& path, const std::string& name) {
  return path == name || (path.size() > name.size() && path.ends_with(name) && path[path.size() - name.size() - 1] == '/');
}

// Takes its own copy to sort, so messages come out in the same order whatever the order of the
// scene. With 27 items it prints 25 and then "and 2 more".
std::string List(std::vector<std::string> items) {
  if (items.empty()) return "(none)";
  std::sort(items.begin(), items.end());
  std::string out;
  for (size_t i = 0; i < items.size() && i < kListedCandidates; ++i) out += (i ? ", " : "") + items[i];
  if (items.size() > kListedCandidates) out += ", and " + std::to_string(items.size() - kListedCandidates) + " more";
  return out;
}

// The dynamic_cast lets T be a handler interface that a component implements beside its component
// base class, and not only a component type.
template <typename T>
bool HasComponent(const GameObject* go) {
  for (const auto& c : go->components()) {
    if (dynamic_cast<const T*>(c.get())) return true;
  }
  return false;
}

// Used only to pick the suggestions in an error message; an object without these handlers can
// still be named and touched.
bool Pointable(const GameObject* go) {
  return HasComponent<IPointerDownHandler>(go) || HasComponent<IPointerClickHandler>(go) || HasComponent<IDragHandler>(go);
}

// Active objects a finger could work, or that show text: what a script most
// likely meant when a name is not found.
std::vector<std::string> Candidates(bool (*wanted)(const GameObject*)) {
  std::vector<std::string> out;
  for (GameObject* go : World::Current().AllObjects(false)) {
    if (wanted(go)) out.push_back(PathOf(go));
  }
  return out;
}

// How much being active matters when a name is resolved. Active accepts nothing else, PreferActive
// lets a single active object win over inactive namesakes, and Any ignores activity, so that two
// matches are ambiguous even if one is hidden.
enum class Need { Active, PreferActive, Any };

// The object is null exactly when the error is filled. The error has no command name in it;
// callers put theirs in front.
struct Found {
  GameObject* object = nullptr;
  std::string error;
};

// Collects every object whose path ends in the name, then narrows by need. With one active and one
// inactive "Ok", Active and PreferActive return the active one while Any reports both as
// ambiguous.
Found Resolve(const std::string& name, Need need, bool (*candidates)(const GameObject*)) {
  std::vector<GameObject*> matches;
  // Inactive objects are searched too, so a hidden one is reported as inactive rather than as
  // missing.
  for (GameObject* go : World::Current().AllObjects(true)) {
    if (PathMatches(PathOf(go), name)) matches.push_back(go);
  }
  std::vector<GameObject*> active;
  for (GameObject* go : matches) {
    if (go->activeInHierarchy()) active.push_back(go);
  }
  auto paths = [](const std::vector<GameObject*>& list) {
    std::vector<std::string> out;
    for (GameObject* go : list) out.push_back(PathOf(go) + (go->activeInHierarchy() ? "" : " (inactive)"));
    return out;
  };
  if (matches.empty()) return {nullptr, "no object named " + name + "; candidates: " + List(Candidates(candidates))};
  if (need != Need::Any && active.size() == 1) return {active[0], ""};
  if (need == Need::Active) {
    if (active.empty()) return {nullptr, name + " is inactive: " + List(paths(matches))};
    return {nullptr, name + " is ambiguous, give more of its path: " + List(paths(active))};
  }
  // Reached with Any, or with PreferActive when the number of active matches is not one; a lone
  // inactive object is accepted here.
  if (matches.size() == 1) return {matches[0], ""};
  return {nullptr, name + " is ambiguous, give more of its path: " + List(paths(matches))};
}

// The text after the first word of `rest`, spacing kept (a regex).
std::string AfterFirstWord(const std::string& rest) {
  // For "Score a  b" the first word ends at index 5 and the result is "a  b". A blank rest makes
  // the inner search return npos, the outer one then finds nothing either, and the result is
  // empty.
  const size_t end = rest.find_first_of(" \t", rest.find_first_not_of(" \t"));
  if (end == std::string::npos) return "";
  const size_t start = rest.find_first_not_of(" \t", end);
  return start == std::string::npos ? "" : rest.substr(start);
}

// The whole string has to be a finite number: "1.5x" stops after 3 of 4 characters and is refused,
// as are "nan" and "inf", which stof itself would take. Text that is no number or is out of range
// makes stof throw. The output may have been written even when the answer is false, so use it only
// on true.
bool ParseFloat(const std::string& s, float& out) {
  try {
    size_t used = 0;
    out = std::stof(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

std::string Describe(Vector2 p) {
  std::ostringstream o;
  o << "(" << std::lround(p.x) << ", " << std::lround(p.y) << ")";
  return o.str();
}

// Checks that the object can take a finger and says where the finger goes.
ScriptResult TouchPoint(const std::string& verb, const std::string& name, GameObject*& object, Vector2& point) {
  const Found found = Resolve(name, Need::Active, Pointable);
  if (!found.object) return ScriptResult::Fail(verb + " " + found.error);
  object = found.object;
  // Drag relies on this check: it uses the canvas's scale later without testing for null.
  if (!Canvas::Of(object->transform())) return ScriptResult::Fail(verb + " " + name + ": " + PathOf(object) + " is not on a canvas");
  // The nearest button at or above the object decides, because a touch on a button's label is
  // meant for the button. Buttons further up are not looked at.
  for (Transform* t = object->transform(); t; t = t->parent()) {
    if (Button* b = t->gameObject()->GetComponent<Button>()) {
      if (!b->IsInteractable()) {
        return ScriptResult::Fail(verb + " " + name + ": the button " + PathOf(t->gameObject()) +
                                  (b->enabled() ? " is not interactable" : " is switched off"));
      }
      break;
    }
  }
  // Rectangles may be out of date if the UI changed since the last layout pass, so lay out before
  // reading the centre and testing what lies there.
  Canvas::ForceUpdateCanvases();
  point = RectTransform::ScreenCenterOf(object->transform());
  // A covered object gets nothing, as under a finger; say so in the log.
  GameObject* target = World::Current().Subsystem<EventSystem>().PressTargetAt(point);
  // Kinship either way counts as a hit: the named button may be covered by its own label, or the
  // named label may pass the touch to the button above it.
  const bool reaches = target && (target == object || target->transform()->IsChildOf(object->transform()) ||
                                  object->transform()->IsChildOf(target->transform()));
  if (!reaches) {
    Debug::LogWarning(verb + " " + name + ": the touch at " + Describe(point) + " lands on " +
                      (target ? PathOf(target) : std::string("nothing that takes it")));
  }
  // A covered object gets only the warning above; the touch is still sent, and the script goes on.
  return ScriptResult::Ok();
}

ScriptResult Tap(const ScriptCall& call) {
  if (call.args.size() != 1) return ScriptResult::Malformed("tap NAME");
  GameObject* object = nullptr;
  Vector2 point;
  // TouchPoint returns either Ok or Fail, so testing for Fail is enough.
  if (ScriptResult r = TouchPoint("tap", call.args[0], object, point); r.kind == ScriptResult::Kind::Fail) return r;
  const int finger = World::Current().Subsystem<ScriptPointers>().NextFinger();
  Input::SimulateTouch(finger, point, TouchPhase::Began);
  // The finger lifts one frame after it lands, and the wait of 2 covers both frames.
  Input::SimulateTouch(finger, point, TouchPhase::Ended, 1);
  return ScriptResult::Wait(2);
}

ScriptResult Press(const ScriptCall& call) {
  if (call.args.size() != 1) return ScriptResult::Malformed("press NAME");
  GameObject* object = nullptr;
  Vector2 point;
  if (ScriptResult r = TouchPoint("press", call.args[0], object, point); r.kind == ScriptResult::Kind::Fail) return r;
  ScriptPointers& pointers = World::Current().Subsystem<ScriptPointers>();
  const std::string path = PathOf(object);
  // Compares full paths, since a script may write the same object once by its name and once by a
  // longer tail.
  for (const auto& h : pointers.held) {
    if (h.path == path) return ScriptResult::Fail("press " + call.args[0] + ": " + path + " is already pressed");
  }
  const int finger = pointers.NextFinger();
  pointers.held.push_back({call.args[0], path, finger, point});
  Input::SimulateTouch(finger, point, TouchPhase::Began);
  return ScriptResult::Wait(1);
}

// Looks the name up among the held touches and not in the scene. It may be written as it was for
// press or as any tail of the path, but it has to fit exactly one held touch.
ScriptResult Release(const ScriptCall& call) {
  if (call.args.size() != 1) return ScriptResult::Malformed("release NAME");
  const std::string& name = call.args[0];
  ScriptPointers& pointers = World::Current().Subsystem<ScriptPointers>();
  std::vector<size_t> hits;
  std::vector<std::string> held;
  for (size_t i = 0; i < pointers.held.size(); ++i) {
    const auto& h = pointers.held[i];
    held.push_back(h.path);
    if (h.name == name || PathMatches(h.path, name)) hits.push_back(i);
  }
  if (hits.empty()) return ScriptResult::Fail("release " + name + ": not pressed; pressed now: " + List(held));
  if (hits.size() > 1) return ScriptResult::Fail("release " + name + " is ambiguous: " + List(held));
  // Copied before the erase, which would leave a reference into the vector pointing at the wrong
  // entry or past the end.
  const ScriptPointers::Held h = pointers.held[hits[0]];
  pointers.held.erase(pointers.held.begin() + static_cast<std::ptrdiff_t>(hits[0]));
  Input::SimulateTouch(h.finger, h.position, TouchPhase::Ended);
  return ScriptResult::Wait(1);
}

ScriptResult DragCommand(const ScriptCall& call) {
  const char* usage = "drag NAME DX DY [SECONDS]";
  float dx = 0, dy = 0, seconds = 0;
  if (call.args.size() < 3 || call.args.size() > 4 || !ParseFloat(call.args[1], dx) || !ParseFloat(call.args[2], dy) ||
      (call.args.size() == 4 && (!ParseFloat(call.args[3], seconds) || seconds < 0))) {
    return ScriptResult::Malformed(usage);
  }
  GameObject* object = nullptr;
  Vector2 start;
  if (ScriptResult r = TouchPoint("drag", call.args[0], object, start); r.kind == ScriptResult::Kind::Fail) return r;
  const Canvas* canvas = Canvas::Of(object->transform());
  // The script gives canvas units and touches are in screen units: 100 at a scale factor of 0.5
  // moves the finger 50.
  const Vector2 travel = Vector2(dx, dy) * canvas->scaleFactor();
  const double frameTime = World::Current().headlessFrameTime();
  // Half a second at a frame time of 1/60 makes 30 steps. Without SECONDS the division gives 0,
  // which is raised to 1: the finger lands and lifts at the far end one frame later.
  const int steps = std::max(1, static_cast<int>(std::lround(seconds / frameTime)));
  const int finger = World::Current().Subsystem<ScriptPointers>().NextFinger();
  Input::SimulateTouch(finger, start, TouchPhase::Began);
  // With 4 steps the moves stand at 1/4, 1/2 and 3/4 of the way, one a frame, and the lift at step
  // 4 carries the full distance.
  for (int i = 1; i < steps; ++i) {
    Input::SimulateTouch(finger, start + travel * (static_cast<float>(i) / static_cast<float>(steps)), TouchPhase::Moved, i);
  }
  Input::SimulateTouch(finger, start + travel, TouchPhase::Ended, steps);
  return ScriptResult::Wait(steps + 1);
}

ScriptResult Key(const ScriptCall& call) {
  if (call.args.size() != 2 || (call.args[0] != "down" && call.args[0] != "up")) {
    return ScriptResult::Malformed("key down|up KEY");
  }
  const std::optional<KeyCode> key = ParseKeyCode(call.args[1]);
  if (!key) {
    return ScriptResult::Fail("unknown key '" + call.args[1] +
                              "' (letters, digits, Space, Return, Escape, LeftShift, RightShift, UpArrow, DownArrow, "
                              "LeftArrow, RightArrow, F1..F12, ...)");
  }
  // Only sets the state: a key put down here stays down until a later "key up", so scripts should
  // pair the two.
  Input::SetKey(*key, call.args[0] == "down");
  return ScriptResult::Wait(1);
}

// Nothing is applied unless all three numbers parse. The value is not reset afterwards, so level
// the device with another tilt.
ScriptResult Tilt(const ScriptCall& call) {
  Vector3 a;
  if (call.args.size() != 3 || !ParseFloat(call.args[0], a.x) || !ParseFloat(call.args[1], a.y) ||
      !ParseFloat(call.args[2], a.z)) {
    return ScriptResult::Malformed("tilt X Y Z");
  }
  Input::SetAcceleration(a);
  return ScriptResult::Wait(1);
}

bool ShowsText(const GameObject* go) { return go->GetComponent<Text>() != nullptr; }
// For "expect active" any active object is a fair suggestion.
bool AnyObject(const GameObject*) { return true; }

// The pattern comes from the raw rest of the line and not from the arguments, because a regex may
// contain spaces. An object without a Text of its own stands for the single Text below it, so a
// button's name can be used to check its label; several texts below it are an error that lists
// them.
ScriptResult ExpectText(const ScriptCall& call) {
  const std::string pattern = AfterFirstWord(call.rest);
  if (call.args.empty() || pattern.empty()) return ScriptResult::Malformed("expect text NAME REGEX");
  const std::string& name = call.args[0];
  const Found found = Resolve(name, Need::PreferActive, ShowsText);
  if (!found.object) return ScriptResult::Fail("expect text " + found.error);
  const Text* text = found.object->GetComponent<Text>();
  if (!text) {
    const std::vector<Text*> inside = found.object->GetComponentsInChildren<Text>();
    if (inside.empty()) return ScriptResult::Fail("expect text " + name + ": " + PathOf(found.object) + " shows no text");
    if (inside.size() > 1) {
      std::vector<std::string> paths;
      for (const Text* t : inside) paths.push_back(PathOf(t->gameObject()));
      return ScriptResult::Fail("expect text " + name + ": " + PathOf(found.object) + " holds several texts, name one: " +
                                List(paths));
    }
    text = inside[0];
  }
  const TextPattern compiled(pattern);
  if (!compiled.ok()) return ScriptResult::Fail("bad regex /" + pattern + "/: " + compiled.error());
  if (!compiled.Search(text->text())) {
    return ScriptResult::Fail("text of " + PathOf(text->gameObject()) + " is \"" + text->text() + "\", expected /" +
                              pattern + "/");
  }
  return ScriptResult::Ok();
}

ScriptResult ExpectActive(const ScriptCall& call) {
  if (call.args.size() != 2 || (call.args[1] != "true" && call.args[1] != "false")) {
    return ScriptResult::Malformed("expect active NAME true|false");
  }
  // Need::Any, because an inactive object is a valid thing to ask about here and must not be
  // passed over for an active namesake.
  const Found found = Resolve(call.args[0], Need::Any, AnyObject);
  if (!found.object) return ScriptResult::Fail("expect active " + found.error);
  const bool want = call.args[1] == "true";
  if (found.object->activeInHierarchy() != want) {
    return ScriptResult::Fail(PathOf(found.object) + " is " + (want ? "inactive" : "active") + ", expected " +
                              (want ? "active" : "inactive"));
  }
  return ScriptResult::Ok();
}

}  // namespace

// Makes the commands known to the script runner. The two-word names count as the command, so the
// expect handlers find the object's name in the first argument.
void RegisterUiScriptCommands() {
  ScriptRunner::Register("tap", Tap);
  ScriptRunner::Register("press", Press);
  ScriptRunner::Register("release", Release);
  ScriptRunner::Register("drag", DragCommand);
  ScriptRunner::Register("key", Key);
  ScriptRunner::Register("tilt", Tilt);
  ScriptRunner::Register("expect text", ExpectText);
  ScriptRunner::Register("expect active", ExpectActive);
}

}  // namespace engine
