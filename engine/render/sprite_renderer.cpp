/*
 * Lists the sprite with its engine's RenderSystem when enabled and takes it out when disabled.
 */
#include "engine/render/sprite_renderer.hpp"

#include "engine/render/render_system.hpp"

namespace engine {

void SpriteRenderer::OnEnable() { RenderSystem::Of(GetObject().GetEngine()).Add(*this); }
void SpriteRenderer::OnDisable() { RenderSystem::Of(GetObject().GetEngine()).Remove(*this); }

}  // namespace engine
