// The renderer's flat draw lists follow the scene: what is on top, what is drawn at all and which
// labels are rendered anew, as objects are added, moved, switched off and destroyed between
// frames. Drawn offscreen (the software renderer), so the pixels can be read back.
#include "platform/Platform.h"
#include "platform/core/Scene.h"
#include "platform/render/Atlas.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace mf {
namespace {
constexpr Color Red = Color::Rgb(255, 0, 0);
constexpr Color Blue = Color::Rgb(0, 0, 255);
constexpr Color Green = Color::Rgb(0, 255, 0);

class DrawListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static const bool Ready = platform::Init(true, nullptr);
        ASSERT_TRUE(Ready);
        std::string err;
        renderer = Renderer::CreateOffscreen(&err);
        ASSERT_TRUE(renderer) << err;
        if (Atlas::Main().empty()) Atlas::Main().Load(std::string(MF_ASSET_DIR) + "/atlas");
        renderer->LoadTextures(Atlas::Main(), nullptr);
        scene.Begin();
    }
    // A plain square of colour over the middle of the screen.
    GameObject* Square(GameObject* parent, Color c) {
        GameObject* o = scene.CreateObject("square", parent);
        o->AddComponent<RectTransform>(Vec2{200, 200});
        o->AddComponent<Image>("", c);
        return o;
    }
    // A frame of the scene (destruction happens at its end), then a frame drawn.
    void Step() {
        scene.Frame(0.01);
        renderer->Draw(scene);
    }
    Color Middle() const { return renderer->PixelAt(540, 960); }
    static bool Same(Color a, Color b) {
        return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
    }

    Scene scene{1};
    std::unique_ptr<Renderer> renderer;
};

// Each case builds two squares over each other, checks which is on top, changes the scene
// between frames as the game does, and checks which is on top then.
struct OrderCase {
    const char* name;
    Color before, after;
    std::function<void(Scene&, GameObject* lowCanvas, GameObject* highCanvas, GameObject* a, GameObject* b)>
        change;
};

TEST_F(DrawListTest, WhatIsOnTopFollowsEveryChangeOfOrder) {
    const OrderCase cases[] = {
        {"the canvas's sorting order changes", Blue, Red,
         [](Scene&, GameObject* low, GameObject*, GameObject*, GameObject*) {
             low->GetComponent<Canvas>()->sortingOrder = 20;
         }},
        {"a square added later on the same canvas", Blue, Red,
         [](Scene& s, GameObject*, GameObject* high, GameObject*, GameObject*) {
             GameObject* late = s.CreateObject("late", high);
             late->AddComponent<RectTransform>(Vec2{200, 200});
             late->AddComponent<Image>("", Red);
         }},
        {"a square added later, then put first among its siblings", Blue, Blue,
         [](Scene& s, GameObject*, GameObject* high, GameObject*, GameObject*) {
             GameObject* late = s.CreateObject("late", high);
             late->AddComponent<RectTransform>(Vec2{200, 200});
             late->AddComponent<Image>("", Red);
             late->SetSiblingIndex(0);
         }},
        {"the top one moves to the lower canvas, after the red", Blue, Blue,
         [](Scene&, GameObject* low, GameObject*, GameObject*, GameObject* b) { b->SetParent(low, false); }},
        {"the top one moves to the lower canvas, before the red", Blue, Red,
         [](Scene&, GameObject* low, GameObject*, GameObject*, GameObject* b) {
             b->SetParent(low, false);
             b->SetSiblingIndex(0);
         }},
        {"the top one's canvas is moved under the lower one, before the red", Blue, Red,
         [](Scene&, GameObject* low, GameObject* high, GameObject*, GameObject*) {
             high->SetParent(low, false); // the square itself stays where it is, under high
             high->SetSiblingIndex(0);
         }},
        {"the top one is switched off", Blue, Red,
         [](Scene&, GameObject*, GameObject*, GameObject*, GameObject* b) {
             b->GetComponent<Image>()->SetEnabled(false);
         }},
        {"the top canvas is deactivated", Blue, Red,
         [](Scene&, GameObject*, GameObject* high, GameObject*, GameObject*) { high->SetActive(false); }},
        {"the top one is destroyed", Blue, Red,
         [](Scene& s, GameObject*, GameObject*, GameObject*, GameObject* b) { s.Destroy(b); }},
        {"a canvas made under the top one draws with it", Blue, Green,
         [](Scene& s, GameObject*, GameObject*, GameObject*, GameObject* b) {
             GameObject* inner = Canvas::Create(s, "inner", -50, b);
             GameObject* g = s.CreateObject("green", inner);
             g->AddComponent<RectTransform>(Vec2{200, 200});
             g->AddComponent<Image>("", Green);
         }},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s(1); // the same renderer draws a new scene for each case
        s.Begin();
        auto square = [&s](GameObject* parent, Color colour) {
            GameObject* o = s.CreateObject("square", parent);
            o->AddComponent<RectTransform>(Vec2{200, 200});
            o->AddComponent<Image>("", colour);
            return o;
        };
        GameObject* low = Canvas::Create(s, "low", 0);
        GameObject* high = Canvas::Create(s, "high", 10);
        GameObject* a = square(low, Red);
        GameObject* b = square(high, Blue);
        s.Frame(0.01);
        renderer->Draw(s);
        EXPECT_TRUE(Same(Middle(), c.before));
        c.change(s, low, high, a, b);
        s.Frame(0.01);
        renderer->Draw(s);
        EXPECT_TRUE(Same(Middle(), c.after));
    }
}

TEST_F(DrawListTest, WorldSpritesSortByLayerThenOrderThenSceneOrder) {
    ASSERT_FALSE(Atlas::Main().empty());
    GameObject* street = scene.CreateObject("street");
    auto* first =
        scene.CreateObject("first", street)->AddComponent<SpriteRenderer>("background_street", 1, 0);
    auto* second =
        scene.CreateObject("second", street)->AddComponent<SpriteRenderer>("background_street", 1, 0);
    first->color = Red;
    second->color = Blue;
    Step();
    const Color top = Middle();
    EXPECT_GT(top.b, top.r) << "equal layer and order: the later in the scene is on top";
    first->orderInLayer = 1;
    Step();
    const Color raised = Middle();
    EXPECT_GT(raised.r, raised.b) << "a higher order in layer goes on top";
    second->sortingLayer = 2;
    Step();
    const Color layered = Middle();
    EXPECT_GT(layered.b, layered.r) << "a higher layer beats any order";
    second->gameObject()->SetParent(nullptr);
    second->sortingLayer = 1;
    second->orderInLayer = 1;
    Step();
    const Color moved = Middle();
    EXPECT_GT(moved.b, moved.r) << "moved to a later root: later in scene order";
    EXPECT_EQ(renderer->stats().sprites, 2);
}

TEST_F(DrawListTest, OnlyWhatIsActiveEnabledAndAliveIsDrawn) {
    GameObject* canvas = Canvas::Create(scene, "hud", 0);
    GameObject* group = scene.CreateObject("group", canvas);
    group->AddComponent<RectTransform>(Vec2{1080, 1920});
    GameObject* a = Square(group, Red);
    GameObject* b = Square(group, Blue);
    GameObject* outside = Square(nullptr, Green); // an image in the world is never drawn
    Step();
    EXPECT_EQ(renderer->stats().images, 2);
    a->GetComponent<Image>()->SetEnabled(false);
    Step();
    EXPECT_EQ(renderer->stats().images, 1);
    a->GetComponent<Image>()->SetEnabled(true);
    group->SetActive(false);
    Step();
    EXPECT_EQ(renderer->stats().images, 0);
    group->SetActive(true);
    outside->SetParent(group, false);
    Step();
    EXPECT_EQ(renderer->stats().images, 3) << "moved onto the canvas, it is drawn";
    scene.Destroy(b);
    scene.Destroy(a->GetComponent<Image>());
    Step();
    EXPECT_EQ(renderer->stats().images, 1);
    for (int i = 0; i < 40; ++i) // enough comings and goings for the scene to squeeze its list
        scene.Destroy(Square(group, Red));
    Step();
    Square(group, Blue);
    Step();
    EXPECT_EQ(renderer->stats().images, 2);
    EXPECT_TRUE(Same(Middle(), Blue));
}

TEST_F(DrawListTest, LabelsAreRenderedOnceAndTheLeastRecentGoFirst) {
    renderer->SetTextCacheLimit(4);
    GameObject* canvas = Canvas::Create(scene, "hud", 0);
    GameObject* o = scene.CreateObject("counter", canvas);
    o->AddComponent<RectTransform>(Vec2{600, 120});
    Text* t = o->AddComponent<Text>("0", 48);
    int made = 0, evicted = 0;
    auto frame = [&](const std::string& text) {
        t->text = text;
        Step();
        made += renderer->stats().textsMade;
        evicted += renderer->stats().textsEvicted;
        EXPECT_LE(renderer->stats().textsCached, 4);
    };
    for (int i = 0; i < 100; ++i) // a counter changing every frame
        frame(std::to_string(i));
    EXPECT_EQ(made, 100);
    EXPECT_EQ(evicted, 96);
    made = 0;
    for (int i = 96; i < 100; ++i) // the four most recent are still there
        frame(std::to_string(i));
    EXPECT_EQ(made, 0);
    frame("5"); // long gone: rendered again, and the least recent goes
    EXPECT_EQ(made, 1);
    EXPECT_EQ(renderer->stats().textsEvicted, 1);
}

TEST_F(DrawListTest, ALabelThatGrowsEachFrameIsNotRenderedEachFrame) {
    GameObject* canvas = Canvas::Create(scene, "hud", 0);
    GameObject* o = scene.CreateObject("damage", canvas);
    o->AddComponent<RectTransform>(Vec2{600, 200});
    o->AddComponent<Text>("-27.23K", 46)->outline = true;
    int made = 0;
    for (int i = 0; i <= 50; ++i) { // as a damage number rises: 1.0 to 1.5 times its size
        o->localScale = {1.0f + 0.01f * float(i), 1.0f + 0.01f * float(i)};
        Step();
        made += renderer->stats().textsMade;
    }
    EXPECT_LE(made, 4);
    for (int i = 0; i < 12; ++i) { // at rest it is rendered at its own size, once
        Step();
        made += renderer->stats().textsMade;
    }
    EXPECT_LE(made, 5);
    EXPECT_EQ(renderer->stats().textsMade, 0);
}
} // namespace
} // namespace mf
