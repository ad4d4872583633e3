#pragma once
// Registers the engine's own component types (widgets, audio source, camera) under their
// scene names.
namespace eng {

class Registry;
void registerBuiltins(Registry& registry);

}  // namespace eng
