#pragma once

#include <string>

#include "engine/math.hpp"

namespace engine {
class Object;
}

// The main camera of a level and what trails it. A level's come from content/tuning/camera.json
// (TunedCameraRigSettings); these defaults are kept where the file cannot give a value. The view's
// size stays as it is: the boss stages, the canvas and the buildings are laid out for it.
struct CameraRigSettings {
  // The player starts at x = 0, so x is how far ahead of it the view's centre looks.
  engine::Vec3 position{4, 0, -10};
  // Half the view's height in world units.
  float orthographicSize = 5.5f;
  engine::Color background = engine::Color::Black();
  // Children riding the camera's body: the "Cleaner" trigger past the left edge, the
  // "GameplayEffectOn" and "GameplayEffectOff" markers at the right and left edges, and a solid
  // ceiling above the top edge (not a "Building": touching it is harmless).
  bool withTrailers = true;
  // How far below the view's top edge the ceiling's underside is.
  float ceilingBelowTop = 0.25f;
  // How far above a boss stage's a level's view stands (BuildLevelStage adds it to position.y):
  // the row of buildings sits lower on the screen, leaving more sky over the tall roofs to turn
  // a late fall in, while the buildings, the letters' heights and the boss stages stay as laid out.
  float levelViewRise = 0;
  // How far past the view's left edge the cleaner's centre is (it is a unit wide), so what it
  // retires has left the view.
  float cleanerBeyondEdge = 1;
  // How fast the far and near skylines slide left against the camera, in units per second (0:
  // they ride with it).
  float parallaxFar = -0.12f;
  float parallaxNear = -0.35f;
};

// The settings of content/tuning/camera.json, read now; a value it cannot give is named in the
// log with its range, and the default above is kept.
CameraRigSettings TunedCameraRigSettings();

// Builds the main camera in the current scene: tagged "MainCamera", named "Main Camera", with a
// kinematic body, a Camera and a CameraController. Returns its object.
engine::Object& BuildMainCamera(const CameraRigSettings& settings = {});

// Builds a background layer drawing `art` (size in world units) with a ParallaxMovement of
// `parallaxSpeed`. Parent it to the camera to make it scroll slower than the city.
engine::Object& BuildParallaxLayer(const std::string& name, const std::string& art, engine::Vec3 position,
                                   engine::Vec2 size, float parallaxSpeed, int sortingOrder);
