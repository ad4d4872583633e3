#pragma once
// The master volume of the level scenes, by "AudioToggle", set when a level flow starts.
namespace eng {
class Engine;
}

namespace game {

// Present: volume 1 when it equals 1 (read with default 1), else 0. Absent: volume 0.5 for
// this scene, and 1 is stored and saved for the later ones.
void applyMasterSound(eng::Engine& engine);

}  // namespace game
