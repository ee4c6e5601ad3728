#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/math.hpp"

namespace engine {

class Object;
class Transform;

// A named recipe ("prefab") that builds an object tree and wires its own references.
// Each template has a unique integer identity, which pools key on.
class Template {
 public:
  using Recipe = std::function<Object&()>;

  Template() = default;
  Template(std::string name, Recipe recipe);

  int Id() const { return id_; }
  const std::string& Name() const { return name_; }
  bool Valid() const { return static_cast<bool>(recipe_); }

  // Runs the recipe and places the root at `position` and `rotation` (the template's own when
  // not given). An active root wakes before it is returned; an inactive one at its first
  // activation.
  Object& Clone(std::optional<Vec3> position = std::nullopt, std::optional<float> rotation = std::nullopt,
                Transform* parent = nullptr) const;

 private:
  int id_ = 0;
  std::string name_;
  Recipe recipe_;
};

// The spelling the game code uses.
inline Object& Instantiate(const Template& t, std::optional<Vec3> position = std::nullopt,
                           std::optional<float> rotation = std::nullopt, Transform* parent = nullptr) {
  return t.Clone(position, rotation, parent);
}

}  // namespace engine
