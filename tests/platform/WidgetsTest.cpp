/*
 * Drives widgets with made-up pointer and wheel input and checks where they lie and what they
 * report. UiFixture gives each test its own scene with the UI event system and a canvas; a test
 * adds elements, begins the scene if it needs input, and feeds it through Tap, Drag or
 * scene.input, with frames in between for the widgets to react. Two coordinate systems meet here.
 * An Element's position counts from its parent's centre with y up, screen points count from the
 * top left with y down, and the canvas centre is the screen point (540, 960).
 */
#include "platform/ui/Widgets.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace mf;

namespace {
struct UiFixture : ::testing::Test {
    Scene scene;
    GameObject* canvas = nullptr;
    void SetUp() override {
        scene.AddSystem(std::make_unique<UIEventSystem>());
        canvas = Canvas::Create(scene, "Canvas", 0);
    }
    GameObject* Element(const std::string& name, GameObject* parent, Vec2 size, Vec2 pos = {0, 0}) {
        GameObject* o = scene.CreateObject(name, parent);
        o->AddComponent<RectTransform>(size);
        o->AddComponent<Image>();
        o->localPosition = pos;
        return o;
    }
    // The input's frame is ended after each scene frame, so a wheel turn fed in before the call
    // acts in the first frame only and is not added again in the next.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            scene.Frame(0.01f);
            scene.input.EndFrame();
        }
    }
    void Tap(Vec2 p) {
        scene.input.PointerPress(p);
        Frames(1);
        scene.input.PointerRelease(p);
        Frames(2);
    }
    // Moves in ten steps with a frame after each, so a widget sees a path and not one jump: a drag
    // of 300 goes 30 per frame.
    void Drag(Vec2 from, Vec2 to) {
        scene.input.PointerPress(from);
        Frames(1);
        for (int i = 1; i <= 10; ++i) {
            scene.input.PointerMove(Vec2::Lerp(from, to, float(i) / 10));
            Frames(1);
        }
        scene.input.PointerRelease(to);
        Frames(2);
    }
};
} // namespace

TEST_F(UiFixture, AnchorsPlaceElementsAgainstTheScreenCorners) {
    GameObject* corner = scene.CreateObject("TopLeft", canvas);
    // (0, 1) is the top left corner where y points up. The element's own top left is laid on the
    // screen's, so its screen rectangle starts at (0, 0).
    corner->AddComponent<RectTransform>(Vec2{200, 100}, Vec2{0, 1}, Vec2{0, 1});
    const Rect r = corner->rectTransform()->ScreenRect();
    EXPECT_NEAR(r.x, 0, 1e-3);
    EXPECT_NEAR(r.y, 0, 1e-3);
    EXPECT_NEAR(r.w, 200, 1e-3);
    EXPECT_NEAR(r.h, 100, 1e-3);
}

TEST_F(UiFixture, ToggleFlipsAndSliderFollowsTheDrag) {
    GameObject* t = Element("Toggle", canvas, {100, 100}, {0, 500});
    auto* toggle = t->AddComponent<Toggle>();
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    GameObject* s = Element("Slider", canvas, {600, 60}, {0, 0});
    auto* slider = s->AddComponent<Slider>();
    scene.Begin();
    // The toggle sits 500 above the centre, which on screen is 960 - 500 = 460.
    Tap({540, 460});
    Tap({540, 460});
    // The first tap reports false, so a new toggle starts switched on.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    Drag({540, 960}, {390, 960}); // the slider spans x 240..840
    // The release at x = 390 is 150 from the left end of a slider 600 wide: 150 / 600 = 0.25.
    EXPECT_NEAR(slider->value(), 0.25f, 0.02f);
}

TEST_F(UiFixture, ScrollListStacksWithSpacingAndAButtonInsideStillTaps) {
    GameObject* list = Element("List", canvas, {800, 600});
    list->AddComponent<RectMask>();
    auto* scroll = list->AddComponent<ScrollList>();
    GameObject* content = scene.CreateObject("Content", list);
    content->AddComponent<RectTransform>(Vec2{800, 600});
    scroll->content = content;
    scroll->spacing = 20;
    scroll->paddingTop = 0;
    int clicks = 0;
    for (int i = 0; i < 6; ++i) {
        GameObject* item = Element("Item" + std::to_string(i), content, {700, 200});
        item->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
    }
    scene.Begin();
    // The items were all made at (0, 0); this frame lets the list stack them.
    Frames(1);
    // Items from the top edge (y 660 on screen): 0 at 660..860, 1 at 880..1080.
    const Rect second = content->child(1)->rectTransform()->ScreenRect();
    EXPECT_NEAR(second.y, 880, 0.5);
    // The middle of item 0, which lies at 660..860.
    Tap({540, 760});
    EXPECT_EQ(clicks, 1);
    // This drag starts on item 2, at 1100..1300, so a button is under the press and must still not
    // count a click.
    Drag({540, 1200}, {540, 900}); // scrolls by 300 and is no tap
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(scroll->scroll(), 300, 40);
    Drag({540, 1200}, {540, -3000}); // clamped at the end of the content
    EXPECT_NEAR(scroll->scroll(), scroll->ContentHeight() - 600, 0.5);
}

TEST_F(UiFixture, TheWheelScrollsAListUnderThePointerAndRowsOnTheirWayOutTakeNoPlace) {
    GameObject* list = Element("List", canvas, {800, 600});
    auto* scroll = list->AddComponent<ScrollList>();
    GameObject* content = scene.CreateObject("Content", list);
    content->AddComponent<RectTransform>(Vec2{800, 600});
    scroll->content = content;
    scroll->spacing = 20;
    scroll->paddingTop = 0;
    scroll->wheelStep = 100;
    for (int i = 0; i < 6; ++i)
        Element("Item" + std::to_string(i), content, {700, 200});
    scene.Begin();
    // Six rows of 220: 1320 in all, 720 beyond the view.
    scene.input.PointerMove({540, 960});
    scene.input.Wheel(-3); // towards the player: down the list
    Frames(1);
    // Three notches of 100 each; turning the wheel towards the player raises the scroll value.
    EXPECT_FLOAT_EQ(scroll->scroll(), 300);
    scene.input.Wheel(1);
    Frames(1);
    EXPECT_FLOAT_EQ(scroll->scroll(), 200);
    scene.input.PointerMove({540, 100}); // off the list
    scene.input.Wheel(-1);
    Frames(1);
    EXPECT_FLOAT_EQ(scroll->scroll(), 200);

    // The end: the last row's bottom at the view's bottom, or the last row at the top.
    scroll->SetScroll(5000);
    EXPECT_FLOAT_EQ(scroll->scroll(), 720);
    scroll->lastItemReachesTop = true;
    scroll->SetScroll(5000);
    // The last row is at the top once the five rows before it have gone by: 5 * 220 = 1100.
    EXPECT_FLOAT_EQ(scroll->scroll(), 1100);

    // Rows destroyed this frame leave their place to the rows made in the same frame.
    for (GameObject* item : content->children())
        scene.Destroy(item);
    // No frame has run since the Destroy calls, so the old rows may still be among the children
    // when this one is added.
    GameObject* fresh = Element("Fresh", content, {700, 200});
    scroll->SetScroll(5000);
    // Only the fresh row may count. It has no row before it, so there is nothing to scroll past;
    // the six old ones would allow more.
    EXPECT_FLOAT_EQ(scroll->scroll(), 0);
    scroll->Layout();
    EXPECT_NEAR(fresh->rectTransform()->ScreenRect().y, 660, 0.5);

    // Held still: neither the wheel nor a drag moves it.
    for (int i = 0; i < 6; ++i)
        Element("Again" + std::to_string(i), content, {700, 200});
    // Seven rows of 220 now exceed the view of 600, so a list that stays at 0 below is held by its
    // flag and not by a lack of content.
    Frames(1);
    scroll->vertical = false;
    scene.input.PointerMove({540, 960});
    scene.input.Wheel(-2);
    Frames(1);
    Drag({540, 1200}, {540, 900});
    EXPECT_FLOAT_EQ(scroll->scroll(), 0);
}

TEST_F(UiFixture, TwoQuickTapsAreTwoClicksAndTheButtonComesBackToSize) {
    GameObject* b = Element("Quick", canvas, {300, 300});
    int clicks = 0;
    b->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    scene.Begin();
    // A release and the next press in the same frame, as a fast double tap can give.
    scene.input.PointerPress({540, 960});
    Frames(1);
    scene.input.PointerRelease({540, 960});
    scene.input.PointerPress({540, 960});
    Frames(1);
    scene.input.PointerRelease({540, 960});
    Frames(3);
    EXPECT_EQ(clicks, 2);
    // Compared exactly: a button that took its size in the middle of the first press for its
    // normal one would not return to (1, 1).
    EXPECT_EQ(b->localScale, (Vec2{1, 1}));
}
