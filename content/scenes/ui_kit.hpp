#pragma once

#include <functional>
#include <string>

#include "engine/math.hpp"
#include "engine/object.hpp"

namespace engine {
class UiButton;
class UiImage;
class UiText;
}  // namespace engine

// Small builders for the screens' widgets, so that every screen looks the same: parchment panels
// on a dimmed background, ink-stamp buttons, one serif face. Positions are canvas centres in
// reference pixels (1280x720, y down).
namespace ui_kit {

inline const engine::Color kInk = engine::Color::Hex("#1a1410");
inline const engine::Color kParchment = engine::Color::Hex("#efe3c2");
// The opacity of an ink band laid over play (the tutorial's card, a crash's caption): the moon
// and the lit windows behind a band at 0.8 still showed through between its letters.
inline constexpr float kBandOpacity = 0.94f;

// A canvas object at the scene root.
engine::Object& Canvas(const std::string& name, int sortOrder = 0);
engine::UiImage& Image(engine::Object& parent, const std::string& name, const std::string& art, engine::Vec2 center,
                       engine::Vec2 size, engine::Color color = engine::Color::White());
// A parchment panel: what lies on it is checked to stay inside its inked frame and clear of the
// curls in its corners.
engine::UiImage& Panel(engine::Object& parent, const std::string& name, engine::Vec2 center, engine::Vec2 size);
// A text; a non-empty `key` binds it to the localization table.
engine::UiText& Text(engine::Object& parent, const std::string& name, engine::Vec2 center, engine::Vec2 size,
                     float fontSize, const std::string& key = "", engine::Color color = kInk);
// An ink-stamp button with a localized label.
engine::UiButton& Button(engine::Object& parent, const std::string& name, engine::Vec2 center, engine::Vec2 size,
                         const std::string& labelKey, std::function<void()> onClick);
// An empty group to show or hide several widgets at once.
engine::Object& Group(engine::Object& parent, const std::string& name);

}  // namespace ui_kit
