/*
 * Keeps the fixed list of vehicle styles and offers each one to the engine as a prefab whose
 * factory function builds the vehicle from its style. The list is made on the first call of
 * Styles(), and Register() and Check() both read that same copy. Check() compares the loaded
 * vehicle catalogue with the templates: it stops at the first record whose template is not found
 * or whose sounds do not load, and hands back a message that names the record.
 */
#include "game/content/vehicles/VehicleTemplates.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/resources/Resources.h"
#include "game/content/vehicles/VehicleTemplateBuilder.h"
#include "game/data/VehicleList.h"

namespace game {
namespace {

using engine::Color;

// Takes only what every template must choose. The other fields keep the defaults of
// VehicleTemplateStyle, such as a mass of 1350 and police = false, until MakeStyles() overrides
// them.
VehicleTemplateStyle Style(const char* name, VehicleShape shape, Color paint, Color trim) {
  VehicleTemplateStyle s;
  s.name = name;
  s.shape = shape;
  s.paint = paint;
  s.trim = trim;
  return s;
}

// Torques give every car a lively start for its weight and wheels (about
// 6.5 to 8.3 m/s^2 at the run's scale), in the order of their rating bars.
std::vector<VehicleTemplateStyle> MakeStyles() {
  std::vector<VehicleTemplateStyle> out;
  // One variable serves every entry: push_back stores a copy, and each assignment from Style()
  // puts all fields back to their defaults. That is why the buggy's softer suspension or the
  // ranger's police flag does not carry over into the next entry.
  VehicleTemplateStyle s = Style("vehicle_buggy", VehicleShape::Buggy, {1.0f, 0.55f, 0.1f, 1}, {0.16f, 0.16f, 0.17f, 1});
  s.length = 3.3f, s.width = 1.7f, s.wheelRadius = 0.38f, s.wheelBase = 2.2f, s.track = 1.55f, s.rideHeight = 0.35f;
  // The start is torque / (mass * wheel radius) / run scale. Here 2800 / (850 * 0.38) is about
  // 8.7, and with the scale of 1.3 about 6.7 m/s^2, near the low end of the range. A change of
  // mass or wheelRadius needs a new torque to stay in it.
  s.mass = 850, s.maxSpeed = 140, s.engineTorque = 2800, s.brakeTorque = 2500, s.steerAngle = 35;
  s.suspensionDistance = 0.35f, s.suspensionStiffness = 26, s.minEnginePitch = 1.0f, s.maxEnginePitch = 2.2f;
  out.push_back(s);

  s = Style("vehicle_hatch", VehicleShape::Hatch, {0.1f, 0.62f, 0.64f, 1}, {0.95f, 0.95f, 0.95f, 1});
  s.length = 3.9f, s.width = 1.75f, s.wheelRadius = 0.32f, s.wheelBase = 2.45f, s.track = 1.5f, s.rideHeight = 0.3f;
  // Suspension and engine pitch are not set here, so the hatch runs on the defaults: 0.3 and 28
  // for the suspension, 0.8 to 1.9 for the pitch.
  s.mass = 1100, s.maxSpeed = 155, s.engineTorque = 3200, s.brakeTorque = 2700, s.steerAngle = 33;
  out.push_back(s);

  s = Style("vehicle_pickup", VehicleShape::Pickup, {0.78f, 0.12f, 0.1f, 1}, {0.93f, 0.89f, 0.78f, 1});
  s.length = 5.2f, s.width = 1.95f, s.wheelRadius = 0.38f, s.wheelBase = 3.2f, s.track = 1.66f, s.rideHeight = 0.42f;
  s.mass = 1700, s.maxSpeed = 160, s.engineTorque = 6100, s.brakeTorque = 3000, s.steerAngle = 30;
  s.minEnginePitch = 0.7f, s.maxEnginePitch = 1.7f;
  out.push_back(s);

  s = Style("vehicle_ranger", VehicleShape::PoliceSuv, {0.13f, 0.32f, 0.2f, 1}, {0.94f, 0.94f, 0.92f, 1});
  s.length = 4.7f, s.width = 1.95f, s.wheelRadius = 0.4f, s.wheelBase = 2.85f, s.track = 1.66f, s.rideHeight = 0.45f;
  s.mass = 1900, s.maxSpeed = 175, s.engineTorque = 7300, s.brakeTorque = 3200, s.steerAngle = 30;
  // Besides marking a police car, the flag makes Check() demand the siren clips for each record
  // that uses this template.
  s.minEnginePitch = 0.75f, s.maxEnginePitch = 1.75f, s.police = true;
  out.push_back(s);

  s = Style("vehicle_interceptor", VehicleShape::PoliceSedan, {0.06f, 0.06f, 0.08f, 1}, {0.95f, 0.95f, 0.95f, 1});
  s.length = 4.8f, s.width = 1.85f, s.wheelRadius = 0.34f, s.wheelBase = 2.85f, s.track = 1.58f, s.rideHeight = 0.3f;
  s.mass = 1600, s.maxSpeed = 195, s.engineTorque = 5500, s.brakeTorque = 3500, s.steerAngle = 28, s.police = true;
  out.push_back(s);

  s = Style("vehicle_rally", VehicleShape::Sports, {0.1f, 0.3f, 0.85f, 1}, {1.0f, 0.82f, 0.1f, 1});
  s.length = 4.2f, s.width = 1.85f, s.wheelRadius = 0.33f, s.wheelBase = 2.55f, s.track = 1.58f, s.rideHeight = 0.26f;
  s.mass = 1250, s.maxSpeed = 210, s.engineTorque = 4200, s.brakeTorque = 3600, s.steerAngle = 32;
  s.minEnginePitch = 0.9f, s.maxEnginePitch = 2.1f;
  out.push_back(s);

  s = Style("vehicle_nitro_gt", VehicleShape::Muscle, {0.92f, 0.3f, 0.05f, 1}, {0.08f, 0.08f, 0.09f, 1});
  s.length = 4.7f, s.width = 1.95f, s.wheelRadius = 0.35f, s.wheelBase = 2.8f, s.track = 1.64f, s.rideHeight = 0.28f;
  s.mass = 1450, s.maxSpeed = 230, s.engineTorque = 5400, s.brakeTorque = 4000, s.steerAngle = 27;
  s.minEnginePitch = 0.7f, s.maxEnginePitch = 1.8f;
  out.push_back(s);

  s = Style("vehicle_monster", VehicleShape::Monster, {0.45f, 0.15f, 0.7f, 1}, {0.5f, 0.95f, 0.2f, 1});
  s.length = 4.6f, s.width = 2.1f, s.wheelRadius = 0.62f, s.wheelBase = 2.9f, s.track = 2.2f, s.rideHeight = 0.95f;
  // The large torque makes up for the heavy body and tall wheels: 14600 / (2200 * 0.62) / 1.3 is
  // about 8.2 m/s^2. With the pickup's 6100 it would be only about 3.4.
  s.mass = 2200, s.maxSpeed = 180, s.engineTorque = 14600, s.brakeTorque = 4200, s.steerAngle = 25;
  s.suspensionDistance = 0.5f, s.suspensionStiffness = 20, s.minEnginePitch = 0.6f, s.maxEnginePitch = 1.5f;
  out.push_back(s);
  return out;
}

}  // namespace

// The static local is filled once and lives until the program ends, so the reference stays valid.
// Check() depends on this too: its separate calls for begin() and end() must give iterators of the
// same vector.
const std::vector<VehicleTemplateStyle>& VehicleTemplates::Styles() {
  static const std::vector<VehicleTemplateStyle> styles = MakeStyles();
  return styles;
}

void VehicleTemplates::Register() {
  for (const VehicleTemplateStyle& style : Styles()) {
    // The style is captured by copy, so the factory owns its data and can run long after this loop
    // has ended.
    engine::Prefab::Register(engine::Prefab(style.name, [style] { return VehicleTemplateBuilder::Build(style); }));
  }
}

// Leaves `error` untouched when it returns true, which it also does for a catalogue without
// records.
bool VehicleTemplates::Check(const VehicleList& vehicles, std::string& error) {
  for (int i = 0; i < vehicles.Count(); ++i) {
    const VehicleRef& v = vehicles[i];
    // The index counts from 0, as in the messages of CatalogueEntry::Entries, so both point at the
    // same record.
    const std::string entry = "vehicles.json: entry " + std::to_string(i) + " \"" + v->vehicleName + "\": ";
    if (!v->FindTemplate()) {
      error = entry + "vehicleTemplate \"" + v->vehicleTemplate + "\" names no vehicle template";
      return false;
    }
    // A car without its engine or skid sound would drive silently: the
    // clips its template plays must load, like those of the sound catalogue.
    const auto style = std::find_if(Styles().begin(), Styles().end(),
                                    [&](const VehicleTemplateStyle& s) { return s.name == v->vehicleTemplate; });
    std::vector<std::pair<const char*, const char*>> clips = {{"engine loop", VehicleTemplateBuilder::kEngineLoop},
                                                              {"skid loop", VehicleTemplateBuilder::kSkidLoop}};
    // A template that FindTemplate() knows but Styles() does not list has no style to read, so
    // only its two loops are checked. Testing for end() first keeps `style->police` from reading
    // past the list.
    if (style != Styles().end() && style->police) {
      for (const char* siren : VehicleTemplateBuilder::kSirenClips) clips.emplace_back("siren", siren);
    }
    for (const auto& [what, path] : clips) {
      if (!engine::Resources::LoadAudioClip(path)) {
        error = entry + "its " + what + " \"" + path + "\" is not a playable WAV or Ogg clip in the asset folder " +
                engine::Resources::Root().string() + " (the log says why)";
        return false;
      }
    }
  }
  return true;
}

}  // namespace game
