#pragma once
// The driving view: a camera that follows the active player car from behind
// and above, turning after it smoothly and looking a little ahead of it; its
// field of view widens with speed. It never sinks into walls: a sphere cast
// from the car pulls it in front of whatever stands between. Drag events
// passed to it (OnDrag) swing it around the car; some time after the drag
// ends it swings back behind. ChaseCamera::Active() is the one in use.
// Each car is framed from its own size: a long car is followed from further
// back and a tall one from higher up, so that the road ahead (roadAhead
// metres before the car) shows over its roof rather than behind it.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class CarController;

class ChaseCamera : public Behaviour {
 public:
  // Empty: the active player car.
  Ref<CarController> target;
  // The least distance and height; a car's bounds may ask for more.
  float distance = 6.5f;
  float height = 2.2f;
  float pivotHeight = 1.0f;       // the point looked at, above the car's origin
  float lengthsBehind = 1.2f;     // distance in car lengths
  float roadAhead = 30;           // metres ahead of the car kept in view over it
  float roofClearance = 0.35f;    // how far that sight line passes above the car
  float lookAhead = 2.5f;         // metres ahead of the car along its heading
  float rotationSmoothing = 4.0f;  // per second
  float heightSmoothing = 5.0f;    // per second
  float minimumFieldOfView = 58;
  float maximumFieldOfView = 72;
  float fullFieldOfViewSpeed = 180;  // km/h
  float wallRadius = 0.35f;          // the room the camera keeps from walls
  float orbitSpeed = 0.25f;       // degrees per pixel dragged (at 1080 lines)
  float orbitReturnDelay = 1.0f;  // seconds after a drag before swinging back
  float orbitReturnSpeed = 2.5f;  // per second

  void OnDrag(const PointerEventData& eventData);
  void OnEndDrag(const PointerEventData& eventData);
  float orbit() const { return orbit_; }  // degrees around the car, from behind
  float fieldOfView() const { return fieldOfView_; }
  // The distance and height behind the followed car, from its size.
  float framedDistance() const { return framedDistance_; }
  float framedHeight() const { return framedHeight_; }
  CarController* followed() const;

  static ChaseCamera* Active();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Follow(bool snap);
  void FrameCar(const CarController& car);

  bool placed_ = false;
  bool dragging_ = false;
  float sinceDrag_ = 0;
  float orbit_ = 0;
  float yaw_ = 0;
  float cameraHeight_ = 0;
  float fieldOfView_ = 60;
  float framedDistance_ = 0;
  float framedHeight_ = 0;
  float framedPivot_ = 0;
  Ref<CarController> last_;

  static Ref<ChaseCamera> active_;
};

}  // namespace engine
