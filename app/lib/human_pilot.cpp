#include "app/lib/human_pilot.hpp"

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "engine/input.hpp"
#include "engine/localization.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/drawn_poses.hpp"
#include "engine/time.hpp"
#include "game/core/text_utils.hpp"
#include "game/words/word_manager.hpp"

namespace {

// How a careful player flies: the room it keeps from what kills, the share of the figure's climb
// (or drop) it trusts itself to make in time, the moment it allows itself to start one, and how
// far ahead of its own motion it leads the pointer.
constexpr float kMargin = 0.55f;
constexpr float kStartDelay = 0.2f;
constexpr float kLead = 0.1f;
constexpr float kNearSeconds = 0.9f;
// How far from a letter's centre the figure may pass and still take it, as a player judges it.
constexpr float kTouch = 0.6f;
// Where it likes to be when nothing calls it elsewhere: a little above the middle of the sky.
constexpr float kCruise = 1.0f;
// The figure's body, as a player judges it, is a little smaller than its picture's frame.
constexpr float kBodyShare = 0.7f;
// The line under the countdown that tells a player to hold as the count ends.
constexpr const char* kHoldLineKey = "Countdown_HoldToRise";

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// How far the figure goes in `seconds` from speed `v0` (towards where it is pushed, positive),
// speeding up by `accel` to at most `top`.
float Reach(float seconds, float v0, float accel, float top) {
  if (seconds <= 0) return 0;
  v0 = std::min(v0, top);
  const float toTop = (top - v0) / accel;
  if (seconds <= toTop) return v0 * seconds + 0.5f * accel * seconds * seconds;
  return v0 * toTop + 0.5f * accel * toTop * toTop + top * (seconds - toTop);
}

std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace

HumanPilot::HumanPilot(engine::Engine& world, std::uint64_t seed) : HumanPilot(world, seed, Settings{}) {}

HumanPilot::HumanPilot(engine::Engine& world, std::uint64_t seed, Settings settings)
    : world_(world), settings_(settings), random_(seed ^ 0x6a09e667f3bcc909ULL) {
  for (Sight& s : sights_) {
    s.shapes.reserve(128);
    s.letters.reserve(16);
    s.needed.reserve(16);
  }
  items_.reserve(512);
  draws_.reserve(128);
  roofs_.reserve(64);
}

HumanPilot::Seen HumanPilot::Classify(const std::string& art) {
  if (StartsWith(art, "ombrel_")) {
    return StartsWith(art, "ombrel_death") || art == "ombrel_icon" ? Seen::Nothing : Seen::Self;
  }
  if (StartsWith(art, "building_") || StartsWith(art, "spikes_")) return Seen::Solid;
  if (art == "mine" || StartsWith(art, "trap_") || art == "boss_trap") return Seen::Mine;
  if (StartsWith(art, "red_death")) return Seen::Chaser;
  if (art == "toxic_bubble") return Seen::Bubble;
  if (art == "speed_reducer_fog") return Seen::Fog;
  if (art == "dizzy_stars") return Seen::Dizzy;
  return Seen::Nothing;
}

float HumanPilot::Gaussian() {
  // Box-Muller on our own stream, so a seed flies the same with any standard library.
  const double u1 = (static_cast<double>(SplitMix(random_) >> 11) + 1.0) / 9007199254740993.0;
  const double u2 = static_cast<double>(SplitMix(random_) >> 11) / 9007199254740992.0;
  return static_cast<float>(std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * 3.14159265358979323846 * u2));
}

void HumanPilot::Look(Sight& sight) {
  sight.time = engine::Time::RealTime();
  sight.hasSelf = false;
  sight.dizzy = false;
  sight.countdown = 0;
  sight.toldToHold = false;
  sight.shapes.clear();
  sight.letters.clear();
  sight.needed.clear();
  engine::Camera* camera = engine::Camera::Main();
  if (camera == nullptr) return;
  // What the screen shows: moving bodies between their last two physics steps.
  const engine::DrawnPoses drawn(world_);
  sight.view = camera->ViewRect();
  engine::RenderSystem::Of(world_).CollectWorld(items_, sight.view);
  for (const engine::RenderItem& item : items_) {
    const engine::Vec2 half = item.size * 0.5f;
    const engine::Rect rect{{item.position.x - half.x, item.position.y - half.y},
                            {item.position.x + half.x, item.position.y + half.y}};
    if (item.kind == engine::RenderItem::Kind::Text) {
      if (item.text != nullptr && !item.text->empty()) sight.letters.push_back({rect.Center(), *item.text});
      continue;
    }
    if (item.art == nullptr) continue;
    const Seen kind = Classify(*item.art);
    switch (kind) {
      case Seen::Nothing: break;
      case Seen::Self:
        sight.hasSelf = true;
        sight.self = rect;
        break;
      case Seen::Dizzy: sight.dizzy = true; break;
      default: sight.shapes.push_back({rect, kind}); break;
    }
  }

  // The word display: the text on the canvas that spells the known word with blanks ("_ ").
  // Before it, the countdown.
  engine::UiSystem::Of(world_).CollectDraws(draws_);
  if (settings_.newcomer) {
    // The count's digit, and the line under it, as a player reads them.
    const std::string told = engine::Localization::Get(kHoldLineKey);
    for (const engine::UiDrawItem& draw : draws_) {
      if (draw.kind != engine::UiDrawItem::Kind::Text || draw.text == nullptr) continue;
      const std::string& t = *draw.text;
      // The count's digits are the big ones in the middle of the screen.
      if (t.size() == 1 && t[0] >= '1' && t[0] <= '9' && draw.fontSize >= 100) sight.countdown = t[0] - '0';
      if (t == told) sight.toldToHold = true;
    }
  }
  const WordManager* words = WordManager::Instance();
  if (words == nullptr) return;
  const std::u32string word = ToCodePoints(words->Word());
  bool found = false;
  for (const engine::UiDrawItem& draw : draws_) {
    if (draw.kind != engine::UiDrawItem::Kind::Text || draw.text == nullptr) continue;
    const std::u32string shown = ToCodePoints(*draw.text);
    std::vector<bool> open;
    bool matches = true;
    // One character a position, a found letter or "_", with spaces (plain or not breaking) between.
    for (std::size_t i = 0; i < shown.size() && matches; ++i) {
      const std::size_t at = open.size();
      if (shown[i] == U' ' || shown[i] == U'\u00A0') continue;
      if (shown[i] == U'_') {
        open.push_back(true);
      } else if (at < word.size() && shown[i] == word[at]) {
        open.push_back(false);
      } else {
        matches = false;
      }
    }
    if (!matches || open.size() != word.size()) continue;
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (open[i]) sight.needed.push_back(ToUtf8(word[i]));
    }
    found = true;
    break;
  }
  // Before the display shows (the countdown), every letter of the word is still to find.
  if (!found) {
    for (char32_t c : word) sight.needed.push_back(ToUtf8(c));
  }
}

const HumanPilot::Sight* HumanPilot::Latest(double notAfter) const {
  const Sight* best = nullptr;
  for (const Sight& s : sights_) {
    if (s.time < 0 || s.time > notAfter + 1e-9) continue;
    if (best == nullptr || s.time > best->time) best = &s;
  }
  return best;
}

bool HumanPilot::IsNeeded(const Sight& seen, const std::string& letter) const {
  return std::find(seen.needed.begin(), seen.needed.end(), letter) != seen.needed.end();
}

HumanPilot::Band HumanPilot::ClearBandOver(const Sight& seen, float fromX, float toX, float nowY) const {
  const float halfH = seen.self.Size().y * 0.5f * kBodyShare;
  const float halfW = seen.self.Size().x * 0.5f * kBodyShare;
  Band band{seen.view.min.y + halfH, seen.view.max.y - halfH - kMargin * 0.5f};
  for (const Shape& s : seen.shapes) {
    if (s.kind == Seen::Chaser) continue;
    if (s.rect.max.x < fromX - halfW - kMargin || s.rect.min.x > toX + halfW + kMargin) continue;
    const float below = s.rect.min.y - halfH - kMargin;
    const float above = s.rect.max.y + halfH + kMargin;
    // Grounded things (roofs and what stands on them) can only be passed over.
    if (s.kind == Seen::Solid || nowY > s.rect.Center().y) {
      band.low = std::max(band.low, above);
    } else {
      band.high = std::min(band.high, below);
    }
  }
  return band;
}

void HumanPilot::LearnFeel(const Sight& seen) {
  const Sight* mid = Latest(seen.time - 0.1);
  if (mid == nullptr || !mid->hasSelf) return;
  const Sight* first = Latest(mid->time - 0.1);
  if (first == nullptr || !first->hasSelf) return;
  const float t1 = static_cast<float>(mid->time - first->time);
  const float t2 = static_cast<float>(seen.time - mid->time);
  if (t1 < 0.05f || t2 < 0.05f) return;
  const float v1 = (mid->self.Center().y - first->self.Center().y) / t1;
  const float v2 = (seen.self.Center().y - mid->self.Center().y) / t2;
  topSpeed_ = std::max(topSpeed_ * 0.999f, std::max(std::fabs(v1), std::fabs(v2)));
  // Only a stretch under one steady press (or none), away from the speed limit, says anything.
  bool steady = true;
  for (const Sight& s : sights_) {
    if (s.time > first->time && s.time <= seen.time && s.held != seen.held) steady = false;
  }
  if (!steady || std::fabs(v1) > 0.85f * topSpeed_ || std::fabs(v2) > 0.85f * topSpeed_) return;
  const float a = (v2 - v1) / (0.5f * (t1 + t2));
  // Pressed while dizzy pushes down, and so on: learn the size of the turn, not its sign.
  if (std::fabs(a) < 1.0f) return;
  float& learned = (seen.held != seen.dizzy) ? pushAccel_ : fallAccel_;
  learned = 0.8f * learned + 0.2f * std::fabs(a);
}

void HumanPilot::Estimate(const Sight& seen, float vy, float& y, float& v) const {
  y = seen.self.Center().y;
  v = vy;
  // Replay its own presses since the moment it saw, frame by frame.
  const Sight* step = &seen;
  for (;;) {
    const Sight* after = nullptr;
    for (const Sight& s : sights_) {
      if (s.time > step->time && (after == nullptr || s.time < after->time)) after = &s;
    }
    if (after == nullptr) break;
    const float dt = static_cast<float>(after->time - step->time);
    const bool up = step->held != seen.dizzy;
    v = std::clamp(v + (up ? pushAccel_ : -fallAccel_) * dt, -topSpeed_, topSpeed_);
    y += v * dt;
    step = after;
  }
}

float HumanPilot::Climb(float seconds, float v0) const {
  return settings_.trust * Reach(seconds - kStartDelay, v0, pushAccel_, topSpeed_);
}

float HumanPilot::Drop(float seconds, float v0) const {
  return settings_.trust * Reach(seconds - kStartDelay, v0, fallAccel_, topSpeed_);
}

void HumanPilot::Decide(const Sight& seen, const Sight& before) {
  const float dt = static_cast<float>(std::max(1e-3, seen.time - before.time));
  const engine::Vec2 at = seen.self.Center();
  const engine::Vec2 was = before.self.Center();
  const float vy = (at.y - was.y) / dt;
  const float vx = std::max(1.0f, (at.x - was.x) / dt);
  const float reaction = static_cast<float>(settings_.reactionSeconds);
  LearnFeel(seen);
  // A person knows they see late: the figure has flown on since, as the finger made it.
  const float nowX = at.x + vx * reaction;
  float nowY = 0;
  float nowV = 0;
  Estimate(seen, vy, nowY, nowV);
  const float halfW = seen.self.Size().x * 0.5f * kBodyShare;
  const float halfH = seen.self.Size().y * 0.5f * kBodyShare;

  const Band ceiling{seen.view.min.y + halfH, seen.view.max.y - halfH - kMargin * 0.5f};
  // Each roof not yet passed, as distances ahead at which the figure reaches it and leaves it, and
  // the height to clear it by.
  roofs_.clear();
  // A newcomer does not plan for what lies beyond its short look ahead.
  const float horizon = settings_.lookAheadSeconds > 0 ? settings_.lookAheadSeconds * vx : 1e9f;
  for (const Shape& s : seen.shapes) {
    if (s.kind != Seen::Solid) continue;
    const RoofAhead roof{s.rect.min.x - (nowX + halfW + kMargin), s.rect.max.x - (nowX - halfW - kMargin),
                    s.rect.max.y + halfH + kMargin + judgeError_};
    if (roof.end >= 0 && roof.start <= horizon) roofs_.push_back(roof);
  }
  // The lowest height to be at now so that every roof ahead can still be climbed over in time.
  float required = ceiling.low;
  for (const auto& roof : roofs_) required = std::max(required, roof.top - Climb(std::max(0.0f, roof.start) / vx, nowV));

  // The nearest letter ahead that the word still needs and that a careful flight can reach.
  float goal = std::clamp(kCruise, required, ceiling.high);
  float goalKey = 1e9f;
  float nearest = 1e9f;
  for (const Letter& letter : seen.letters) {
    const float ahead = letter.at.x - nowX;
    if (ahead < -halfW * 0.5f || ahead > nearest || ahead > horizon || !IsNeeded(seen, letter.text)) continue;
    if (letter.at.y > ceiling.high + 0.3f) continue;
    float needAt = ceiling.low;
    for (const auto& roof : roofs_) {
      float need = roof.top;
      if (roof.end < ahead) need = roof.top - Drop((ahead - roof.end) / vx + kStartDelay, 0);
      else if (roof.start > ahead) need = roof.top - Climb((roof.start - ahead) / vx + kStartDelay, 0);
      needAt = std::max(needAt, need);
    }
    // Touching the disc is enough: a letter just over a roof is taken from above it.
    if (letter.at.y + kTouch < needAt) continue;
    // A newcomer passes a letter that sits close over a roof or beside a wall: it looks unsafe.
    if (settings_.letterSafety > 0 && letter.at.y < needAt + settings_.letterSafety) continue;
    const float seconds = std::max(0.0f, ahead) / vx;
    const float reach = letter.at.y > nowY ? Climb(seconds, nowV) : Drop(seconds, -nowV);
    if (std::fabs(letter.at.y - nowY) > reach + 0.4f) continue;
    nearest = ahead;
    goal = std::max(letter.at.y, std::min(needAt, letter.at.y + kTouch));
    goalKey = letter.at.x;
  }

  // A new goal, or a second gone by: the aim is judged afresh.
  if (std::fabs(goalKey - aimGoal_) > 0.5f || seen.time - aimDrawnAt_ > 1.0) {
    aimError_ = Gaussian() * settings_.aimErrorSigma;
    // Drawn only for a player who misjudges, so the default player's seeds fly as before.
    if (settings_.feelErrorSigma > 0) feelError_ = Gaussian() * settings_.feelErrorSigma;
    if (settings_.roofJudgeSigma > 0) judgeError_ = Gaussian() * settings_.roofJudgeSigma;
    aimDrawnAt_ = seen.time;
    aimGoal_ = goalKey;
  }
  // It misjudges the height it wants, but never aims into a roof it sees.
  float target = std::clamp(goal + aimError_, required, std::max(required, ceiling.high));
  // Floating dangers close ahead (mines, bubbles, fog): pass above or below, whichever is nearer.
  const Band near = ClearBandOver(seen, nowX, nowX + vx * kNearSeconds, target > nowY ? target : nowY);
  target = std::clamp(target, near.low, std::max(near.low, near.high));
  target_ = target;
  // It lets go (or presses) early enough for the figure to turn at the height it wants.
  const float turn = nowV > 0 ? fallAccel_ : pushAccel_;
  const float coast = nowV * std::fabs(nowV) / (2 * turn) * std::max(0.3f, 1.0f + feelError_);
  const bool below = nowY + nowV * kLead + coast < target_;
  // While dizzy (gravity turned over) holding drops the figure, so the player lets go to rise.
  want_ = seen.dizzy ? !below : below;
}

void HumanPilot::Hand(double now) {
  if (want_ != held_ && now - flippedAt_ >= settings_.minHoldSeconds - 1e-9) {
    held_ = want_;
    flippedAt_ = now;
  }
  engine::Input::SetPrimaryHeld(held_);
}

void HumanPilot::BeforeFrame() {
  Sight& sight = sights_[next_];
  next_ = (next_ + 1) % kSights;
  Look(sight);
  const double now = sight.time;
  sight.held = held_;
  if (lastDecision_ >= 0 && now - lastDecision_ < settings_.decisionSeconds - 1e-9) {
    Hand(now);
    sight.held = held_;
    return;
  }
  double reaction = settings_.reactionSeconds;
  if (settings_.reactionJitterSeconds > 0) {
    const double u = static_cast<double>(SplitMix(random_) >> 11) / 9007199254740992.0;
    reaction += (2 * u - 1) * settings_.reactionJitterSeconds;
  }
  const Sight* seen = Latest(now - reaction);
  if (seen == nullptr) {
    Hand(now);
    sight.held = held_;
    return;
  }
  const Sight* before = Latest(seen->time - settings_.decisionSeconds);
  lastDecision_ = now;
  if (settings_.newcomer && seen->countdown > 0) {
    // Nothing moves yet. A newcomer waits for the flight to begin, unless told to hold as the
    // count ends: then it presses on the last digit.
    want_ = seen->toldToHold && seen->countdown == 1;
  } else if (before == nullptr || !seen->hasSelf || !before->hasSelf) {
    want_ = false;
  } else {
    Decide(*seen, *before);
  }
  Hand(now);
  sight.held = held_;
}
