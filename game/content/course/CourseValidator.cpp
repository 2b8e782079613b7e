/*
 * Tests whether a course can be driven by flying its stunts in a small simulation and walking its
 * waypoint line in half-metre steps, and returns the problems as text. Survey answers which piece
 * lies on top at a place; Checker asks it for every test and gathers the answers. Order matters in
 * Checker::Run: flights at the meant speed yield the corridors in which the line and the coins may
 * leave the road, and CheckLine collects the close approaches that ReportNear then prints. Check
 * needs a course with at least one waypoint, while CheckPlacement reads none.
 */
#include "game/content/course/CourseValidator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <map>
#include <set>

#include "engine/render/Bounds.h"
#include "game/content/course/CourseGeometry.h"

namespace game {
namespace {

using engine::Vector3;

constexpr float kGravity = 9.81f;
constexpr float kRadians = 3.14159265f / 180.0f;
constexpr float kStep = 0.5f;            // along the waypoint line, m
constexpr float kMaxGrade = 0.42f;       // about 23 degrees
constexpr float kMaxStep = 0.12f;        // a kerb the wheels roll over, m
constexpr float kBoosterStart = 4.5f;    // of incline under the whole car before the launch
constexpr float kLandingMargin = 3.0f;   // the rear wheels land on road too
constexpr float kRunOut = 30.0f;         // of road straight ahead after a landing
constexpr float kApproach = 25.0f;       // of line before a ramp's foot whose advice counts for its jump
constexpr size_t kMaxProblems = 12;

std::string Num(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
  return text;
}

// Gives x and z only; height is left out.
std::string At(const Vector3& p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.z));
  return text;
}

// The level direction of v at unit length: (3, 5, 4) becomes (0.6, 0, 0.8). A vector with no level
// part gives +Z, so callers get a usable heading in any case.
Vector3 Level(const Vector3& v) {
  Vector3 flat(v.x, 0, v.z);
  const float n = glm::length(flat);
  return n > 1e-6f ? flat / n : Vector3(0, 0, 1);
}

// The course with its pieces' boxes, for questions about places on it.
class Survey {
 public:
  // Box i belongs to piece i, and the boxes are taken once. The course is held by reference, so it
  // must outlive the survey and keep its pieces unchanged meanwhile.
  explicit Survey(const CourseData& course) : course_(course) {
    for (size_t i = 0; i < course.pieces.size(); ++i) boxes_.push_back(CourseGeometry::Extent(course.pieces[i]));
  }

  const CoursePiece& piece(int i) const { return course_.pieces[static_cast<size_t>(i)]; }
  int count() const { return static_cast<int>(course_.pieces.size()); }

  // "pieces entry 3 \"ramp\"", and with the file in front.
  std::string Ref(int i) const {
    return "pieces entry " + std::to_string(i) + " \"" + std::string(CoursePiece::Name(piece(i).type)) + "\"";
  }
  std::string Name(int i) const { return course_.name + ".json: " + Ref(i); }

  // A cheap box test that spares the exact geometry for distant pieces. It ignores height, and the
  // margin widens the box on all four sides.
  bool Near(int i, float x, float z, float margin = 0.5f) const {
    const engine::Bounds& b = boxes_[static_cast<size_t>(i)];
    return x >= b.min().x - margin && x <= b.max().x + margin && z >= b.min().z - margin && z <= b.max().z + margin;
  }

  // The topmost surface at (x, z), or none; `skip` is left out.
  std::optional<int> Top(float x, float z, float& height, int skip = -1) const {
    // On equal heights the earlier piece wins. `height` is written only when a surface is found,
    // so a caller can preset it with the value to use where there is none. A surface beneath
    // another one is not reported.
    std::optional<int> best;
    for (int i = 0; i < count(); ++i) {
      if (i == skip || !CourseGeometry::IsSurface(piece(i)) || !Near(i, x, z)) continue;
      float h = 0;
      if (CourseGeometry::SurfaceHeight(piece(i), x, z, h) && (!best || h > height)) {
        best = i;
        height = h;
      }
    }
    return best;
  }

  template <typename Fn>
  std::optional<int> First(CoursePieceType type, const Vector3& p, Fn&& inside) const {
    // Returns the matching piece with the lowest index. The 2 m margin must stay larger than any
    // reach the exact test adds, such as the 0.4 m used for hurdles, or the box would rule out a
    // real hit.
    for (int i = 0; i < count(); ++i) {
      if (piece(i).type == type && Near(i, p.x, p.z, 2) && inside(piece(i))) return i;
    }
    return std::nullopt;
  }

 private:
  const CourseData& course_;
  std::vector<engine::Bounds> boxes_;
};

// The part of the waypoint line a stunt flies over.
struct Corridor {
  Vector3 from{0};
  // Level and of unit length, which Holds relies on to read its products as metres.
  Vector3 heading{0, 0, 1};
  float length = 0;
  float halfWidth = 0;
  std::vector<Vector3> path;

  bool Holds(const Vector3& p) const {
    // Height plays no part. The dot product gives metres down the flight, the cross product metres
    // to the side: with heading (0, 0, 1) and an offset of 3 in x and 10 in z, along is 10 and
    // across is 3. The slack of 1 m before the lip and 1.5 m past the touchdown covers line
    // samples that fall at either seam.
    const Vector3 d = p - from;
    const float along = glm::dot(Vector3(d.x, 0, d.z), heading);
    const float across = std::fabs(heading.x * d.z - heading.z * d.x);
    return along >= -1.0f && along <= length + 1.5f && across <= halfWidth;
  }
  // The flight's height over (x, z), from the closest point of its path.
  float HeightAt(const Vector3& p) const {
    // Takes the nearest recorded point without blending between two. Fall records one each 0.05 s,
    // so at 30 m/s over the ground they lie 1.5 m apart. An empty path gives the lip's height.
    float best = 1e9f, y = from.y;
    for (const Vector3& q : path) {
      const float d = (q.x - p.x) * (q.x - p.x) + (q.z - p.z) * (q.z - p.z);
      if (d < best) best = d, y = q.y;
    }
    return y;
  }
};

class Checker {
 public:
  Checker(const CourseData& course, float boostSpeed) : course_(course), survey_(course), boostSpeed_(boostSpeed) {}

  std::vector<std::string> Run() {
    // The meant flights come first because corridors are built from them alone. A stunt with a
    // problem opens no corridor, so the line across its gap is then reported as leaving the road
    // as well.
    std::vector<CourseValidator::Flight> nominal = FlightsAt(Pace::Meant);
    for (const CourseValidator::Flight& f : nominal) {
      if (!f.problem.empty()) continue;
      Corridor c;
      c.from = f.lip;
      c.heading = Level(f.touchdown - f.lip);
      c.length = glm::length(Vector3(f.touchdown.x - f.lip.x, 0, f.touchdown.z - f.lip.z));
      c.halfWidth = survey_.piece(f.ramp).width * 0.5f + 0.5f;
      c.path = f.path;
      corridors_.push_back(std::move(c));
    }
    for (Pace pace : {Pace::Slowest, Pace::Meant, Pace::Fastest}) {
      // Both branches yield a temporary vector, a copy of `nominal` for the meant pace, and the
      // loop keeps it alive until it ends.
      for (const CourseValidator::Flight& f : pace == Pace::Meant ? nominal : FlightsAt(pace)) {
        // A boosted stunt is reported under its booster, any other under its ramp, since
        // FlyOwnSpeed leaves `booster` untouched.
        if (!f.problem.empty()) Report(survey_.Name(f.booster >= 0 ? f.booster : f.ramp) + ": " + f.problem);
      }
    }
    CheckStart();
    CheckLine();
    ReportNear();
    CheckHurdleLanes();
    CheckPlacements();
    return problems_;
  }

  // What makes a course wrong whatever the car: a booster off every ramp, a
  // start off the road.
  std::vector<std::string> Placement() {
    // Nothing is flown here, so the boost speed given to the constructor has no effect on the
    // result.
    for (int i = 0; i < survey_.count(); ++i) {
      std::string problem;
      if (survey_.piece(i).type == CoursePieceType::Booster && !RampUnder(i, problem)) {
        Report(survey_.Name(i) + ": " + problem);
      }
    }
    CheckStartOnRoad();
    return problems_;
  }

  // How fast each stunt is flown: the slowest its launch allows, as meant,
  // the fastest.
  enum class Pace { Slowest, Meant, Fastest };

  // Every stunt, in the order of the pieces that launch it: the booster's,
  // or an unboosted ramp's that ends in a drop.
  std::vector<CourseValidator::Flight> FlightsAt(Pace pace) const {
    std::vector<CourseValidator::Flight> out;
    // The meant pace is factor 1. Boosted and unboosted stunts pass their own limits for the other
    // two.
    auto factor = [pace](float slowest, float fastest) {
      return pace == Pace::Slowest ? slowest : pace == Pace::Fastest ? fastest : 1.0f;
    };
    for (int i = 0; i < survey_.count(); ++i) {
      const CoursePieceType type = survey_.piece(i).type;
      if (type == CoursePieceType::Booster) {
        out.push_back(Fly(i, factor(CourseValidator::kSlowest, CourseValidator::kFastest)));
      } else if (type == CoursePieceType::Ramp && EndsInDrop(i) && !Boosted(i)) {
        out.push_back(FlyOwnSpeed(i, factor(CourseValidator::kOwnSlowest, CourseValidator::kOwnFastest)));
      }
    }
    return out;
  }

 private:
  void Report(const std::string& problem) {
    // Stops at 12 problems and drops repeated texts. Numbers are rounded to one decimal before
    // they get here, so two findings that differ by less can read the same and count once.
    if (problems_.size() < kMaxProblems && std::find(problems_.begin(), problems_.end(), problem) == problems_.end()) {
      problems_.push_back(problem);
    }
  }

  bool InCorridor(const Vector3& p) const {
    return std::any_of(corridors_.begin(), corridors_.end(), [&](const Corridor& c) { return c.Holds(p); });
  }

  // ---- stunts ----------------------------------------------------------

  // The ramp a booster lies on, or nothing with the problem said.
  std::optional<int> RampUnder(int booster, std::string& problem) const {
    const CoursePiece& b = survey_.piece(booster);
    float h = 0;
    // The booster's centre decides, and the topmost surface there must be a ramp: a road lying
    // above the ramp at that place would count instead.
    const std::optional<int> under = survey_.Top(b.position.x, b.position.z, h);
    if (!under || survey_.piece(*under).type != CoursePieceType::Ramp) {
      problem = "stands on no ramp at " + At(b.position) + ": a booster launches a stunt, so it belongs on a ramp";
      return std::nullopt;
    }
    return under;
  }

  CourseValidator::Flight Fly(int booster, float factor) const {
    CourseValidator::Flight f;
    f.booster = booster;
    const CoursePiece& b = survey_.piece(booster);
    const std::optional<int> under = RampUnder(booster, f.problem);
    if (!under) return f;
    f.ramp = *under;
    const CoursePiece& ramp = survey_.piece(f.ramp);
    // Where along the ramp the booster's box begins and ends.
    const float begin = ramp.ToLocal(b.ToCourse({0, 0, -b.size.z * 0.5f})).z;
    const float end = ramp.ToLocal(b.ToCourse({0, 0, b.size.z * 0.5f})).z;
    if (begin < kBoosterStart) {
      f.problem = "starts " + Num(begin) + " m up " + survey_.Ref(f.ramp) + ", before the whole car (" +
                  Num(kBoosterStart) + " m) has pitched up with it";
      return f;
    }
    if (end > ramp.length + 0.5f) {
      f.problem = "reaches " + Num(end - ramp.length) + " m past the lip of " + survey_.Ref(f.ramp);
      return f;
    }
    // The boosted speed is taken as reached where the booster begins, so the climb over the
    // booster itself slows the car too.
    FlyFrom(f, ramp, boostSpeed_ * factor, begin, "");
    return f;
  }

  // A ramp that ends in a drop and carries no booster is jumped at the car's
  // own speed: what the line advises on its way up, a little slower (a
  // driver who lifted off) or a good deal faster (NITRO pressed before it).
  CourseValidator::Flight FlyOwnSpeed(int ramp, float factor) const {
    CourseValidator::Flight f;
    f.ramp = ramp;
    const float advised = AdvisedSpeed(ramp);
    if (advised <= 0) {
      f.problem = "ends in a drop at " + At(DropPoint(survey_.piece(ramp))) +
                  " and carries no booster, and no waypoint leads up it to say how fast it is jumped";
      return f;
    }
    const float kmh = advised * factor;
    // Waypoint speeds are in km/h and the flight needs m/s: 90 becomes 25. The climb counts from
    // the foot, hence the 0, and the text is put before whatever problem the flight meets.
    FlyFrom(f, survey_.piece(ramp), kmh / 3.6f, 0,
            "carries no booster, and taken at " + Num(kmh) + " km/h (" + Num(factor * 100) + " % of the " +
                Num(advised) + " the line advises) ");
    return f;
  }

  // The slowest speed (km/h) advised at a waypoint on the ramp or on the
  // road just before its foot; 0 when the line does not lead up it.
  float AdvisedSpeed(int ramp) const {
    const CoursePiece& r = survey_.piece(ramp);
    // Zero means that no waypoint has counted yet, so the first one sets the value and later ones
    // can only lower it: 90, 70, 80 gives 70.
    float slowest = 0;
    for (const CourseData::Waypoint& w : course_.waypoints) {
      // The waypoint takes the ramp's own height before the change of space, so only its place on
      // the map counts.
      const Vector3 local = r.ToLocal(Vector3(w.position.x, r.position.y, w.position.z));
      if (local.z < -kApproach || local.z > r.length || std::fabs(local.x) > r.width * 0.5f) continue;
      slowest = slowest > 0 ? std::min(slowest, w.speed) : w.speed;
    }
    return slowest;
  }

  // One metre past the lip, far enough out to see what follows the ramp.
  static Vector3 DropPoint(const CoursePiece& ramp) { return ramp.ToCourse({0, 0, ramp.length + 1.0f}); }

  bool EndsInDrop(int i) const {
    const CoursePiece& ramp = survey_.piece(i);
    const Vector3 past = DropPoint(ramp);
    float h = 0;
    // The ramp itself is skipped. No surface past the lip is a drop, and so is one more than 0.5 m
    // lower: after a lip at 3 m, a road at 2.4 is a drop and one at 2.6 is not. `h` is read only
    // when Top has set it.
    return !survey_.Top(past.x, past.z, h, i) || h < CourseGeometry::RampLip(ramp).y - 0.5f;
  }

  bool Boosted(int ramp) const {
    for (int b = 0; b < survey_.count(); ++b) {
      if (survey_.piece(b).type != CoursePieceType::Booster) continue;
      float bh = 0;
      const Vector3 at = survey_.piece(b).position;
      // An empty optional never equals an index, so a booster over no surface matches no ramp.
      if (survey_.Top(at.x, at.z, bh) == ramp) return true;
    }
    return false;
  }

  // Flies `f` from the lip of `ramp`, launched `from` metres up it at `v`
  // m/s, which the climb from there to the lip slows.
  void FlyFrom(CourseValidator::Flight& f, const CoursePiece& ramp, float v, float from, const std::string& how) const {
    const float climb = CourseGeometry::InclineDegrees(ramp) * kRadians;
    // Ramp length is measured level, so dividing by the cosine gives the metres of slope still to
    // climb.
    const float rest = (ramp.length - from) / std::cos(climb);
    // Height gained is paid for in speed. From 5 m up a 20 m ramp of 20 degrees, the car rises
    // another 5.46 m, so 30 m/s becomes sqrt(900 - 107.1), about 28.2. The floor of 1 keeps the
    // root real for a car too slow to reach the lip.
    f.speed = std::sqrt(std::max(v * v - 2 * kGravity * std::sin(climb) * rest, 1.0f));
    f.lip = CourseGeometry::RampLip(ramp);
    const Vector3 heading = Level(ramp.Rotation() * Vector3(0, 0, 1));
    const Vector3 vel = heading * (f.speed * std::cos(climb)) + Vector3(0, f.speed * std::sin(climb), 0);
    f.problem.clear();
    Fall(f, f.lip, vel, heading, " at " + Num(f.speed) + " m/s");
    // `how` is added only to a real problem; otherwise a good flight would carry text and be taken
    // for a failed one.
    if (!f.problem.empty()) f.problem = how + f.problem;
  }

  void Fall(CourseValidator::Flight& f, Vector3 p, Vector3 vel, const Vector3& heading,
            const std::string& speedText) const {
    const float dt = 0.005f;
    // 2400 steps of 5 ms allow 12 seconds in the air before the flight is given up.
    for (int step = 1; step <= 2400; ++step) {
      p += vel * dt;
      vel.y -= kGravity * dt;
      f.seconds = static_cast<float>(step) * dt;
      if (step % 10 == 0) f.path.push_back(p);
      // Hurdles and zones are tested before the ground, so one that stands on the landing surface
      // is named as the problem instead of passing as a touchdown.
      if (auto hit = survey_.First(CoursePieceType::Hurdle, p,
                                   [&](const CoursePiece& z) { return CourseGeometry::InHurdle(z, p, 0.4f); })) {
        f.problem = "its stunt" + speedText + " hits " + survey_.Ref(*hit) + " at " + At(p);
        return;
      }
      for (CoursePieceType zone : {CoursePieceType::Fail, CoursePieceType::FreeTrigger}) {
        if (auto hit = survey_.First(zone, p, [&](const CoursePiece& z) { return CourseGeometry::InZone(z, p); })) {
          f.problem = "its stunt" + speedText + " comes down in " + survey_.Ref(*hit) + " at " + At(p);
          return;
        }
      }
      float ground = 0;
      const std::optional<int> top = survey_.Top(p.x, p.z, ground);
      // Without a surface below, the flight goes on until it reaches y = 0, and then counts as off
      // the road.
      if (!top && p.y > 0) continue;
      // Being below the topmost surface counts as touching it. A jump that falls short and meets a
      // landing's high wall therefore touches down right at its edge, where Land turns it away for
      // lack of road behind.
      if (top && p.y > ground) continue;
      f.touchdown = p;
      f.path.push_back(p);
      if (!top) {
        f.problem = "its stunt" + speedText + " lands off the road at " + At(p);
        return;
      }
      f.landedOn = *top;
      Land(f, heading, vel, speedText);
      return;
    }
    f.problem = "its stunt" + speedText + " never comes down";
  }

  void Land(CourseValidator::Flight& f, const Vector3& heading, const Vector3& vel, const std::string& speedText) const {
    const Vector3 p = f.touchdown;
    // Both heights start at the touchdown's, so a side without a surface counts as level with it.
    float ahead = p.y, behind = p.y;
    survey_.Top(p.x + heading.x * 0.5f, p.z + heading.z * 0.5f, ahead);
    survey_.Top(p.x - heading.x * 0.5f, p.z - heading.z * 0.5f, behind);
    // The two samples are 1 m apart, so their difference is the slope itself. On a road falling
    // 0.364 per metre, a car moving 25 m/s forward and 12 down meets it at (12 - 9.1) / 1.064,
    // about 2.7 m/s; on a flat road it would be 12.
    const Vector3 normal = glm::normalize(Vector3(0, 1, 0) - heading * (ahead - behind));
    f.normalSpeed = std::fabs(glm::dot(vel, normal));
    if (f.normalSpeed > CourseValidator::kMaxLandingSpeed) {
      f.problem = "its stunt" + speedText + " lands on " + survey_.Ref(f.landedOn) + " at " + Num(f.normalSpeed) +
                  " m/s into the road (at most " + Num(CourseValidator::kMaxLandingSpeed) + ")";
      return;
    }
    // The flight passed over this point without touching, so only whether
    // there is road under it matters.
    float h = 0;
    const Vector3 rear = p - heading * kLandingMargin;
    if (!survey_.Top(rear.x, rear.z, h)) {
      f.problem = "its stunt" + speedText + " lands less than " + Num(kLandingMargin) + " m past the edge of " +
                  survey_.Ref(f.landedOn) + " at " + At(p);
      return;
    }
    float last = p.y;
    for (float d = 1; d <= kRunOut; d += 1) {
      const Vector3 q = p + heading * d;
      // Each metre is compared with the one before, so a steady climb of up to 0.3 m per metre
      // passes while a wall does not. Falling road is accepted. When the test fails at metre 12,
      // the message gives 11.
      if (!survey_.Top(q.x, q.z, h) || h > last + 0.3f) {
        f.problem = "its stunt" + speedText + " lands at " + At(p) + " with only " + Num(d - 1) +
                    " m of road ahead (at least " + Num(kRunOut) + ")";
        return;
      }
      last = h;
    }
  }

  // ---- the waypoint line --------------------------------------------------

  void CheckStartOnRoad() {
    const Vector3 s = course_.start.position;
    float h = 0;
    const std::string where = course_.name + ".json: start";
    if (!survey_.Top(s.x, s.z, h)) {
      Report(where + ": " + At(s) + " is not on the road");
    } else if (s.y - h > 0.6f) {
      Report(where + ": " + Num(s.y - h) + " m above the road (at most 0.6)");
    } else if (s.y - h < -0.6f) {
      Report(where + ": " + Num(h - s.y) + " m under the road (at most 0.6 above it)");
    }
  }

  void CheckStart() {
    const Vector3 s = course_.start.position;
    const std::string where = course_.name + ".json: start";
    CheckStartOnRoad();
    // Reads the first waypoint without a test, so the list must not be empty.
    const Vector3 first = course_.waypoints.front().position;
    if (glm::distance(Vector3(first.x, 0, first.z), Vector3(s.x, 0, s.z)) > 12) {
      Report(course_.name + ".json: waypoints entry 0: " + At(first) + " is more than 12 m from the start");
    }
    // The car starts facing down the line.
    const Vector3 facing = Level(engine::EulerDegrees(course_.start.rotation) * Vector3(0, 0, 1));
    for (const CourseData::Waypoint& w : course_.waypoints) {
      const Vector3 to = w.position - s;
      // Points nearer than 8 m say little about the line's direction, so the first one beyond that
      // is judged, and only that one. If there is none, the facing goes unchecked.
      if (glm::length(Vector3(to.x, 0, to.z)) < 8) continue;
      // Both vectors have unit length, so their dot product is the cosine of the angle between
      // them and falls as the angle grows: below about 0.906 means more than 25 degrees.
      if (glm::dot(facing, Level(to)) < std::cos(25 * kRadians)) {
        Report(where + ": faces more than 25 degrees away from the waypoint line");
      }
      break;
    }
  }

  void CheckLine() {
    const auto& w = course_.waypoints;
    const std::string file = course_.name + ".json";
    bool lastOnRoad = true;
    float lastHeight = 0;
    bool haveLast = false;
    int reported = 0;
    auto complain = [&](int segment, const std::string& what) {
      // The line may add four problems at most, which leaves room under the overall limit for the
      // checks that follow. CheckClear draws on the same four.
      if (reported++ < 4) Report(file + ": waypoints entry " + std::to_string(segment) + ": " + what);
    };
    for (size_t i = 1; i < w.size(); ++i) {
      const Vector3 a = w[i - 1].position, b = w[i].position;
      const float length = glm::length(Vector3(b.x - a.x, 0, b.z - a.z));
      if (length > 30) complain(static_cast<int>(i), "is " + Num(length) + " m from the one before (at most 30)");
      // Rounding up keeps samples no more than half a metre apart: 10.2 m gives 21 steps of about
      // 0.49 m.
      const int steps = std::max(1, static_cast<int>(std::ceil(length / kStep)));
      // A segment starts where the last one ended, so only the first segment samples its own
      // start.
      for (int k = i == 1 ? 0 : 1; k <= steps; ++k) {
        const Vector3 p = glm::mix(a, b, static_cast<float>(k) / static_cast<float>(steps));
        const bool flying = InCorridor(p);
        float h = 0;
        const std::optional<int> top = survey_.Top(p.x, p.z, h);
        if (!top && !flying) {
          // A stretch off the road is reported at its first sample only; lastOnRoad is set again
          // once the line is back or in a corridor.
          if (lastOnRoad) complain(static_cast<int>(i), "the line leaves the road at " + At(p));
          lastOnRoad = false;
          haveLast = false;
          continue;
        }
        lastOnRoad = true;
        if (top && !flying) {
          // 0.12 + 0.42 * 0.5 = 0.33 m between two samples: the steepest grade allowed, plus a
          // kerb.
          const float limit = kMaxStep + kMaxGrade * kStep;
          if (haveLast && std::fabs(h - lastHeight) > limit) {
            complain(static_cast<int>(i), "the road steps by " + Num(h - lastHeight) + " m at " + At(p));
          }
          // Skipped inside a corridor, where Fall has already tested the flight against hurdles
          // and zones.
          CheckClear(static_cast<int>(i), p, h, complain);
        }
        // `top` is tested for holding a piece, not for its index, so piece 0 counts. Clearing the
        // flag in a corridor keeps the heights of lip and landing from being compared as a step in
        // the road.
        haveLast = top && !flying;
        lastHeight = h;
      }
    }
    // The line must end in a finish (or a free trigger, on a course without one).
    const Vector3 end = w.back().position;
    // Falls back to the waypoint's own height when no surface lies under the line's end.
    float h = end.y;
    survey_.Top(end.x, end.z, h);
    // The zone is tested at 0.8 m above the road, the same body height CheckClear uses.
    const Vector3 probe(end.x, h + 0.8f, end.z);
    const bool hasFinish = std::any_of(course_.pieces.begin(), course_.pieces.end(),
                                       [](const CoursePiece& p) { return p.type == CoursePieceType::Finish; });
    const CoursePieceType goal = hasFinish ? CoursePieceType::Finish : CoursePieceType::FreeTrigger;
    if (!survey_.First(goal, probe, [&](const CoursePiece& z) { return CourseGeometry::InZone(z, probe); })) {
      complain(static_cast<int>(w.size() - 1),
               "the line ends at " + At(end) + ", outside every " + std::string(CoursePiece::Name(goal)));
    }
  }

  // Hurdles and decorations are reported once each, at the line's closest approach.
  struct Near {
    int segment = 0;
    // Larger than any real distance, so the first approach stored for a piece always replaces it.
    float distance = 1e9f;
    Vector3 at{0};
  };

  template <typename Complain>
  void CheckClear(int segment, const Vector3& p, float h, Complain& complain) {
    const Vector3 body(p.x, h + 0.8f, p.z);
    for (int j = 0; j < survey_.count(); ++j) {
      const CoursePiece& q = survey_.piece(j);
      // Passes over distant pieces. The 10 m must stay above the clearance, or a piece too close
      // could be missed.
      if (!survey_.Near(j, p.x, p.z, 10)) continue;
      float d = 1e9f, allowed = CourseValidator::kClearance;
      // A hurdle whose origin is 1.5 m or more above the road is left out, as the line runs
      // beneath it.
      if (q.type == CoursePieceType::Hurdle && q.position.y < h + 1.5f) {
        d = CourseGeometry::HurdleDistance(q, p.x, p.z);
      } else if (q.type == CoursePieceType::Decoration && CourseGeometry::DecorationRadius(q) > 0) {
        // Measured from the decoration's rim and held at 0 inside it: 5 m from the centre with a
        // radius of 2 gives 3 m.
        d = std::max(glm::length(Vector3(q.position.x - p.x, 0, q.position.z - p.z)) - CourseGeometry::DecorationRadius(q), 0.0f);
      } else if ((q.type == CoursePieceType::Fail || (q.type == CoursePieceType::FreeTrigger && !FreeEnd())) &&
                 CourseGeometry::InZone(q, body) && flagged_.insert(j).second) {
        complain(segment, "the line runs into " + survey_.Ref(j) + " at " + At(p));
      }
      if (d < allowed) {
        Near& n = near_[j];
        if (d < n.distance) n = {segment, d, p};
      }
    }
  }

  void ReportNear() {
    // Must run after CheckLine, which fills the map. The problems come out in the order of the
    // pieces.
    for (const auto& [j, n] : near_) {
      Report(course_.name + ".json: waypoints entry " + std::to_string(n.segment) + ": the line passes " +
             Num(n.distance) + " m from " + survey_.Ref(j) + " at " + At(n.at) + " (at least " +
             Num(CourseValidator::kClearance) + ")");
    }
  }

  bool FreeEnd() const {
    return std::none_of(course_.pieces.begin(), course_.pieces.end(),
                        [](const CoursePiece& p) { return p.type == CoursePieceType::Finish; });
  }

  // No lane closed: each hurdle with the ones beside it leaves a gap a car fits through.
  void CheckHurdleLanes() {
    for (int i = 0; i < survey_.count(); ++i) {
      const CoursePiece& hurdle = survey_.piece(i);
      if (hurdle.type != CoursePieceType::Hurdle) continue;
      float h = 0;
      const std::optional<int> road = survey_.Top(hurdle.position.x, hurdle.position.z, h);
      // Only hurdles standing on a road are judged; those on ramps, landings or no surface at all
      // are passed over.
      if (!road || survey_.piece(*road).type != CoursePieceType::Road) continue;
      const CoursePiece& r = survey_.piece(*road);
      float along, across;
      CourseGeometry::RoadCoordinates(r, hurdle.position.x, hurdle.position.z, along, across);
      std::vector<std::pair<float, float>> blocked;
      for (int j = 0; j < survey_.count(); ++j) {
        const CoursePiece& other = survey_.piece(j);
        // The hurdle itself is not excluded, so its own footprint is among the blocked spans.
        if (other.type != CoursePieceType::Hurdle || !survey_.Near(j, hurdle.position.x, hurdle.position.z, 8)) continue;
        const Vector3 half = CourseGeometry::HurdleFootprint(other) * 0.5f;
        float lo = 1e9f, hi = -1e9f, alongLo = 1e9f, alongHi = -1e9f;
        for (int c = 0; c < 4; ++c) {
          // The two low bits of c choose the signs, which visits all four corners. Measuring each
          // in road coordinates gives the right span for turned hurdles and curved roads alike.
          const Vector3 corner = other.ToCourse({c & 1 ? half.x : -half.x, 0, c & 2 ? half.z : -half.z});
          float a, x;
          CourseGeometry::RoadCoordinates(r, corner.x, corner.z, a, x);
          lo = std::min(lo, x), hi = std::max(hi, x);
          alongLo = std::min(alongLo, a), alongHi = std::max(alongHi, a);
        }
        // Hurdles within a car's length of this one close the road together.
        if (alongHi < along - 2.7f || alongLo > along + 2.7f) continue;
        blocked.emplace_back(lo, hi);
      }
      // Sorted by left edge, the spans can be swept once from left to right.
      std::sort(blocked.begin(), blocked.end());
      float edge = -r.width * 0.5f, widest = 0;
      for (const auto& [lo, hi] : blocked) {
        widest = std::max(widest, lo - edge);
        // Taking the larger value lets overlapping spans merge. On a 12 m road with -6 to -2 and
        // -3 to 1 blocked, the edge moves from -6 to -2 to 1, and the widest gap is the 5 m left
        // on the right.
        edge = std::max(edge, hi);
      }
      widest = std::max(widest, r.width * 0.5f - edge);
      if (widest < CourseValidator::kLane) {
        Report(survey_.Name(i) + ": with the hurdles beside it leaves no lane " + Num(CourseValidator::kLane) +
               " m wide across " + survey_.Ref(*road) + " (widest " + Num(widest) + " m)");
      }
    }
  }

  // Decorations beside the road, pickups where a car reaches them.
  void CheckPlacements() {
    for (int i = 0; i < survey_.count(); ++i) {
      const CoursePiece& p = survey_.piece(i);
      float h = 0;
      // Decorations with a radius of 0 may stand on the road, as CheckClear ignores them too.
      if (p.type == CoursePieceType::Decoration && CourseGeometry::DecorationRadius(p) > 0 &&
          survey_.Top(p.position.x, p.position.z, h)) {
        Report(survey_.Name(i) + ": stands on the road at " + At(p.position));
      } else if (p.type == CoursePieceType::Nitro || p.type == CoursePieceType::Finish) {
        if (!survey_.Top(p.position.x, p.position.z, h)) {
          Report(survey_.Name(i) + ": is not on the road at " + At(p.position));
        } else if (std::fabs(p.position.y - h) > 0.6f) {
          Report(survey_.Name(i) + ": stands " + Num(p.position.y - h) + " m off the road (at most 0.6)");
        }
      } else if (p.type == CoursePieceType::Coins) {
        for (int k = 0; k < p.count; ++k) {
          // t runs from 0 to 1 along the row; a single coin takes 0, which avoids dividing by
          // zero.
          const float t = p.count > 1 ? static_cast<float>(k) / static_cast<float>(p.count - 1) : 0.0f;
          // The arc is a parabola, zero at both ends and full in the middle: with 5 coins and an
          // arc of 2 the added heights are 0, 1.5, 2, 1.5, 0.
          const Vector3 coin = p.ToCourse({0, p.arc * 4 * t * (1 - t), p.spacing * static_cast<float>(k)});
          float base = 0;
          bool placed = false;
          for (const Corridor& c : corridors_) {
            // In a corridor the height is judged from the flight's path, and the road below is not
            // consulted. Measured from the ground, coins high over a gap would seem out of reach.
            if (c.Holds(coin)) base = c.HeightAt(coin), placed = true;
          }
          if (!placed && survey_.Top(coin.x, coin.z, h)) base = h, placed = true;
          const float above = coin.y - base;
          if (!placed) {
            Report(survey_.Name(i) + ": coin " + std::to_string(k) + " at " + At(coin) + " is off the road");
            // One misplaced coin is enough: the rest of the row is skipped, so a shifted row does
            // not fill the list.
            break;
          }
          if (above < 0.2f || above > 2.8f) {
            Report(survey_.Name(i) + ": coin " + std::to_string(k) + " is " + Num(above) +
                   " m above where a car passes (0.2 to 2.8)");
            break;
          }
        }
      }
    }
  }

  // Held by reference here and in survey_, so a Checker must not outlive the course. The static
  // methods below use it within a single expression.
  const CourseData& course_;
  Survey survey_;
  float boostSpeed_;
  std::vector<Corridor> corridors_;
  std::vector<std::string> problems_;
  // Pieces whose zone the line has already been reported to enter, by index.
  std::set<int> flagged_;
  std::map<int, Near> near_;
};

}  // namespace

std::vector<std::string> CourseValidator::Check(const CourseData& course, float boostSpeed) {
  // Flies the stunts at three speeds around boostSpeed, which is in m/s.
  return Checker(course, boostSpeed).Run();
}

std::vector<std::string> CourseValidator::CheckPlacement(const CourseData& course) {
  // Zero is a filler here, since Placement flies nothing.
  return Checker(course, 0).Placement();
}

std::vector<CourseValidator::Flight> CourseValidator::Flights(const CourseData& course, float boostSpeed) {
  // Flights that fail are included, with their `problem` set, so a caller has to look at it before
  // using the touchdown.
  return Checker(course, boostSpeed).FlightsAt(Checker::Pace::Meant);
}

}  // namespace game
