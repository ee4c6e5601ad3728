#pragma once

#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/template.hpp"

struct Sound;

// Small steps the pickups and hazards share. Each tolerates a missing manager (a test scene, a
// boss scene without letters) by doing nothing.
namespace pickup_support {

// Whether the level runs; false when the scene has no game manager.
bool IsGameActive();
bool IsLaudanoActive();

void PlayFx(const Sound& sound);
void StopFx(const Sound& sound);

// Takes an effect clone from its pool at `position`.
void ShowEffect(const engine::Template* effect, engine::Vec3 position);

void SpawnNextLetter();
void SpawnNextItem();

// The generator's top slots (3.35 for letters, 4.5 for items when it has none yet).
float TopLetterSlot();
float TopItemSlot();

// Moves `target` to (x and z of `from`, `height`).
void LiftTo(engine::Object& target, const engine::Object& from, float height);

void Deactivate(engine::Object* object);

}  // namespace pickup_support
