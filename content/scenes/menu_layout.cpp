#include "content/scenes/menu_layout.hpp"

#include <string>

namespace {

// Wide enough for a child placed off its parent or a strip twice the canvas wide, narrow enough
// to catch a slipped digit.
constexpr float kMinX = -1280;
constexpr float kMaxX = 2560;
constexpr float kMinY = -720;
constexpr float kMaxY = 1440;
constexpr float kMaxW = 2560;
constexpr float kMaxH = 1440;

}  // namespace

MenuLayout::MenuLayout(std::string_view screen) : screen_(TuningFile::Read("menus.json").Section(screen)) {}

MenuLayout::Place MenuLayout::Read(const TuningFile& entry, Place builtIn) {
  return {{entry.Number("x", builtIn.at.x, kMinX, kMaxX), entry.Number("y", builtIn.at.y, kMinY, kMaxY)},
          {entry.Number("w", builtIn.size.x, 0, kMaxW), entry.Number("h", builtIn.size.y, 0, kMaxH)}};
}

MenuLayout::Place MenuLayout::Box(std::string_view element, engine::Vec2 at, engine::Vec2 size) const {
  return Read(screen_.Section(element), {at, size});
}

engine::Vec2 MenuLayout::Point(std::string_view element, engine::Vec2 at) const {
  const TuningFile entry = screen_.Section(element);
  return {entry.Number("x", at.x, kMinX, kMaxX), entry.Number("y", at.y, kMinY, kMaxY)};
}

std::vector<MenuLayout::Place> MenuLayout::Boxes(std::string_view element, const std::vector<Place>& builtIn) const {
  std::vector<Place> places;
  const std::vector<TuningFile> entries = screen_.Entries(element, builtIn.size());
  for (size_t i = 0; i < builtIn.size(); ++i) places.push_back(Read(entries[i], builtIn[i]));
  return places;
}
