#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/raster/glyph_atlas.hpp"
#include "engine/ui/input.hpp"

namespace engine {

class Camera;
class Scene;

struct WebLoopOptions {
    /// What the scene belongs to; the loop keeps it alive, as the page keeps the loop.
    std::shared_ptr<void> owner;
    /// Called when the page is hidden for good or closed (the quit path); the game may come
    /// back if the browser restores the page.
    std::function<void()> onQuit;
    /// The game's state as JSON text, offered to the page for tests and tools.
    std::function<std::string()> describe;
    /// Receives presses beside every button (the game's touch gestures); none when null.
    GestureHandler* gestures = nullptr;
};

/// Runs the game on the page's canvas, one display frame per requestAnimationFrame: the real
/// time since the last frame becomes fixed game steps, the draw list is painted when it
/// changed (or the canvas did), and the sound is fed. Input arrives between frames.
/// Returns at once; the page keeps the loop (and `scene`) alive until it is closed.
/// False when the canvas has no WebGL.
bool StartWebLoop(Scene& scene, Camera& camera, KeyHandler& keys, raster::GlyphAtlas atlas,
                  WebLoopOptions options);

}  // namespace engine
