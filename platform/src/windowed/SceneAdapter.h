#pragma once
// Turns the running scene into a RenderFrame (the view, the shapes and models of its objects,
// creature health bars, the rifle in view, the HUD widgets) and hands the player's widget
// actions back to the scene's Button, Toggle and Slider components.
#include <map>
#include <set>
#include <string>

#include "FrameInput.h"
#include "RenderFrame.h"
#include "Window.h"

namespace eng {
class Component;
class Engine;
class Scene;
class SceneObject;
}  // namespace eng

namespace eng::windowed {

// What the window remembers between frames and the adapter draws with: how long creatures
// have been dead and texts have floated, the weapon's kick, dip and switch, the view's drop
// at the player's death, and HUD pieces that went with their dialog.
struct ViewState {
    std::map<uint32_t, float> deadSeconds;  // by object id
    std::map<uint32_t, float> textSeconds;  // floating texts, by object id
    Vec3 weaponOffset;                      // metres along the camera's right, up, forward
    float weaponPitch = 0;                  // degrees, muzzle up
    float viewDrop = 0, viewRoll = 0;       // metres (negative: down), degrees
    float panelFade = 1;                    // 0..1, multiplies the alpha of panel widgets
    std::set<uint32_t> hiddenWidgets;       // object ids whose widgets are not drawn
    std::string weaponModel;                // drawn in place of the weapon's own (a switch)
};

class SceneAdapter {
public:
    // ScreenRect offsets and fixed sizes are pixels on a screen of this size; larger and
    // smaller windows scale the HUD by the smaller of the two ratios.
    static constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;

    static RenderFrame build(Engine& engine, int width, int height,
                             const ViewState* state = nullptr);
    // Whether a panel or dialog is up: a shown picture (an Image with a ScreenRect) that holds
    // buttons on objects below it, as the pause panel and the level's dialogs do.
    static bool panelShown(Engine& engine);
    // How the window holds the pointer for what the game set: locked, or confined and hidden,
    // captures it for looking; under a panel, dialog or full-screen ad it is shown and free
    // whatever the game set (the game's own setting stays as it was).
    struct CursorChoice {
        CursorMode mode = CursorMode::Free;
        bool visible = true;
    };
    static CursorChoice cursorFor(Engine& engine, bool adCovering);
    // The panel or dialog that is up (the picture holding the buttons), or nullptr.
    static const SceneObject* shownPanel(Engine& engine);
    // Whether the object sits on a panel or dialog: a shown picture with a rectangle above it.
    static bool onPanel(const SceneObject& object);
    // The name of the model the player's weapon on this object shows as in view.
    static std::string viewModelOf(const SceneObject& weapon);
    // Clicks, flips and slider moves of `input` go to the widgets they were made on; widgets
    // that have gone since are skipped.
    static void apply(Engine& engine, const FrameInput& input);

    // A widget's id in the frame: its object's id and the component's place on the object.
    static std::string widgetId(const Component& widget);
    static Component* findWidget(const Scene& scene, const std::string& id);
};

}  // namespace eng::windowed
