#pragma once

class RandomAnimationsManager;

namespace engine {
class Transform;
}

// The level's background animations, riding with the camera behind the city: a shooting star, a
// feather drifting down and a far flash of light. Each plays once when shown and switches itself
// off. The manager that shows them, one at random every few seconds while the level runs, sits on
// the same holder.
RandomAnimationsManager& BuildBackgroundAnimations(engine::Transform& camera);
