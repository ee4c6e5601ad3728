/*
 * Lists the text with its engine's RenderSystem when enabled and takes it out when disabled.
 */
#include "engine/render/world_text.hpp"

#include "engine/render/render_system.hpp"

namespace engine {

void WorldText::OnEnable() { RenderSystem::Of(GetObject().GetEngine()).Add(*this); }
void WorldText::OnDisable() { RenderSystem::Of(GetObject().GetEngine()).Remove(*this); }

}  // namespace engine
