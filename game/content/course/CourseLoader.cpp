/*
 * Turns a course's JSON file into a CourseData, or returns false with a message in `error`. Load
 * checks the name and forms the path, LoadFile parses the text, and Read checks the top-level
 * fields, then the theme, the two poses, the waypoints and the pieces, in that order. The small
 * readers record a mistake in the CatalogueEntry they are given, and Read passes it on. The course
 * is built in a local and moved to `out` as the last step, so a failed load leaves the caller's
 * course as it was.
 */
#include "game/content/course/CourseLoader.h"

#include <cmath>
#include <sstream>

#include "game/content/course/CourseFields.h"
#include "game/data/CatalogueEntry.h"
#include "game/data/CatalogueFile.h"

namespace game {
namespace {

using Bounds = CatalogueEntry::Bounds;
using engine::Vector3;

// Courses stay well inside what a float holds to the centimetre.
constexpr float kReach = 20000;

Bounds Between(double min, double max) { return {min, false, max}; }
// Differs from Between only in the flag that shuts out the minimum itself, for values such as a
// radius or a spacing where 0 makes no sense.
Bounds Above(double min, double max) { return {min, true, max}; }

// The position is required; a rotation left out keeps its default of 0. The limit of 3600 degrees
// allows ten full turns either way.
void ReadPose(CatalogueEntry& entry, CourseData::Pose& out) {
  entry.Fields({"position", "rotation"});
  CourseFields::Vector(entry, "position", out.position, kReach);
  CourseFields::OptionalVector(entry, "rotation", out.rotation, 3600);
}

// A stream prints 12.5 where std::to_string would print 12.500000, which keeps the messages
// readable.
std::string Num(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// False (with the message in `error`) when the theme or its fog is wrong.
bool ReadTheme(const nlohmann::json& value, const std::string& fileName, CourseTheme& out, std::string& error) {
  CatalogueEntry entry(value, fileName + ": theme");
  entry.Fields({"timeOfDay", "skyTop", "skyHorizon", "ground", "fog"})
      .Enum("timeOfDay", out.timeOfDay,
            {{"morning", TimeOfDay::Morning}, {"day", TimeOfDay::Day}, {"sunset", TimeOfDay::Sunset},
             {"night", TimeOfDay::Night}});
  CourseFields::Colour(entry, "skyTop", out.skyTop);
  CourseFields::Colour(entry, "skyHorizon", out.skyHorizon);
  CourseFields::Colour(entry, "ground", out.ground);
  const nlohmann::json* fog = entry.Find("fog");
  // Two cases leave here: a theme that failed, and a valid one without fog, for which the fog
  // fields of `out` keep their defaults.
  if (!entry.ok() || !fog) {
    error = entry.error();
    return entry.ok();
  }
  CatalogueEntry fogEntry(*fog, entry.where() + " fog");
  fogEntry.Fields({"color", "start", "end"});
  CourseFields::Colour(fogEntry, "color", out.fogColor);
  fogEntry.Float("start", out.fogStart, Between(0, kReach)).Float("end", out.fogEnd, Above(0, kReach));
  // Compared only when both numbers were read, since after a failure either could still be a
  // default. Equal distances are refused too.
  if (fogEntry.ok() && out.fogEnd <= out.fogStart) fogEntry.Fail("end must be beyond start");
  // Set even if the fog entry failed; this does no harm, because Read then gives up its local
  // course.
  out.fog = true;
  error = fogEntry.error();
  return fogEntry.ok();
}

// A road, ramp or landing carries vehicles: it turns about the vertical only,
// so its surface is where the builder and the validator both put it.
void OnlyYaw(CatalogueEntry& entry, const CoursePiece& piece) {
  if (entry.ok() && (piece.rotation.x != 0 || piece.rotation.z != 0)) {
    entry.Fail("rotation of a " + std::string(CoursePiece::Name(piece.type)) +
               " may only turn about the vertical ([0, yaw, 0]), got " + CatalogueEntry::Describe(*entry.Find("rotation")));
  }
}

void ReadRoad(CatalogueEntry& entry, CoursePiece& p) {
  entry.Enum("shape", p.shape,
             {{"straight", RoadShape::Straight}, {"curve", RoadShape::Curve}, {"slope", RoadShape::Slope},
              {"bank", RoadShape::Bank}});
  // The shape picks the list of fields below, so nothing more can be judged until it is known.
  if (!entry.ok()) return;
  switch (p.shape) {
    case RoadShape::Straight:
      entry.Fields({"type", "shape", "position", "rotation", "width", "surface", "length"});
      break;
    case RoadShape::Slope:
      entry.Fields({"type", "shape", "position", "rotation", "width", "surface", "length", "rise"});
      break;
    case RoadShape::Curve:
      entry.Fields({"type", "shape", "position", "rotation", "width", "surface", "radius", "angle"});
      break;
    case RoadShape::Bank:
      entry.Fields({"type", "shape", "position", "rotation", "width", "surface", "radius", "angle", "bank"});
      break;
  }
  entry.Float("width", p.width, Between(3, 500));
  // Looked up first because the surface may be left out, in which case p.surface keeps its
  // default.
  if (entry.Find("surface")) {
    entry.Enum("surface", p.surface,
               {{"asphalt", RoadSurface::Asphalt}, {"dirt", RoadSurface::Dirt}, {"concrete", RoadSurface::Concrete}});
  }
  if (p.shape == RoadShape::Straight || p.shape == RoadShape::Slope) entry.Float("length", p.length, Above(0, 5000));
  if (p.shape == RoadShape::Slope) {
    entry.Float("rise", p.rise, Between(-200, 200));
    // The steepest part of the S is 1.5 times the mean grade.
    if (entry.ok() && std::fabs(p.rise) * 1.5f > p.length * 0.6f) {
      // A 50 m slope may rise or fall 20 m, as 20 * 1.5 = 30 equals 50 * 0.6; at 21 m the left
      // side is 31.5 and the slope is refused.
      entry.Fail("rise " + Num(p.rise) + " over length " + Num(p.length) +
                 " is steeper than a car climbs (at most 0.4 of the length)");
    }
  }
  if (p.shape == RoadShape::Curve || p.shape == RoadShape::Bank) {
    // The sign of the angle gives the direction of the turn. CourseGeometry::RoadCoordinates
    // depends on the cap of 270: it leaves a gap in the circle, so that a point behind the start
    // is not taken for one near the end.
    entry.Float("radius", p.radius, Above(0, 10000)).Float("angle", p.angle, Between(-270, 270));
    // The range has to span 0 to allow both directions, so 0 itself is ruled out here; it would
    // make a road of length 0.
    if (entry.ok() && p.angle == 0) entry.Fail("angle must not be 0 (a straight is a \"straight\")");
    // The inner edge runs at radius minus half the width. At 0 or below it would reach or cross
    // the centre of the turn, where a point no longer has one place on the road. A width of 10
    // needs a radius above 5.
    if (entry.ok() && p.radius <= p.width * 0.5f) {
      entry.Fail("radius must be more than half the width (" + Num(p.width * 0.5f) + "), got " + Num(p.radius));
    }
  }
  // The cap also bounds the height that RoadHeight takes from the tangent: at 40 degrees the outer
  // edge rises 0.84 of the width.
  if (p.shape == RoadShape::Bank) entry.Float("bank", p.bank, Above(0, 40));
}

// A hurdle that slides or swings does so once a period; a period alone, or
// a swing on top of a spin, is a mistake in the file.
void ReadMover(CatalogueEntry& entry, CoursePiece& p) {
  CourseFields::OptionalFloat(entry, "slide", p.slide, Between(0, 20));
  CourseFields::OptionalFloat(entry, "swing", p.swing, Between(0, 90));
  CourseFields::OptionalFloat(entry, "phase", p.phase, Between(0, 1));
  // Spin is left out on purpose of the test: a hurdle that only spins has no cycle and must not
  // give a period.
  const bool moves = p.slide > 0 || p.swing > 0;
  if (!entry.ok()) return;
  if (moves && !entry.Find("period")) {
    entry.Fail("period is missing: a hurdle that slides or swings needs the seconds of its cycle");
    return;
  }
  if (!moves && (entry.Find("period") || entry.Find("phase"))) {
    // With both fields present the message names the period, and the phase shows up only once the
    // period has been removed.
    entry.Fail(std::string(entry.Find("period") ? "period" : "phase") +
               " is given but the hurdle neither slides nor swings");
    return;
  }
  // The test above has made sure the field is there, so only a wrong value can fail here.
  if (moves) entry.Float("period", p.period, Between(0.5, 30));
  // A slide may be combined with either of them, as it moves the hurdle without turning it.
  if (entry.ok() && p.swing > 0 && p.spin != 0) entry.Fail("spin and swing both turn the hurdle: give one of them");
}

void ReadPiece(CatalogueEntry& entry, CoursePiece& p) {
  // Read before anything else, because the type decides which fields belong to the piece and how
  // they are read. An unknown type ends the reading here.
  entry.Enum("type", p.type,
             {{"road", CoursePieceType::Road}, {"ramp", CoursePieceType::Ramp}, {"landing", CoursePieceType::Landing},
              {"booster", CoursePieceType::Booster}, {"fail", CoursePieceType::Fail},
              {"hurdle", CoursePieceType::Hurdle}, {"nitro", CoursePieceType::Nitro},
              {"coins", CoursePieceType::Coins}, {"finish", CoursePieceType::Finish},
              {"free_trigger", CoursePieceType::FreeTrigger}, {"decoration", CoursePieceType::Decoration}});
  if (!entry.ok()) return;
  switch (p.type) {
    case CoursePieceType::Road:
      ReadRoad(entry, p);
      break;
    case CoursePieceType::Ramp:
    case CoursePieceType::Landing:
      entry.Fields({"type", "position", "rotation", "length", "height", "width"})
          .Float("length", p.length, Between(2, 300))
          .Float("height", p.height, Above(0, 60))
          .Float("width", p.width, Between(3, 100));
      break;
    case CoursePieceType::Booster:
    case CoursePieceType::FreeTrigger:
      entry.Fields({"type", "position", "rotation", "size"});
      CourseFields::Size(entry, "size", p.size, 500);
      break;
    case CoursePieceType::Fail:
      entry.Fields({"type", "position", "rotation", "kind", "size"})
          .Enum("kind", p.failKind, {{"water", FailKind::Water}, {"catch", FailKind::Catch}});
      // Twice the reach, 40000, lets a single zone centred on the origin cover the whole span from
      // -20000 to 20000 that positions may use.
      CourseFields::Size(entry, "size", p.size, 2 * kReach);
      break;
    case CoursePieceType::Hurdle:
      entry.Fields({"type", "position", "rotation", "kind", "spin", "slide", "swing", "period", "phase"})
          .Enum("kind", p.hurdleKind,
                {{"barrier", HurdleKind::Barrier}, {"cone", HurdleKind::Cone}, {"crate", HurdleKind::Crate}});
      // Must come before ReadMover, which compares the spin with the swing. A negative value turns
      // the other way.
      CourseFields::OptionalFloat(entry, "spin", p.spin, Between(-20, 20));
      ReadMover(entry, p);
      break;
    case CoursePieceType::Nitro:
      // Takes no size: CourseGeometry::ZoneBox gives it a fixed cube of 3 m.
      entry.Fields({"type", "position", "rotation"});
      break;
    case CoursePieceType::Coins:
      entry.Fields({"type", "position", "rotation", "count", "spacing", "arc"})
          .Int("count", p.count, 1)
          .Float("spacing", p.spacing, Above(0, 100));
      // The call to Int above sets only the lower limit of 1, so the upper one is tested by hand.
      if (entry.ok() && p.count > 200) entry.Fail("count must be at most 200, got " + std::to_string(p.count));
      CourseFields::OptionalFloat(entry, "arc", p.arc, Between(0, 100));
      break;
    case CoursePieceType::Finish:
      entry.Fields({"type", "position", "rotation", "width"}).Float("width", p.width, Between(3, 500));
      break;
    case CoursePieceType::Decoration:
      entry.Fields({"type", "position", "rotation", "kind", "scale"})
          .Enum("kind", p.decorationKind,
                {{"tree", DecorationKind::Tree}, {"pine", DecorationKind::Pine}, {"palm", DecorationKind::Palm},
                 {"cactus", DecorationKind::Cactus}, {"rock", DecorationKind::Rock}, {"bush", DecorationKind::Bush},
                 {"windmill", DecorationKind::Windmill}, {"billboard", DecorationKind::Billboard},
                 {"flag", DecorationKind::Flag}, {"lamp", DecorationKind::Lamp},
                 {"grandstand", DecorationKind::Grandstand}, {"balloon", DecorationKind::Balloon},
                 {"jet", DecorationKind::Jet}, {"chevron", DecorationKind::Chevron}, {"tyres", DecorationKind::Tyres},
                 {"snowman", DecorationKind::Snowman}, {"parasol", DecorationKind::Parasol},
                 {"haybale", DecorationKind::Haybale}, {"tower", DecorationKind::Tower}});
      CourseFields::OptionalFloat(entry, "scale", p.scale, Above(0, 20));
      break;
  }
  // Shared by all types, which is why each list of fields above has to include position and
  // rotation.
  CourseFields::Vector(entry, "position", p.position, kReach);
  CourseFields::OptionalVector(entry, "rotation", p.rotation, 3600);
  if (p.type == CoursePieceType::Road || p.type == CoursePieceType::Ramp || p.type == CoursePieceType::Landing) {
    // Has to follow the reading of the rotation; any earlier it would test the default and let a
    // tilted road through.
    OnlyYaw(entry, p);
  }
}

}  // namespace

bool CourseLoader::PathFor(const std::filesystem::path& folder, const std::string& name, std::filesystem::path& out,
                           std::string& error) {
  // Tested before the path is formed, because the name becomes part of it. Made of letters, digits
  // and _ alone, it cannot hold a separator or "..", so the path stays inside `folder`.
  if (!CatalogueEntry::IsName(name)) {
    error = "course name " + CatalogueEntry::Describe(name) +
            " must be lower-case letters, digits and _, starting with a letter (at most 64)";
    return false;
  }
  out = folder / (name + ".json");
  return true;
}

bool CourseLoader::Load(const std::filesystem::path& folder, const std::string& name, CourseData& out,
                        std::string& error) {
  std::filesystem::path file;
  // The file is opened only if the name passed, so `error` holds the message of whichever step
  // failed.
  return PathFor(folder, name, file, error) && LoadFile(file, out, error);
}

bool CourseLoader::LoadFile(const std::filesystem::path& file, CourseData& out, std::string& error) {
  nlohmann::json root;
  if (!CatalogueFile::Read(file, root, error)) return false;
  // Only the last part of the path goes on, to begin the messages and to be compared with the
  // course's name.
  return Read(root, file.filename().string(), out, error);
}

bool CourseLoader::Read(const nlohmann::json& root, const std::string& fileName, CourseData& out, std::string& error) {
  CourseData course;
  CatalogueEntry top(root, fileName);
  top.Fields({"name", "theme", "start", "finishCamera", "waypoints", "pieces"}).Name("name", course.name);
  const std::string stem = std::filesystem::path(fileName).stem().string();
  // A course in desert.json has to call itself "desert", so the name used to find the file and the
  // one stored in it cannot drift apart.
  if (top.ok() && course.name != stem) {
    top.Fail("name must be the file's name " + CatalogueEntry::Describe(stem) + ", got " +
             CatalogueEntry::Describe(course.name));
  }
  for (const char* part : {"theme", "start", "finishCamera", "waypoints", "pieces"}) {
    // Finding a gap here gives a proper message; without this the calls to root.at below would
    // throw on a missing key.
    if (top.ok() && !top.Find(part)) top.Fail(std::string(part) + " is missing");
  }
  if (!top.ok()) {
    error = top.error();
    return false;
  }

  if (!ReadTheme(root.at("theme"), fileName, course.theme, error)) return false;
  CatalogueEntry start(root.at("start"), fileName + ": start");
  ReadPose(start, course.start);
  CatalogueEntry camera(root.at("finishCamera"), fileName + ": finishCamera");
  ReadPose(camera, course.finishCamera);
  // Both poses have been read by now; if both are wrong, the start is the one reported.
  for (const CatalogueEntry* part : {&start, &camera}) {
    if (!part->ok()) {
      error = part->error();
      return false;
    }
  }

  const bool waypointsOk = CatalogueEntry::Entries(root.at("waypoints"), fileName, "waypoints", "waypoint", "",
                                                   error, [&](CatalogueEntry& entry) {
                                                     CourseData::Waypoint w;
                                                     entry.Fields({"position", "speed"});
                                                     CourseFields::Vector(entry, "position", w.position, kReach);
                                                     entry.Float("speed", w.speed, Above(0, 400));
                                                     // Even a point that failed is added, which does not
                                                     // matter: the local course is dropped when Entries
                                                     // returns false.
                                                     course.waypoints.push_back(w);
                                                   });
  if (!waypointsOk) return false;
  // One point makes no line, and CourseData::Length would be 0.
  if (course.waypoints.size() < 2) {
    error = fileName + ": waypoints must hold at least two points, got " + std::to_string(course.waypoints.size());
    return false;
  }

  const bool piecesOk = CatalogueEntry::Entries(root.at("pieces"), fileName, "pieces", "piece", "type", error,
                                                [&](CatalogueEntry& entry) {
                                                  CoursePiece piece;
                                                  ReadPiece(entry, piece);
                                                  // Pieces are added as they are read, which keeps the
                                                  // order of the file.
                                                  course.pieces.push_back(piece);
                                                });
  if (!piecesOk) return false;
  bool ends = false;
  for (const CoursePiece& p : course.pieces) {
    // Either kind will do, so a course without a finish line passes as long as it has a free
    // trigger.
    ends = ends || p.type == CoursePieceType::Finish || p.type == CoursePieceType::FreeTrigger;
  }
  if (!ends) {
    error = fileName + ": pieces hold no finish and no free_trigger, so no run on the course can end";
    return false;
  }
  out = std::move(course);
  return true;
}

}  // namespace game
