#pragma once
// What makes one vehicle template itself: its silhouette, paint, size on the
// road, wheels and engine. The engine values are those the catalogue record
// of the same template gives (vehicles.json), so a vehicle drives the same
// before and after its first boost.
#include <string>

#include "engine/core/Color.h"

namespace game {

enum class VehicleShape { Buggy, Hatch, Pickup, PoliceSuv, PoliceSedan, Sports, Muscle, Monster };

struct VehicleTemplateStyle {
  std::string name;  // the prefab's name, "vehicle_buggy"
  VehicleShape shape = VehicleShape::Sports;
  engine::Color paint;
  engine::Color trim;    // stripes, doors, the second colour
  float length = 4.2f;   // body, metres, before the run's vehicle scale
  float width = 1.8f;
  float wheelRadius = 0.34f;
  float wheelBase = 2.6f;
  float track = 1.58f;
  float rideHeight = 0.3f;  // of the body's floor above the ground
  float mass = 1350;
  float maxSpeed = 180;     // km/h
  float engineTorque = 4200;
  float brakeTorque = 2600;
  float steerAngle = 34;
  float suspensionDistance = 0.3f;
  float suspensionStiffness = 28;
  float minEnginePitch = 0.8f;
  float maxEnginePitch = 1.9f;
  bool police = false;
};

}  // namespace game
