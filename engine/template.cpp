/*
 * Gives each named recipe an id from an atomic counter that starts at 1, leaving 0 to
 * default-constructed templates, and runs the recipe anew for every clone.
 */
#include "engine/template.hpp"

#include <atomic>

#include "engine/engine.hpp"

namespace engine {

namespace {
std::atomic<int> nextTemplateId{1};
}

Template::Template(std::string name, Recipe recipe)
    : id_(nextTemplateId.fetch_add(1)), name_(std::move(name)), recipe_(std::move(recipe)) {}

Object& Template::Clone(std::optional<Vec3> position, std::optional<float> rotation, Transform* parent) const {
  Engine& engine = Engine::Current();
  Object* root = nullptr;
  engine.BuildBatch([&] {
    root = &recipe_();
    // Parent first: the position and rotation set below are world values, converted through
    // whatever parent the root has by then.
    if (parent != nullptr) root->GetTransform().SetParent(parent, true);
    if (position) root->GetTransform().SetPosition(*position);
    if (rotation) root->GetTransform().SetRotation(*rotation);
  });
  return *root;
}

}  // namespace engine
