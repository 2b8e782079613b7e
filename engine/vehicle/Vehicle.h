#pragma once
// The vehicle package: cars on the physics package, the player's controls
// and the chase camera.
//
// A CarController sits beside a Rigidbody and drives Bullet's raycast
// vehicle through CarPhysics (the package's only Bullet-facing code). Each
// fixed step it reads a DriveInput: whoever drives writes it, or, for the
// player's car, PlayerDriveInput gathers it from the keyboard, a pad and the
// on-screen MobileControls. Those show the controls of the mode chosen in
// VehicleSettings — steer buttons, the SteeringWheel, tilt, the Joystick —
// with PedalControls for gas and brake. CarSounds keeps the engine and skid
// sounds under "All Audio Sources". The ChaseCamera follows
// CarController::ActivePlayer(), turned by the drags the game passes it.
// CarBlueprint builds a ready-to-drive car.
#include "engine/vehicle/CarBlueprint.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarSounds.h"
#include "engine/vehicle/CarWheel.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/DriveInput.h"
#include "engine/vehicle/Joystick.h"
#include "engine/vehicle/MobileControls.h"
#include "engine/vehicle/PedalControl.h"
#include "engine/vehicle/PlayerDriveInput.h"
#include "engine/vehicle/SteeringWheel.h"
#include "engine/vehicle/VehicleSettings.h"
