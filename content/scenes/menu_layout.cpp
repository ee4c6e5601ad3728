#include "content/scenes/menu_layout.hpp"

#include <sstream>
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

std::string Show(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

std::string Range(float min, float max) { return "a number from " + Show(min) + " to " + Show(max); }

// One number of an element. A missing one is named with what it must be, as a bad one is.
float Field(const TuningFile& entry, const char* key, float fallback, float min, float max) {
  if (entry.Readable() && !entry.Holds(key)) {
    entry.Reject(key, "is missing, must be " + Range(min, max) + "; the built-in " + Show(fallback) + " is used");
    return fallback;
  }
  return entry.Number(key, fallback, min, max);
}

}  // namespace

MenuLayout::MenuLayout(std::string_view screen) : screen_(TuningFile::Read("menus.json")) {
  if (screen_.Readable() && !screen_.Holds(screen)) {
    screen_.Reject(screen, "is missing, must be an object of the screen's elements by name; the built-in places are used");
    absent_ = true;
    return;
  }
  screen_ = screen_.Section(screen);
}

MenuLayout::Place MenuLayout::Read(const TuningFile& entry, Place builtIn) {
  return {{Field(entry, "x", builtIn.at.x, kMinX, kMaxX), Field(entry, "y", builtIn.at.y, kMinY, kMaxY)},
          {Field(entry, "w", builtIn.size.x, 0, kMaxW), Field(entry, "h", builtIn.size.y, 0, kMaxH)}};
}

bool MenuLayout::Absent(std::string_view element) const {
  return absent_ || (screen_.Readable() && !screen_.Holds(element));
}

// A missing element is one line with its whole built-in place, not one for each of its numbers;
// a missing screen has said so once for all of its elements.
void MenuLayout::SayMissing(std::string_view element, const std::string& shape, const std::string& builtIn) const {
  if (absent_) return;
  screen_.Reject(element, "is missing, must be " + shape + "; the built-in " + builtIn + " is used");
}

MenuLayout::Place MenuLayout::Box(std::string_view element, engine::Vec2 at, engine::Vec2 size) const {
  if (Absent(element)) {
    // std::string("{") rather than "{": g++ 12 warns falsely (-Wrestrict) on a one-letter literal
    // before a string at -O2, and the release build takes warnings as errors.
    SayMissing(element,
               "{\"x\", \"y\", \"w\", \"h\"}: a centre within " + Show(kMinX) + ".." + Show(kMaxX) + " by " +
                   Show(kMinY) + ".." + Show(kMaxY) + " and a size up to " + Show(kMaxW) + " by " + Show(kMaxH),
               std::string("{") + Show(at.x) + ", " + Show(at.y) + ", " + Show(size.x) + ", " + Show(size.y) + "}");
    return {at, size};
  }
  return Read(screen_.Section(element), {at, size});
}

engine::Vec2 MenuLayout::Point(std::string_view element, engine::Vec2 at) const {
  if (Absent(element)) {
    SayMissing(element,
               "{\"x\", \"y\"}: a point within " + Show(kMinX) + ".." + Show(kMaxX) + " by " + Show(kMinY) + ".." +
                   Show(kMaxY),
               std::string("{") + Show(at.x) + ", " + Show(at.y) + "}");
    return at;
  }
  const TuningFile entry = screen_.Section(element);
  return {Field(entry, "x", at.x, kMinX, kMaxX), Field(entry, "y", at.y, kMinY, kMaxY)};
}

std::vector<MenuLayout::Place> MenuLayout::Boxes(std::string_view element, const std::vector<Place>& builtIn) const {
  if (Absent(element)) {
    SayMissing(element, "a list of " + std::to_string(builtIn.size()) + " {\"x\", \"y\", \"w\", \"h\"}", "places");
    return builtIn;
  }
  std::vector<Place> places;
  const std::vector<TuningFile> entries = screen_.Entries(element, builtIn.size());
  for (size_t i = 0; i < builtIn.size(); ++i) places.push_back(Read(entries[i], builtIn[i]));
  return places;
}
