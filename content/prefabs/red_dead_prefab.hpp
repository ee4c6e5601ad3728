#pragma once

class RedDeadController;

namespace engine {
class Transform;
}

// Builds the Red Death in the scene being built: an always-active controller object on a
// kinematic body, with the figure (its deadly trigger tagged "RedDead"), the idle and the scream
// looks under it, and its sounds. The trigger is narrow enough that a player flying 2 units
// ahead at normal speed is out of reach, and tall enough that a slowed player cannot slip past.
// Its sizes and how long a slowed player may linger come from content/tuning/red_death.json.
RedDeadController& BuildRedDead(engine::Transform* parent = nullptr);
