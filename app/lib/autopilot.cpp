#include "app/lib/autopilot.hpp"

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "engine/input.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/world_text.hpp"
#include "game/core/game_tags.hpp"
#include "game/core/ombrel_controller.hpp"
#include "game/words/word_manager.hpp"

namespace {
// How far ahead the pilot looks, and how much room it keeps over roofs and under the ceiling.
constexpr float kLookAhead = 9.0f;
constexpr float kRoofMargin = 1.0f;
constexpr float kCeilingMargin = 1.0f;
constexpr float kLetterReach = 10.0f;
// The broad phase holds where the last physics step left things; anything that moved since is
// still found within this much, and its present bounds are then checked.
constexpr float kQueryPadding = 2.0f;

bool IsHazard(const engine::Object& o) {
  return o.CompareTag(GameTags::Building) || o.CompareTag(GameTags::Mine) || o.CompareTag(GameTags::BossTrap) ||
         o.CompareTag(GameTags::RedDead) || o.CompareTag(GameTags::ToxicBubble) || o.CompareTag(GameTags::SpeedReducer);
}
}  // namespace

bool Autopilot::IsNeeded(const std::string& letter) const {
  const WordManager* words = WordManager::Instance();
  if (words == nullptr) return false;
  return std::find(words->lettersList.begin(), words->lettersList.end(), letter) != words->lettersList.end();
}

void Autopilot::GatherHazards(float fromX, float toX) {
  hazards_.clear();
  auto* physics = world_.FindSystem<engine::PhysicsWorld>();
  if (physics == nullptr) return;
  physics->QueryArea({{fromX - kQueryPadding, -1e4f}, {toX + kQueryPadding, 1e4f}}, found_);
  for (engine::Collider2D* collider : found_) {
    engine::Object& o = collider->GetObject();
    if (o.IsDestroyed() || !IsHazard(o) || !o.ActiveInHierarchy() || !collider->Enabled()) continue;
    // A hazard is judged by its first collider only, as it always was.
    if (o.GetComponent<engine::Collider2D>() != collider) continue;
    hazards_.push_back({collider->Bounds(), o.CompareTag(GameTags::Building)});
  }
}

// The lowest height that clears every hazard overlapping [fromX, toX], plus a margin.
float Autopilot::SafeHeightOver(float fromX, float toX, float playerY) const {
  float safe = -100;
  for (const Hazard& h : hazards_) {
    const engine::Rect& b = h.bounds;
    if (b.max.x < fromX || b.min.x > toX) continue;
    // A hazard floating above us (a mine high up) is passed under, not over.
    if (!h.building && b.min.y > playerY + 0.3f) continue;
    safe = std::max(safe, b.max.y + kRoofMargin);
  }
  return safe;
}

void Autopilot::BeforeFrame() {
  engine::Object* player = world_.FindWithTag(GameTags::Player);
  if (player == nullptr) {
    engine::Input::SetPrimaryHeld(false);
    return;
  }
  const engine::Vec3 p = player->GetTransform().Position();
  float vy = 0;
  if (auto* body = player->GetComponent<engine::RigidBody2D>()) vy = body->Velocity().y;

  float top = p.y + 4;
  if (engine::Camera* camera = engine::Camera::Main()) top = camera->ViewRect().max.y;
  const float ceiling = top - kCeilingMargin;
  // Every hazard the look ahead or a letter within reach could meet, found once for the frame.
  GatherHazards(p.x - 0.6f, p.x + std::max(kLookAhead, kLetterReach + 1.0f));
  const float floor = SafeHeightOver(p.x - 0.6f, p.x + kLookAhead, p.y);

  // Steer for the nearest letter ahead that the word still needs, if it can be reached safely.
  float wanted = std::clamp(floor + 0.8f, -3.0f, ceiling);
  float best = kLetterReach;
  for (const auto& o : world_.Objects()) {
    if (o->IsDestroyed() || !o->CompareTag(GameTags::Letter) || !o->ActiveInHierarchy()) continue;
    const engine::Vec3 l = o->GetTransform().Position();
    const float ahead = l.x - p.x;
    if (ahead < 0.2f || ahead > best) continue;
    const auto* text = o->GetComponentInChildren<engine::WorldText>();
    if (text == nullptr || !IsNeeded(text->Text())) continue;
    const float clear = SafeHeightOver(l.x - 1.0f, l.x + 1.0f, l.y);
    if (l.y < clear - kRoofMargin * 0.5f || l.y > ceiling + 0.5f) continue;
    best = ahead;
    wanted = std::max(l.y, floor);
  }
  target_ = std::clamp(wanted, floor, ceiling);
  // Aim where the figure will turn if the pointer changes now, so the rise and fall do not
  // overshoot: a moment's travel plus the distance the push (or gravity) needs to stop it.
  const auto* controller = player->GetComponent<OmbrelController>();
  float push = 10;
  float fall = 9.81f;
  if (auto* body = player->GetComponent<engine::RigidBody2D>(); body != nullptr && controller != nullptr) {
    push = controller->playerUpForce / std::max(0.01f, body->Mass());
    fall = std::fabs(engine::PhysicsWorld::kGravity.y * controller->defaultGravityScale);
  }
  const float turn = std::max(1.0f, vy > 0 ? fall : push);
  const float predicted = p.y + vy * 0.1f + vy * std::fabs(vy) / (2 * turn);
  // Under inverted gravity holding the screen makes the character fall, so the pilot lets go to rise.
  const bool inverted = controller != nullptr && controller->IsInvertedSpeedActive();
  held_ = inverted ? predicted > target_ : predicted < target_;
  engine::Input::SetPrimaryHeld(held_);
}
