#include "content/scenes/ui_kit.hpp"

#include <algorithm>

#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_frame.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"

namespace ui_kit {

using engine::Object;

namespace {
// How far in from a stamp button's sides its inked border runs, in reference pixels.
constexpr engine::Vec2 kStampEdge{14, 8};
// The room a label keeps from that border at its sides: a long label set right up to it
// ("Menú principal") read as cramped against the ink.
constexpr float kLabelRoom = 10;
}  // namespace
using engine::Vec2;

Object& Canvas(const std::string& name, int sortOrder) {
  Object& o = Object::Create(name);
  o.AddComponent<engine::Canvas>(sortOrder);
  return o;
}

engine::UiImage& Image(Object& parent, const std::string& name, const std::string& art, Vec2 center, Vec2 size,
                       engine::Color color) {
  Object& o = engine::CreateUiObject(name, &parent.GetTransform(), center, size);
  return o.AddComponent<engine::UiImage>(art, color);
}

engine::UiImage& Panel(Object& parent, const std::string& name, Vec2 center, Vec2 size) {
  engine::UiImage& image = Image(parent, name, "panel_parchment", center, size);
  // The art's inner line runs at 4 % of the width and 6.4 % of the height from each edge, and
  // its corner curls reach 9 % and 12.4 % in.
  image.GetObject().AddComponent<engine::UiFrame>(Vec2{0.045f, 0.07f}, Vec2{0.09f, 0.125f});
  return image;
}

engine::UiText& Text(Object& parent, const std::string& name, Vec2 center, Vec2 size, float fontSize,
                     const std::string& key, engine::Color color) {
  Object& o = engine::CreateUiObject(name, &parent.GetTransform(), center, size);
  auto& text = o.AddComponent<engine::UiText>("", fontSize);
  text.SetColor(color);
  if (!key.empty()) text.SetKey(key);
  return text;
}

engine::UiButton& Button(Object& parent, const std::string& name, Vec2 center, Vec2 size, const std::string& labelKey,
                         std::function<void()> onClick) {
  Object& o = engine::CreateUiObject(name, &parent.GetTransform(), center, size);
  auto& button = o.AddComponent<engine::UiButton>("button_stamp");
  // The label keeps inside the stamp's ragged edge; a long one is set smaller there rather than
  // run into it.
  Text(o, name + "Label", {0, 0},
       {std::max(0.0f, size.x - 2 * (kStampEdge.x + kLabelRoom)), std::max(0.0f, size.y - 2 * kStampEdge.y)}, 32,
       labelKey, kParchment);
  if (onClick) button.AddOnClick(std::move(onClick));
  return button;
}

Object& Group(Object& parent, const std::string& name) {
  return engine::CreateUiObject(name, &parent.GetTransform(), {0, 0}, {1280, 720});
}

}  // namespace ui_kit
