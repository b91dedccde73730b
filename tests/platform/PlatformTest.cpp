// The window's event pump: SDL pointer events pushed into a real (dummy-driver) window that is
// letterboxed, read back as the logical screen positions the game sees.
#include "platform/Platform.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace mf;

namespace {
// 600 x 800 is wider than the 9:16 logical screen: the picture is 450 x 800 with 75-pixel bars
// at the sides, so one window pixel is 2.4 logical pixels.
constexpr int WindowW = 600, WindowH = 800;
constexpr float Tolerance = 2.5f;
constexpr const char* Title = "Mergefront pump test";

// The window's id, which SDL needs in a pushed event to map it onto the renderer's logical screen.
Uint32 FindWindowId() {
    for (Uint32 id = 1; id < 1000; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id); w && std::string(SDL_GetWindowTitle(w)) == Title)
            return id;
    return 0;
}

enum class Device { Mouse, Finger, MouseCopyOfATouch };
enum class Phase { Press, Move, Release };

struct Point {
    float x, y;
};

void Push(Device device, Phase phase, Point window, Uint32 windowId, SDL_FingerID finger = 7) {
    SDL_Event e{};
    if (device == Device::Finger) {
        e.type = phase == Phase::Press  ? SDL_FINGERDOWN
                 : phase == Phase::Move ? SDL_FINGERMOTION
                                        : SDL_FINGERUP;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = window.x / float(WindowW);
        e.tfinger.y = window.y / float(WindowH);
        e.tfinger.pressure = 1;
        e.tfinger.windowID = windowId;
    } else if (phase == Phase::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = windowId;
        e.motion.which = device == Device::MouseCopyOfATouch ? SDL_TOUCH_MOUSEID : 0;
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = int(window.x);
        e.motion.y = int(window.y);
    } else {
        e.type = phase == Phase::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = windowId;
        e.button.which = device == Device::MouseCopyOfATouch ? SDL_TOUCH_MOUSEID : 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = phase == Phase::Press ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = int(window.x);
        e.button.y = int(window.y);
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

class PumpTest : public testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        std::string err;
        ASSERT_TRUE(platform::Init(false, &err)) << err;
        renderer = Renderer::CreateWindowed(Title, WindowW, WindowH, &err);
        ASSERT_TRUE(renderer) << err;
        windowId = FindWindowId();
        ASSERT_NE(windowId, 0u);
        platform::Pump(input, renderer.get()); // the window's own start-up events
        input.EndFrame();
    }
    void TearDown() override {
        renderer.reset();
        platform::Shutdown();
    }
    // One frame of the window loop: the pump, then the game reads the input, then the frame ends.
    void Frame() { platform::Pump(input, renderer.get()); }

    std::unique_ptr<Renderer> renderer;
    Uint32 windowId = 0;
    Input input;
};
} // namespace

TEST_F(PumpTest, PressMoveAndReleaseLandOnTheLogicalScreenOnce) {
    struct Case {
        const char* name;
        Device device;
        Point press, move, release;       // window pixels
        Point pressAt, moveAt, releaseAt; // logical pixels
    };
    const std::vector<Case> cases = {
        {"mouse", Device::Mouse, {300, 400}, {165, 500}, {525, 735}, {540, 960}, {216, 1200}, {1080, 1764}},
        {"mouse at the picture's corners",
         Device::Mouse,
         {75, 0},
         {524, 799},
         {300, 737},
         {0, 0},
         {1078, 1918},
         {540, 1769}},
        {"finger", Device::Finger, {300, 400}, {165, 500}, {525, 735}, {540, 960}, {216, 1200}, {1080, 1764}},
        // A touch on a black bar counts at the picture's edge.
        {"finger over the bars",
         Device::Finger,
         {300, 737},
         {30, 200},
         {590, 400},
         {540, 1769},
         {0, 480},
         {1080, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Push(c.device, Phase::Press, c.press, windowId);
        Frame();
        EXPECT_TRUE(input.PointerDown());
        EXPECT_NEAR(input.PointerScreen().x, c.pressAt.x, Tolerance);
        EXPECT_NEAR(input.PointerScreen().y, c.pressAt.y, Tolerance);
        input.EndFrame();

        Push(c.device, Phase::Move, c.move, windowId);
        Frame();
        EXPECT_TRUE(input.PointerHeld());
        EXPECT_NEAR(input.PointerScreen().x, c.moveAt.x, Tolerance);
        EXPECT_NEAR(input.PointerScreen().y, c.moveAt.y, Tolerance);
        input.EndFrame();

        Push(c.device, Phase::Release, c.release, windowId);
        Frame();
        EXPECT_TRUE(input.PointerUp());
        EXPECT_NEAR(input.PointerScreen().x, c.releaseAt.x, Tolerance);
        EXPECT_NEAR(input.PointerScreen().y, c.releaseAt.y, Tolerance);
        input.EndFrame();
        EXPECT_FALSE(input.PointerHeld());
    }
}

TEST_F(PumpTest, ATouchPressesOnceWhateverElseComesWithIt) {
    // The finger goes down; SDL's mouse copy of it and a second finger come in the same frame.
    Push(Device::Finger, Phase::Press, {300, 400}, windowId, 1);
    Push(Device::MouseCopyOfATouch, Phase::Press, {100, 100}, windowId);
    Push(Device::Finger, Phase::Press, {500, 700}, windowId, 2);
    Push(Device::Finger, Phase::Move, {480, 680}, windowId, 2);
    Push(Device::MouseCopyOfATouch, Phase::Move, {120, 120}, windowId);
    Frame();
    EXPECT_TRUE(input.PointerDown());
    EXPECT_NEAR(input.PointerScreen().x, 540, Tolerance);
    EXPECT_NEAR(input.PointerScreen().y, 960, Tolerance);
    input.EndFrame();
    // Only the first finger's lifting lets go.
    Push(Device::Finger, Phase::Release, {500, 700}, windowId, 2);
    Push(Device::MouseCopyOfATouch, Phase::Release, {120, 120}, windowId);
    Frame();
    EXPECT_FALSE(input.PointerDown());
    EXPECT_FALSE(input.PointerUp());
    EXPECT_TRUE(input.PointerHeld());
    input.EndFrame();
    Push(Device::Finger, Phase::Release, {300, 400}, windowId, 1);
    Frame();
    EXPECT_TRUE(input.PointerUp());
    input.EndFrame();
    Frame();
    EXPECT_FALSE(input.PointerDown() || input.PointerHeld() || input.PointerUp());
}
