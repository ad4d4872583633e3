// The 3D selection carousel: where the row is laid out for a saved index, one step moving
// every object one place in m_MovementSpeed seconds of game time, requests during a step,
// the arrow keys, both ends, and the optional open/close companion.
#include <gtest/gtest.h>

#include "ShopSceneFixture.h"
#include "ShopScenes.h"
#include "eng/AudioSource.h"
#include "eng/ClipAnimation.h"
#include "eng/Renderable.h"
#include "eng/Text.h"
#include "shop/CharacterSelectionController.h"
#include "shop/ExampleOpenSelector.h"

namespace {

// Drives the carousel through a scene with a known row, counting frames of an eighth of a second
// against positions, focus, the movement lock and the click count. A test opens the scene with a
// saved index, asks for a step by method call or arrow key, and advances frames until the step has
// landed. A step takes two seconds, sixteen frames with the requesting one included, and the lock
// is cleared one frame later, so waits of 20 frames or more cover it. The second fixture adds a
// companion object that opens and closes the same carousel.
const char* kFiveItems = R"({}, {}, {}, {}, {})";

class CarouselTest : public ShopSceneFixture {
protected:
    void open(int savedIndex, int rowLength = 5, const std::string& extra = "") {
        start(itemShopScene(rowLength, kFiveItems, extra), [&](eng::PreferenceStore& s) {
            s.setInt("SelectedIndex", savedIndex);
            s.setInt("Sound", 1);
        });
        // The row is laid out and the focus found by the first frame, so the tests may look at
        // both as soon as open returns.
        frames(1);
        carousel = get<game::CharacterSelectionController>("Carousel");
    }
    eng::Vec3 at(int i) { return object("R" + std::to_string(i))->position(); }
    std::vector<float> xs() {
        std::vector<float> out;
        // Takes its length from the carousel rather than from a constant, so it follows the row
        // length the scene was opened with.
        for (int i = 0; i < static_cast<int>(carousel->m_Characters.size()); ++i)
            out.push_back(at(i).x);
        return out;
    }
    int clicks() { return get<eng::AudioSource>("Shop")->plays(); }
    // Holds the key for exactly one frame. The release is seen in the next frame, so two presses
    // need a frame between them to count as two.
    void press(eng::Key k) {
        keys_[k] = true;
        frames(1);
        keys_[k] = false;
    }
    game::CharacterSelectionController* carousel = nullptr;
};

TEST_F(CarouselTest, TheRowIsLaidOutAroundTheSavedIndex) {
    struct Case {
        int saved;
        std::vector<float> xs;
        int focused;
    };
    // Objects stand 4 apart and object i lies at (i - saved) * 4. For saved 2, object 0 is at -8
    // and object 4 at 8. For saved 5 no object reaches 0, so none is in focus.
    const Case cases[] = {
        {0, {0, 4, 8, 12, 16}, 0},
        {2, {-8, -4, 0, 4, 8}, 2},
        {5, {-20, -16, -12, -8, -4}, -1},  // the row's length: everything left of the centre
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("saved " + std::to_string(c.saved));
        open(c.saved);
        EXPECT_EQ(xs(), c.xs);
        EXPECT_EQ(carousel->GetSelectedObjectIndex(), c.focused);
        // Only the focused object stands forward, at z -4; with focus -1 the comparison is never
        // true and every object must be at 0.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(at(i).z, i == c.focused ? -4.0f : 0.0f) << i;
        // Five objects times a spacing of 4 gives 20 on either side.
        EXPECT_EQ(carousel->maxLeft, -20);
        EXPECT_EQ(carousel->maxRight, 20) << "the row's length, not one less";
        EXPECT_EQ(object("Main Camera")->position().z, -10);
    }
}

TEST_F(CarouselTest, NothingIsInFocusBeforeTheStartAndOutsideTheRowThereIsNoObject) {
    game::CharacterSelectionController fresh;
    // Never started and in no scene, so the answer has to come from the field's initial state.
    EXPECT_EQ(fresh.GetSelectedObjectIndex(), -1);
    open(0);
    EXPECT_EQ(carousel->GetObjectAtIndex(5), nullptr);
    EXPECT_EQ(carousel->GetObjectAtIndex(-1), nullptr);
    EXPECT_EQ(carousel->GetObjectAtIndex(4), object("R4"));
}

TEST_F(CarouselTest, OneStepMovesEveryObjectOnePlaceInTheStepsDuration) {
    open(2);
    carousel->ScrollLeft();  // the left neighbour comes into focus: the row moves right
    EXPECT_TRUE(carousel->lockMovement);
    // The request's frame is the step's first: its time counts.
    frames(7);  // one second of two
    // Half of one place: from -8 towards -4 is -6 after one second.
    EXPECT_EQ(at(0).x, -6);
    EXPECT_EQ(at(1).z, -2) << "coming forward";
    EXPECT_EQ(at(2).z, -2) << "going back";
    frames(8);  // two seconds: landed exactly, still locked in this frame
    // Compared exactly, not within a tolerance: a step must end on the grid, or small errors would
    // add up over many steps.
    EXPECT_EQ(xs(), (std::vector<float>{-4, 0, 4, 8, 12}));
    EXPECT_EQ(at(1).z, -4);
    EXPECT_EQ(at(2).z, 0);
    frames(1);
    EXPECT_FALSE(carousel->lockMovement) << "cleared in the frame after landing";
    EXPECT_EQ(carousel->GetSelectedObjectIndex(), 1);
    EXPECT_EQ(clicks(), 1);
}

TEST_F(CarouselTest, RequestsDuringAStepAndAtTheEndsOnlyClick) {
    open(0);
    carousel->ScrollLeft();  // the first object is in focus
    EXPECT_FALSE(carousel->lockMovement);
    // Starts the only step of this half. Five frames later it is still under way, so the next two
    // requests are dropped, not queued.
    carousel->ScrollRight();
    frames(5);
    carousel->ScrollRight();
    carousel->ScrollLeft();
    frames(20);
    EXPECT_EQ(carousel->GetSelectedObjectIndex(), 1) << "one step only";
    // Two requests at rest and two during the step: each clicks, whether or not it moves the row.
    EXPECT_EQ(clicks(), 4);
    open(4);
    carousel->ScrollRight();  // the last object is in focus
    frames(1);
    EXPECT_FALSE(carousel->lockMovement);
    EXPECT_EQ(xs(), (std::vector<float>{-16, -12, -8, -4, 0}));
    EXPECT_EQ(clicks(), 1);
}

TEST_F(CarouselTest, AnArrowActsWhenItGoesDownNotWhileItIsHeld) {
    open(0);
    keys_[eng::Key::Right] = true;
    // Sixty frames would fit three steps of sixteen, so a key that repeated while held would go
    // past index 1.
    frames(60);  // held for six seconds: one step
    EXPECT_EQ(carousel->GetSelectedObjectIndex(), 1);
    keys_[eng::Key::Right] = false;
    frames(1);
    press(eng::Key::Right);
    frames(25);
    EXPECT_EQ(carousel->GetSelectedObjectIndex(), 2);
    press(eng::Key::Left);
    frames(25);
    EXPECT_EQ(carousel->GetSelectedObjectIndex(), 1);
}

TEST_F(CarouselTest, AStepStandsStillAtTimeScaleZero) {
    open(2);
    carousel->ScrollRight();
    frames(5);
    const std::vector<float> before = xs();
    // Frames go on but game time does not. Six of the sixteen frames are spent by now, the
    // requesting one included, and the 20 after the scale returns to 1 are enough for the rest.
    engine_->time().setTimeScale(0);
    frames(30);
    EXPECT_EQ(xs(), before);
    EXPECT_TRUE(carousel->lockMovement);
    engine_->time().setTimeScale(1);
    frames(20);
    EXPECT_EQ(carousel->GetSelectedObjectIndex(), 3);
}

TEST_F(CarouselTest, TheFocusedObjectSpinsAndItsClipPlaysButNotTheFirstObjects) {
    const std::string scene = itemShopScene(3, kFiveItems);
    auto withClips = [&](std::string s) {
        for (int i = 0; i < 3; ++i) {
            // The clip is put in front of each object's existing components. The pattern must
            // match the scene text exactly, since replace throws when find has no result.
            std::string name = "\"R" + std::to_string(i) + "\", \"components\": [";
            s.replace(s.find(name), name.size(),
                      name + R"({"type": "ClipAnimation", "playOnStart": false, "length": 0.5}, )");
        }
        return s;
    };
    // playOnStart is off in the clips, so one that plays must have been started by the carousel.
    start(withClips(scene));
    frames(2);
    carousel = get<game::CharacterSelectionController>("Carousel");
    EXPECT_FALSE(get<eng::ClipAnimation>("R0")->isPlaying()) << "the first object's never plays";
    EXPECT_NEAR(object("R0")->rotation().yaw(), 12.5, 1e-3) << "50 degrees a second, two frames";
    carousel->ScrollRight();
    frames(22);
    EXPECT_TRUE(get<eng::ClipAnimation>("R1")->isPlaying());
    // With nothing in focus no clip plays and nothing breaks.
    start(withClips(scene), [](eng::PreferenceStore& s) { s.setInt("SelectedIndex", 3); });
    frames(3);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(get<eng::ClipAnimation>("R" + std::to_string(i))->isPlaying()) << i;
}

TEST_F(CarouselTest, OnlySaveSelectionStoresTheIndex) {
    open(1);
    carousel->ScrollRight();
    frames(22);
    // The row has moved on to index 2, yet the store still holds the index it was opened with.
    EXPECT_EQ(store().getInt("SelectedIndex"), 1);
    carousel->SaveSelection();
    EXPECT_EQ(store().getInt("SelectedIndex"), 2);
}

// --- the open/close companion, which no scene uses ------------------------------------------

class OpenSelectorTest : public ShopSceneFixture {
protected:
    void open(int savedIndex) {
        std::string scene = itemShopScene(3, kFiveItems);
        // The last "]}" closes the scene's object list, so the new objects land at its end; the
        // inserted text starts with a comma because the list already has entries. Both selector
        // fields name the same carousel.
        scene.insert(scene.rfind("]}"), R"(,
          {"name": "Preview", "components": [{"type": "Renderable", "mesh": "box"}]},
          {"name": "Toggle", "components": [{"type": "Text"}]}, {"name": "Select"},
          {"name": "Opener", "components": [{"type": "ExampleOpenSelector",
            "m_CharacterSelector": "Carousel", "m_SelectedCharacter": "Preview",
            "m_SelectionController": "Carousel", "m_ToggleText": "Toggle", "m_SelectButton": "Select"}]})");
        start(scene, [&](eng::PreferenceStore& s) { s.setInt("SelectedIndex", savedIndex); });
        frames(1);
        opener = get<game::ExampleOpenSelector>("Opener");
    }
    eng::Renderable* preview() { return get<eng::Renderable>("Preview"); }
    game::ExampleOpenSelector* opener = nullptr;
};

TEST_F(OpenSelectorTest, StartClosesTheCarouselAndCopiesTheSavedObjectsLook) {
    // Object 1 differs from the preview's own "box", so a sphere in R1's colour shows that the
    // look was copied.
    open(1);
    EXPECT_FALSE(shown("Carousel"));
    EXPECT_FALSE(shown("Select"));
    EXPECT_EQ(get<eng::Text>("Toggle")->text, "Open");
    EXPECT_EQ(preview()->mesh, "sphere");
    EXPECT_FLOAT_EQ(preview()->color.r, 0.2f) << "R1's colour";
    frames(2);
    EXPECT_GT(object("Preview")->rotation().yaw(), 0) << "spins while closed";
    opener->ToggleView();
    EXPECT_TRUE(shown("Carousel"));
    EXPECT_EQ(get<eng::Text>("Toggle")->text, "Close");
}

TEST_F(OpenSelectorTest, ASavedIndexOutsideTheRowCopiesNothing) {
    // The row's length, a value well past it and a negative one. The preview keeps the mesh the
    // scene gave it.
    for (int saved : {3, 7, -2}) {
        SCOPED_TRACE(saved);
        open(saved);
        EXPECT_EQ(preview()->mesh, "box");
    }
}

}  // namespace
