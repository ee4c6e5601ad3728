#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"
#include "game/core/tuning_file.hpp"

// Where the widgets of one screen sit and how big they are, read from tuning/menus.json each time
// the screen is built, so a designer can move a button and see it after F5 in a --dev run. Each
// element is named; its built-in place is passed in and kept, with one error line naming the
// file, the key and the allowed range, when the file has no sound entry for it. Places are in
// reference pixels (1280x720, y down): canvas centres, or offsets from the parent's centre.
class MenuLayout {
 public:
  struct Place {
    engine::Vec2 at;
    engine::Vec2 size;
  };

  // The screen's section of menus.json ("MainMenu"), read now.
  explicit MenuLayout(std::string_view screen);

  // An element's centre and size: {"x": .., "y": .., "w": .., "h": ..}.
  Place Box(std::string_view element, engine::Vec2 at, engine::Vec2 size) const;
  // An element whose size is not the layout's to change: {"x": .., "y": ..}.
  engine::Vec2 Point(std::string_view element, engine::Vec2 at) const;
  // A row or grid of alike elements, a list as long as `builtIn`.
  std::vector<Place> Boxes(std::string_view element, const std::vector<Place>& builtIn) const;

 private:
  static Place Read(const TuningFile& entry, Place builtIn);
  bool Absent(std::string_view element) const;
  void SayMissing(std::string_view element, const std::string& shape, const std::string& builtIn) const;

  TuningFile screen_;
  bool absent_ = false;  // the file has no such screen, and said so
};
