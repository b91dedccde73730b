#include "tutorial/TutorialSceneBuilder.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/Widgets.h"
#include "tutorial/Tutorial.h"
#include "tutorial/TutorialHand.h"

#include <nlohmann/json.hpp>

namespace mf {
namespace {
// Where the narrator stands (the soles of the feet) and how tall the figure is drawn.
constexpr float NarratorX = 870, NarratorFeetY = 1060;
constexpr Vec2 NarratorSize{360, 446};
// The narrator on the left of the screen, in the holder's pixels: the shop lesson, whose button
// is on the right.
constexpr float LeftStand = -640;

// Nothing of the overlay but its tap-to-continue button takes the pointer: the step's control
// under it must still answer.
void PassThrough(GameObject* o) {
    if (auto* g = o->GetComponent<Image>()) g->raycastTarget = false;
    if (auto* t = o->GetComponent<Text>()) t->raycastTarget = false;
}

GameObject* Part(Scene& s, GameObject* parent, const char* name, Vec2 pos) {
    GameObject* o = MakeImage(s, parent, name, "", {10, 10}, pos, Color::Clear());
    PassThrough(o);
    return o;
}

// The narrator's clips, in the order the steps read their lengths: 0 the idle, 1 the entrance,
// 2 the entrance on the left, then the idle on the left and both again for a large tablet.
void NarratorAnimations(Animator& a) {
    const Vec2 stand{0, NarratorSize.y / 2};
    const Vec2 left{LeftStand, NarratorSize.y / 2};
    auto idle = [](const char* name, Vec2 at, float scale) {
        AnimationClip c{name, 2.4f, true};
        c.Position({{0.0f, at}, {1.2f, at + Vec2{0, 8}}, {2.4f, at}});
        c.Scale({{0.0f, {scale, scale}}, {1.2f, {scale * 1.02f, scale * 0.99f}}, {2.4f, {scale, scale}}});
        return c;
    };
    auto enter = [](const char* name, Vec2 from, Vec2 at, float scale) {
        AnimationClip c{name, 0.6f, false};
        c.Position({{0.0f, from}, {0.45f, at + Vec2{0, 12}}, {0.6f, at}});
        c.Scale({{0.0f, {scale, scale}}, {0.6f, {scale, scale}}});
        c.Alpha({{0.0f, 0.0f}, {0.25f, 1.0f}});
        return c;
    };
    a.AddState("NarratorIdle", idle("NarratorIdle", stand, 1.0f));
    a.AddState("Narrator", enter("Narrator", stand + Vec2{420, 0}, stand, 1.0f));
    a.AddState("NarratorLeft", enter("NarratorLeft", left - Vec2{420, 0}, left, 1.0f));
    a.AddState("NarratorIdleLeft", idle("NarratorIdleLeft", left, 1.0f));
    a.AddState("NarattorLeftIPadAnimation",
               enter("NarattorLeftIPadAnimation", left - Vec2{420, 0}, left, 0.8f));
    a.AddState("NarratorLeftIdleIPadAnimation", idle("NarratorLeftIdleIPadAnimation", left, 0.8f));
}

// The bubble's clips: 0 it pops open, 1 it shrinks away.
void BubbleAnimations(Animator& a) {
    AnimationClip open{"OpenMessage", 0.3f, false};
    open.Scale({{0.0f, {0.2f, 0.2f}}, {0.2f, {1.06f, 1.06f}}, {0.3f, {1, 1}}});
    open.Alpha({{0.0f, 0.0f}, {0.12f, 1.0f}});
    AnimationClip close{"CloseMessage", 0.2f, false};
    close.Scale({{0.0f, {1, 1}}, {0.2f, {0.2f, 0.2f}}});
    close.Alpha({{0.0f, 1.0f}, {0.2f, 0.0f}});
    a.AddState("OpenMessage", std::move(open));
    a.AddState("CloseMessage", std::move(close));
}

// A gold frame a little larger than the control it points out, or a stand-in size where the
// control is not in the scene.
GameObject* Frame(Scene& s, GameObject* group, const char* name, const char* around, Vec2 size, Vec2 pos,
                  Vec2 margin = {36, 36}) {
    if (GameObject* target = s.Find(around)) {
        pos = target->position() * 100.0f;
        if (const RectTransform* r = target->rectTransform()) size = r->size;
    }
    GameObject* frame =
        MakeImage(s, group, name, "highlight", size + margin, pos, Color::Rgb(255, 210, 60, 120));
    PassThrough(frame);
    frame->SetActive(false);
    return frame;
}

// Where the hand points on a button: its middle.
GameObject* AimPoint(Scene& s, Button* b) {
    return b ? Part(s, b->gameObject(), "HandAim", {0, 0}) : nullptr;
}

Button* FindButton(Scene& s, const char* name) {
    GameObject* o = s.Find(name);
    return o ? o->GetComponent<Button>() : nullptr;
}
} // namespace

void TutorialSceneBuilder::Build(Scene& s, const SceneRoots&, const StartValues& start,
                                 const TutorialData& data) {
    // Over the main screen and its panels, under the notices (the back key's).
    GameObject* root = Canvas::Create(s, "Tutorial", 15);
    auto* tutorial = root->AddComponent<Tutorial>();
    TutorialParts parts;

    // ---- the overlay, hidden in normal play ----
    GameObject* overlay = Part(s, root, "Overlay", {0, 0});
    parts.overlay = overlay;
    // The dimming background.
    GameObject* background =
        MakeImage(s, overlay, "Background", "", {1080, 1920}, {0, 0}, Color::Rgb(12, 8, 24, 140));
    PassThrough(background);
    parts.background = background->GetComponent<Image>();
    // The narrator's holder, and the narrator on it.
    GameObject* holder = Part(s, overlay, "NarratorHolder", CanvasPoint(NarratorX, NarratorFeetY));
    GameObject* narrator = MakeImage(s, holder, "Narrator", "narrator", NarratorSize, {0, NarratorSize.y / 2},
                                     Color::Rgb(110, 140, 80));
    PassThrough(narrator);
    parts.narrator = holder;
    parts.narratorAnimator = narrator->AddComponent<Animator>();
    NarratorAnimations(*parts.narratorAnimator);
    // The speech bubble; its content scales as it opens, with the text on it. The bubble turns
    // about a point right of its middle, so that mirrored (the narrator on the left) it moves
    // clear of the narrator and its tail still points at them.
    GameObject* bubble = Part(s, overlay, "SpeechBubble", CanvasPoint(600, 800));
    GameObject* content =
        MakeImage(s, bubble, "Content", "speech_bubble", {640, 310}, {-150, 0}, Color::Rgb(250, 246, 255));
    PassThrough(content);
    parts.bubble = bubble;
    parts.bubbleAnimator = content->AddComponent<Animator>();
    BubbleAnimations(*parts.bubbleAnimator);
    Text* text = MakeLabel(s, content, "Text", "", {560, 200}, {0, 22}, 42);
    text->wrap = true;
    text->outline = false;
    text->color = Color::Rgb(42, 26, 46);
    PassThrough(text->gameObject());
    parts.text = text;
    bubble->SetActive(false);
    // The tap-to-continue button, over the whole screen while the narrator waits for a tap.
    parts.tapButton =
        MakeButton(s, overlay, "TapToContinueButton", "", "", {1080, 1920}, {0, 0}, Color::Clear());
    // Its label, under the bubble.
    GameObject* tapLabel =
        MakeLabel(s, overlay, "TapToContinue", "Tap to continue", {600, 70}, CanvasPoint(450, 995), 40)
            ->gameObject();
    PassThrough(tapLabel);
    parts.tapLabel = tapLabel;
    // The highlights, each around its control.
    GameObject* group = Part(s, overlay, "Highlights", {0, 0});
    parts.buyButton = FindButton(s, "CreateButton");
    parts.boostButton = FindButton(s, "DoubleSpeedButton");
    parts.shopButton = FindButton(s, "ShopButton");
    parts.buyFrame = Frame(s, group, "MiddleButtonClick", "CreateButton", {360, 150}, CanvasPoint(540, 1770));
    parts.recallFrame = Frame(s, group, "getItemBack", "", {190, 190}, CanvasPoint(140, 1330));
    parts.mergeFrame = Frame(s, group, "MergeItemsPanel", "", {1000, 190}, CanvasPoint(540, 1330));
    parts.waveClockFrame = Frame(s, group, "RedBarTop", "WaveTimeObject", {340, 160}, CanvasPoint(745, 350));
    parts.boostFrame =
        Frame(s, group, "DoubleSpeedPanel", "DoubleSpeedButton", {140, 110}, CanvasPoint(820, 210));
    parts.shopFrame = Frame(s, group, "OpenShopPanel", "ShopButton", {220, 150}, CanvasPoint(150, 1770));
    // On the buy button the hand points at the coin before the price.
    if (Button* buy = parts.buyButton.get()) parts.buyAim = buy->gameObject()->FindDescendant("CoinIcon");
    parts.boostAim = AimPoint(s, parts.boostButton.get());
    parts.shopAim = AimPoint(s, parts.shopButton.get());
    overlay->SetActive(false);

    // The tutorial zombie is made by the street's builder with the other zombies.
    tutorial->Configure(start.tutorialIsFinished, start.startWaveTutorial, data.messages,
                        s.LoadResource("Tutorial", "FirstZombie"), tutorial_hand::Make(), std::move(parts));
}

void TutorialSceneBuilder::Snapshot(const Scene&, nlohmann::json& j) {
    using nlohmann::json;
    const Tutorial* tut = Tutorial::Instance.get();
    json hand = {{"visible", false}, {"gesture", nullptr}, {"from", nullptr}, {"to", nullptr}};
    if (tut && tut->HandVisible()) {
        const Tutorial::Awaited h = tut->Hand();
        hand = {{"visible", true},
                {"gesture", h.gesture == Tutorial::Gesture::Drag ? "drag" : "tap"},
                {"from", {h.from.x, h.from.y}},
                {"to", {h.to.x, h.to.y}}};
    }
    j["tutorial"] = {{"finished", tut && tut->OpeningIsFinished()},
                     {"active", tut && tut->IsGuiding()},
                     {"step", tut && !tut->Step().empty() ? json(tut->Step()) : json(nullptr)},
                     {"hand", hand},
                     {"lesson", tut && !tut->Lesson().empty() ? json(tut->Lesson()) : json(nullptr)}};
}
} // namespace mf
