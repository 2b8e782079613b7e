#pragma once
// The driving view: a camera that follows the active player car from behind
// and above, turning after it smoothly and looking a little ahead of it; its
// field of view widens with speed. It never sinks into walls: a sphere cast
// from the car pulls it in front of whatever stands between. Drag events
// passed to it (OnDrag) swing it around the car; some time after the drag
// ends it swings back behind. ChaseCamera::Active() is the one in use.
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
  float distance = 6.5f;
  float height = 2.2f;
  float pivotHeight = 1.0f;       // the point looked at, above the car's origin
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
  CarController* followed() const;

  static ChaseCamera* Active();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Follow(bool snap);

  bool placed_ = false;
  bool dragging_ = false;
  float sinceDrag_ = 0;
  float orbit_ = 0;
  float yaw_ = 0;
  float cameraHeight_ = 0;
  float fieldOfView_ = 60;
  Ref<CarController> last_;

  static Ref<ChaseCamera> active_;
};

}  // namespace engine
