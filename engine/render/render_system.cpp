/*
 * Holds lists of the registered sprites, texts and cameras, and turns the first two into sorted
 * draw items on each CollectWorld call. The components add and remove themselves, and the lists do
 * not own them. Collect skips what is hidden, culls against the view if one is given, and sorts
 * last. Items point at the components and their strings, so they must be used before those change
 * or go away.
 */
#include "engine/render/render_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/world_text.hpp"

namespace engine {

namespace {

// Adding an item that is already listed changes nothing. The binary search relies on the list
// being sorted, which every insertion here preserves.
template <class T>
void Insert(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) != list.end()) return;
  // Kept in creation order, so that ties sort the same way every run.
  auto at = std::upper_bound(list.begin(), list.end(), &item, [](const T* a, const T* b) {
    return a->CreationSequence() < b->CreationSequence();
  });
  list.insert(at, &item);
}

// Closes the gap without reordering, so the list stays sorted for Insert. An item that is not
// listed is ignored.
template <class T>
void Erase(std::vector<T*>& list, T& item) {
  auto it = std::find(list.begin(), list.end(), &item);
  if (it != list.end()) list.erase(it);
}

bool Outside(const RenderItem& item, const Rect* view) {
  if (view == nullptr) return false;
  // Rotation can swing a corner out as far as the half diagonal.
  float reach = 0.5f * std::sqrt(item.size.x * item.size.x + item.size.y * item.size.y);
  // A line of text runs wider than its height; a generous guess per byte keeps it from popping.
  if (item.kind == RenderItem::Kind::Text) reach *= std::max(2.0f, 0.8f * static_cast<float>(item.text->size()));
  // The box holds at any rotation: a 3 by 4 sprite has a reach of 2.5 and is tested as 5 by 5.
  // Text of height 1 and 20 bytes has a reach of 0.71 times 16, about 11.3.
  const Rect bounds{{item.position.x - reach, item.position.y - reach}, {item.position.x + reach, item.position.y + reach}};
  return !bounds.Overlaps(*view);
}

void Collect(const std::vector<SpriteRenderer*>& sprites, const std::vector<WorldText*>& texts,
             std::vector<RenderItem>& out, const Rect* view) {
  out.clear();
  for (const SpriteRenderer* s : sprites) {
    if (!s->Visible() || !s->Look().visible || !s->IsActiveAndEnabled()) continue;
    const Color color = s->ShownTint();
    if (color.a <= 0) continue;
    const Transform& t = s->GetTransform();
    const Vec3 scale = t.LossyScale();
    RenderItem item;
    item.kind = RenderItem::Kind::Sprite;
    item.position = t.Position();
    item.rotation = t.Rotation();
    item.size = {s->Size().x * std::fabs(scale.x), s->Size().y * std::fabs(scale.y)};
    item.color = color;
    // The size above drops the sign of the scale, so a negative x scale is carried here as a
    // mirror. Together with FlipX the two cancel out.
    item.flipX = s->FlipX() != (scale.x < 0);
    item.sortingOrder = s->SortingOrder();
    item.art = &s->ShownArt();
    item.source = s;
    if (item.size.x <= 0 || item.size.y <= 0 || Outside(item, view)) continue;
    out.push_back(item);
  }
  for (const WorldText* w : texts) {
    if (!w->Visible() || !w->Look().visible || !w->IsActiveAndEnabled() || w->Text().empty()) continue;
    const Color color = w->ShownColor();
    if (color.a <= 0) continue;
    const Transform& t = w->GetTransform();
    const float height = w->Size() * std::fabs(t.LossyScale().y);
    RenderItem item;
    item.kind = RenderItem::Kind::Text;
    item.position = t.Position();
    item.rotation = t.Rotation();
    // The text's width is not measured here, so both sides hold the line height and Outside widens
    // the reach by the byte count.
    item.size = {height, height};
    item.color = color;
    item.sortingOrder = w->SortingOrder();
    item.text = &w->Text();
    item.source = w;
    if (height <= 0 || Outside(item, view)) continue;
    out.push_back(item);
  }
  // std::sort does not keep the order of equal elements, so the creation sequence settles ties and
  // overlapping items do not swap between frames. For example, order 0 at z 2 comes before order 0
  // at z 1, and both come before order 1 at z 5.
  std::sort(out.begin(), out.end(), [](const RenderItem& a, const RenderItem& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.position.z != b.position.z) return a.position.z > b.position.z;
    return a.source->CreationSequence() < b.source->CreationSequence();
  });
}

}  // namespace

RenderSystem::RenderSystem(Engine& /*engine*/) {
  sprites_.reserve(512);
  texts_.reserve(64);
}

// A null view turns the culling off, so items anywhere in the world are collected.
void RenderSystem::CollectWorld(std::vector<RenderItem>& out) const { Collect(sprites_, texts_, out, nullptr); }

void RenderSystem::CollectWorld(std::vector<RenderItem>& out, const Rect& view) const {
  Collect(sprites_, texts_, out, &view);
}

void RenderSystem::Add(SpriteRenderer& sprite) { Insert(sprites_, sprite); }
void RenderSystem::Remove(SpriteRenderer& sprite) { Erase(sprites_, sprite); }
void RenderSystem::Add(WorldText& text) { Insert(texts_, text); }
void RenderSystem::Remove(WorldText& text) { Erase(texts_, text); }
void RenderSystem::Add(Camera& camera) { Insert(cameras_, camera); }
void RenderSystem::Remove(Camera& camera) { Erase(cameras_, camera); }

}  // namespace engine
