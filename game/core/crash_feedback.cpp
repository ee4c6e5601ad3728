/*
 * Shows what ended the flight and, on the next try of the same scene, advice about it. Crashed
 * acts on the first hit only: it finds the cause, stores it in LastCrash, marks what was hit,
 * places the caption and notes where the camera stands. Update then drives the flash, the blinking
 * and the shake from one elapsed time. Mark has to run before PlaceCaption, which also measures
 * the marked pictures. LastCrash sits on a persistent object, so the next Start can read it, and
 * it destroys that object once another scene is active.
 */
#include "game/core/crash_feedback.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/find.hpp"
#include "engine/localization.hpp"
#include "engine/object.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene_manager.hpp"
#include "engine/time.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/trace.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/game_tags.hpp"
#include "game/level/building_trap_settings.hpp"

namespace {

CrashFeedback* instance = nullptr;
constexpr const char* kLastCrashName = "LastCrash";

// Update calls this every frame, so SetActive is reached only when the state really changes.
void Show(engine::Object* object, bool shown) {
  if (object != nullptr && object->ActiveSelf() != shown) object->SetActive(shown);
}

// The figure's extent about its centre, in world units (its picture is about 1.4 by 1.6).
constexpr engine::Vec2 kFigureHalf{0.8f, 0.9f};

// Smaller values are higher up here. A band from 10 to 30 and a rectangle from 25 to 60 share 5;
// when they do not meet, the negative difference becomes 0.
float OverlapHeight(float top, float bottom, const engine::Rect& r) {
  return std::max(0.0f, std::min(bottom, r.max.y) - std::max(top, r.min.y));
}

// The canvas rectangle of a world rectangle.
engine::Rect OnScreen(const engine::Camera& camera, const engine::Rect& world) {
  const engine::Vec2 a = camera.WorldToScreen({world.min.x, world.min.y, 0});
  const engine::Vec2 b = camera.WorldToScreen({world.max.x, world.max.y, 0});
  // The lower world corner can come out as the larger canvas y, so the bounds are sorted again.
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

engine::Rect Union(const engine::Rect& a, const engine::Rect& b) {
  return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)}, {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)}};
}

}  // namespace

CrashFeedback* CrashFeedback::Instance() { return instance; }

CrashFeedback::Cause CrashFeedback::CauseOf(const engine::Object& killer) {
  if (killer.CompareTag(GameTags::Building)) {
    // Spikes share the Building tag with roofs, and only this component tells them apart.
    return killer.GetComponent<BuildingTrapSettings>() != nullptr ? Cause::Spikes : Cause::Roof;
  }
  if (killer.CompareTag(GameTags::Mine)) return Cause::Mine;
  if (killer.CompareTag(GameTags::RedDead)) return Cause::RedDeath;
  if (killer.CompareTag(GameTags::BossTrap)) return Cause::BossTrap;
  return Cause::None;
}

CrashFeedback::Cause CrashFeedback::CauseOf(const engine::Object& killer, engine::Vec2 at) {
  const Cause cause = CauseOf(killer);
  if (cause != Cause::Roof) return cause;
  // A roof is met from above, so the figure's centre stands over its top; below it, the figure
  // came at the building's front.
  const auto* collider = killer.GetComponent<engine::Collider2D>();
  if (collider == nullptr) return cause;
  // With the top at 3, a centre at 2.5 gives Wall, while 3 and 3.8 give Roof.
  return at.y < collider->Bounds().max.y ? Cause::Wall : Cause::Roof;
}

const char* CrashFeedback::CaptionKey(Cause c) {
  switch (c) {
    case Cause::Roof: return "Crash_Roof";
    case Cause::Wall: return "Crash_Wall";
    case Cause::Spikes: return "Crash_Spikes";
    case Cause::Mine: return "Crash_Mine";
    case Cause::RedDeath: return "Crash_RedDeath";
    case Cause::BossTrap: return "Crash_BossTrap";
    case Cause::None: break;
  }
  return "";
}

// Roof gives "Crash_Roof_Advice"; None stays empty instead of turning into a bare "_Advice".
std::string CrashFeedback::AdviceKey(Cause c) {
  const std::string caption = CaptionKey(c);
  return caption.empty() ? caption : caption + "_Advice";
}

// Picks the row that covers least of the figure, then least of what was hit, then lies farthest
// from the figure's centre; on a full tie the earlier row stays, and no rows give 0. Take a band
// 20 high, a figure from 90 to 110, a hit from 100 to 200 and rows 50, 100 and 160: row 100 covers
// the figure, row 160 covers 20 of the hit, so 50 wins.
float CrashFeedback::CaptionRow(const std::vector<float>& rows, float bandHeight, engine::Rect figure, engine::Rect hit) {
  // The band runs across most of the view, so only heights count.
  float best = rows.empty() ? 0 : rows.front();
  float bestFigure = 0, bestHit = 0, bestAway = 0;
  bool first = true;
  for (float row : rows) {
    const float top = row - bandHeight / 2, bottom = row + bandHeight / 2;
    const float onFigure = OverlapHeight(top, bottom, figure);
    const float onHit = OverlapHeight(top, bottom, hit);
    const float away = std::abs(row - figure.Center().y);
    const bool better = first || onFigure < bestFigure ||
                        (onFigure == bestFigure && (onHit < bestHit || (onHit == bestHit && away > bestAway)));
    if (better) {
      best = row;
      bestFigure = onFigure;
      bestHit = onHit;
      bestAway = away;
      first = false;
    }
  }
  return best;
}

void CrashFeedback::Awake() {
  instance = this;
  // A crash happens once a scene; its marks are gathered without growing the list in play.
  marked.reserve(16);
}

void CrashFeedback::OnDestroy() {
  // If a newer instance has already woken, its pointer must survive the end of this one.
  if (instance == this) instance = nullptr;
}

void CrashFeedback::Start() {
  Show(caption, false);
  if (impactMark != nullptr) impactMark->GetObject().SetActive(false);
  if (flash != nullptr) {
    engine::Color clear = flash->GetColor();
    clear.a = 0;
    flash->SetColor(clear);
  }
  if (captionText != nullptr) {
    std::vector<std::string> captions;
    for (Cause c : {Cause::Roof, Cause::Wall, Cause::Spikes, Cause::Mine, Cause::RedDeath, Cause::BossTrap}) {
      captions.push_back(engine::Localization::Get(CaptionKey(c)));
    }
    captionText->SetTextsAhead(std::move(captions));
  }
  const LastCrash* last = LastCrash::ForActiveScene();
  // Keeps the earlier run's cause for the whole scene; a crash now overwrites LastCrash but not
  // this.
  previous = last != nullptr ? last->cause : Cause::None;
  if (adviceText != nullptr && previous != Cause::None) adviceText->SetKey(AdviceKey(previous));
  Show(advice, false);
}

void CrashFeedback::Crashed(engine::Object& killer, engine::Vec2 at) {
  // A second hit would change the cause and could take a shaken camera position as the resting
  // place.
  if (crashed) return;
  crashed = true;
  cause = CauseOf(killer, at);
  elapsed = 0;
  LastCrash::Remember(cause);
  if (engine::Trace::Enabled()) engine::Trace::Event("crash_shown", {{"cause", CaptionKey(cause)}});

  if (captionText != nullptr) captionText->SetKey(CaptionKey(cause));
  Show(advice, false);
  Mark(killer, at);
  PlaceCaption(killer, at);
  if (engine::Camera* camera = engine::Camera::Main()) {
    shaken = &camera->GetObject();
    // Each frame's shake is an offset from this place, so the offsets never add up.
    shakeFrom = shaken->GetTransform().Position();
  }
}

void CrashFeedback::Mark(engine::Object& killer, engine::Vec2 at) {
  marked.clear();
  if (impactMark != nullptr) {
    // Where the figure met it: the nearest point of what was hit.
    engine::Vec2 point = at;
    if (const auto* collider = killer.GetComponent<engine::Collider2D>()) {
      const engine::Rect bounds = collider->Bounds();
      // Clamping moves a point outside the bounds to the nearest edge and leaves one inside alone:
      // with x from 2 to 6, 1 becomes 2 and 4 stays.
      point = {std::clamp(at.x, bounds.min.x, bounds.max.x), std::clamp(at.y, bounds.min.y, bounds.max.y)};
    }
    engine::Object& star = impactMark->GetObject();
    star.GetTransform().SetPosition({point.x, point.y, star.GetTransform().Position().z});
    impactMark->SetTint(markColor);
    star.SetActive(true);
  }
  // The drawn part of what was hit: its own pictures, or else its parent's (a roof's solid body
  // is a child beside the building's picture).
  std::vector<engine::SpriteRenderer*> sprites;
  killer.GetComponentsInChildren(sprites, /*includeInactive=*/false);
  if (sprites.empty()) {
    if (engine::Transform* parent = killer.GetTransform().Parent()) {
      parent->GetObject().GetComponentsInChildren(sprites, /*includeInactive=*/false);
    }
  }
  // The tint of this moment is kept so that ShowMarks can give it back in the dark part of each
  // blink.
  for (engine::SpriteRenderer* sprite : sprites) marked.push_back({sprite, sprite->Tint()});
}

void CrashFeedback::PlaceCaption(engine::Object& killer, engine::Vec2 at) {
  const engine::Camera* camera = engine::Camera::Main();
  if (caption == nullptr || captionRows.empty() || camera == nullptr) return;
  const auto* band = caption->GetComponent<engine::RectTransform>();
  if (band == nullptr) return;
  const engine::Rect figure = OnScreen(*camera, {at - kFigureHalf, at + kFigureHalf});
  // What was hit: its solid body and the pictures that blink with it.
  engine::Rect hit{at, at};
  // Without a collider the hit stays the single point of the crash, which the pictures below
  // widen.
  if (const auto* collider = killer.GetComponent<engine::Collider2D>()) hit = collider->Bounds();
  for (const Marked& m : marked) {
    const engine::Transform& t = m.sprite->GetObject().GetTransform();
    const engine::Vec3 centre = t.Position();
    const engine::Vec3 scale = t.LossyScale();
    // A mirrored picture has a negative scale, which would turn the rectangle inside out: 2 wide
    // at scale -1.5 must still give a half width of 1.5.
    const engine::Vec2 half{std::abs(m.sprite->Size().x * scale.x) / 2, std::abs(m.sprite->Size().y * scale.y) / 2};
    hit = Union(hit, {engine::Vec2{centre.x, centre.y} - half, engine::Vec2{centre.x, centre.y} + half});
  }
  // The rows are compared on the canvas, so the world rectangle of the hit is converted first.
  const float row = CaptionRow(captionRows, band->Size().y, figure, OnScreen(*camera, hit));
  engine::Transform& place = caption->GetTransform();
  const engine::Vec3 was = place.LocalPosition();
  place.SetLocalPosition({was.x, row, was.z});
}

void CrashFeedback::ShowMarks(bool on) {
  for (const Marked& m : marked) m.sprite->SetTint(on ? markColor : m.tint);
  if (impactMark != nullptr) impactMark->SetVisible(on);
}

void CrashFeedback::Update() {
  const bool paused = engine::Time::TimeScale() == 0;
  if (!crashed) {
    // The advice stands under the countdown, and goes when the flight starts.
    const GameManager* game = GameManager::Instance();
    const bool counting = game != nullptr && !game->IsGameActive();
    Show(advice, previous != Cause::None && counting && !paused);
    return;
  }
  // Over the fade to black, but not over the pause panel.
  Show(caption, !paused);
  const float before = elapsed;
  elapsed += engine::Time::DeltaTime();

  if (flash != nullptr) {
    engine::Color c = flash->GetColor();
    // Falls in a straight line, so half of flashAlpha is left halfway through. With flashSeconds
    // at 0 the test fails before the division, and the flash stays clear.
    c.a = elapsed < flashSeconds ? flashAlpha * (1 - elapsed / flashSeconds) : 0;
    flash->SetColor(c);
  }
  // The marks show for the first 60 percent of each blink: at 5 blinks a second, 0.12 of every 0.2
  // seconds.
  ShowMarks(std::fmod(elapsed * blinksPerSecond, 1.0f) < 0.6f);

  // Tests the time before this frame, so the frame that passes shakeSeconds still gets in. It adds
  // no offset and so puts the camera back exactly at shakeFrom.
  if (shaken != nullptr && before < shakeSeconds) {
    engine::Vec3 at = shakeFrom;
    if (elapsed < shakeSeconds) {
      // A decaying rattle, the same every time, so a seeded run stays the same.
      const float fade = shakeAmplitude * (1 - elapsed / shakeSeconds);
      const float turn = 2 * std::numbers::pi_v<float> * elapsed;
      // One turn takes a second, so x swings 23 times a second and y 17 times, at 0.6 of the
      // strength.
      at.x += fade * std::sin(turn * 23);
      at.y += fade * 0.6f * std::cos(turn * 17);
    }
    shaken->GetTransform().SetPosition(at);
  }
}

LastCrash* LastCrash::ForActiveScene() {
  engine::Object* kept = engine::Find::ByName(kLastCrashName);
  if (kept == nullptr) return nullptr;
  auto* last = kept->GetComponent<LastCrash>();
  // The holder may still carry another scene's crash until its Update runs, so the scene name is
  // checked here too.
  return last != nullptr && last->scene == engine::SceneManager::ActiveSceneName() ? last : nullptr;
}

void LastCrash::Remember(CrashFeedback::Cause cause) {
  LastCrash* last = nullptr;
  // An existing holder is reused, so a repeated crash overwrites the record instead of adding a
  // second object with the same name.
  if (engine::Object* kept = engine::Find::ByName(kLastCrashName)) last = kept->GetComponent<LastCrash>();
  if (last == nullptr) {
    engine::Object& holder = engine::Object::Create(kLastCrashName);
    // The record has to outlive the scene's reload, or the next Start would find no crash to
    // advise on.
    holder.MarkPersistent();
    last = &holder.AddComponent<LastCrash>();
  }
  last->scene = engine::SceneManager::ActiveSceneName();
  last->cause = cause;
}

void LastCrash::Update() {
  // A restart keeps the scene's name and therefore the record; a different active scene ends it.
  if (engine::SceneManager::ActiveSceneName() != scene) engine::Object::Destroy(GetObject());
}
