/*
 * Assembles the presentation side of the scenes in code: objects, components, positions and button
 * wiring. Build serves the game, with its pause and options menus, camera, coin bursts, background
 * particles and vulture, while BuildMenu makes the menu scene with its own canvas and managers.
 * Both use the same helpers for the options menu, the dimming overlay and the SceneOptions glue,
 * and button presses reach SceneOptions through OnPress. Siblings made later are drawn over
 * earlier ones, so the order of creation matters. Snapshot and SnapshotMenu find the menus by
 * object name and write their state to JSON.
 */
#include "presentation/PresentationSceneBuilder.h"

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Skeleton.h"
#include "platform/audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Paths.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/Widgets.h"
#include "presentation/BackgroundParticles.h"
#include "presentation/CameraShake.h"
#include "presentation/CoinBursts.h"
#include "presentation/MenuPanels.h"
#include "presentation/SceneOptions.h"
#include "presentation/SoundSettings.h"
#include "presentation/Vulture.h"

#include <nlohmann/json.hpp>

namespace mf {
namespace {
constexpr int WarmCoinBursts = 5; // kills rarely come quicker than this many a second

// The camera: a root of its own, so it shakes from the first frame and takes nothing with it
// but the picture.
void BuildCamera(Scene& s) {
    GameObject* camera = s.CreateObject("Main Camera");
    camera->AddComponent<Camera>();
    auto* animator = camera->AddComponent<Animator>();
    animator->AddState("Idle", AnimationClip("Idle", 1.0f, true));
    AnimationClip shake("Shake", 0.36f, false);
    // The offsets swing from side to side and shrink towards the end. The first and last keys are
    // zero, and the last one falls on the clip's length of 0.36, so the camera ends where it
    // began.
    shake.Position({{0.00f, {0.00f, 0.00f}},
                    {0.04f, {0.14f, -0.08f}},
                    {0.09f, {-0.12f, 0.07f}},
                    {0.14f, {0.09f, 0.10f}},
                    {0.19f, {-0.07f, -0.06f}},
                    {0.25f, {0.04f, 0.03f}},
                    {0.30f, {-0.02f, 0.01f}},
                    {0.36f, {0.00f, 0.00f}}});
    animator->AddState("Shake", shake);
    // Shake doesn't loop, so this hands the camera back to Idle once it has played through.
    animator->AddTransition(AnimatorTransition::AtEnd("Shake", "Idle"));
    camera->AddComponent<CameraShake>();
}

// The recipe for one burst. It is run directly to fill the pool at set-up and handed to CoinBursts
// as the template for further copies, so both kinds of burst look the same.
Template CoinBurst() {
    return Template{"CoinBurst", [](Scene& s, GameObject* parent) {
                        GameObject* o = s.CreateObject("CoinBurst", parent);
                        ParticleSettings& p = o->AddComponent<ParticleSystem>()->settings;
                        // CoinBursts switches the object off BurstSeconds (1.0) after it plays.
                        // The longest coin life, 0.9, has to stay under that, or coins would
                        // vanish in mid-air.
                        p.duration = 1.0f;
                        p.rate = 0;
                        // With a rate of 0 the 14 coins of the burst are all there is, which fits
                        // under the limit of 20.
                        p.bursts = {{0, 14}};
                        p.lifetimeMin = 0.5f;
                        p.lifetimeMax = 0.9f;
                        p.speedMin = 2.5f;
                        p.speedMax = 4.5f;
                        p.direction = 90;
                        p.spread = 140;
                        p.gravity = 0.9f;
                        p.startSize = 0.75f;
                        p.endSize = 0.45f;
                        p.endColor = Color::White().WithAlpha(0.3f);
                        p.sprite = "coin_small";
                        p.sortingLayer = SortingLayers::Id("Front");
                        p.orderInLayer = 5;
                        p.maxParticles = 20;
                        return o;
                    }};
}

void BuildCoinBursts(Scene& s, const SceneRoots& roots) {
    GameObject* pool = s.CreateObject("ParticleSystemCoins", roots.world);
    auto* coins = pool->AddComponent<CoinBursts>();
    coins->objectToSpawn = CoinBurst();
    // The bursts are children of the pool and start inactive, because CoinBursts collects its
    // children at start and takes an inactive one as free. At least one is needed: the pool grows
    // only from inside the loop over its entries, so an empty pool would never show a burst.
    for (int i = 0; i < WarmCoinBursts; ++i)
        coins->objectToSpawn.build(s, pool)->SetActive(false);
}

// The settings shared by the background effects: no steady stream, just one burst of count
// particles each time the system plays. The particle limit equals count, so a single burst fits
// exactly.
ParticleSettings Ambient(const char* sprite, Color start, Color end, int count, float radius) {
    ParticleSettings p;
    p.duration = 1.0f;
    p.rate = 0;
    p.bursts = {{0, count}};
    p.radius = radius;
    p.sprite = sprite;
    p.startColor = start;
    p.endColor = end;
    p.sortingLayer = SortingLayers::Id("Background");
    p.maxParticles = count;
    return p;
}

void BuildBackgroundParticles(Scene& s, const SceneRoots& roots) {
    GameObject* root = s.CreateObject("ParticleScriptBackground", roots.world);
    // BackgroundParticles looks only at its direct children, so each effect below has to hang
    // straight from this root to be picked for playing.
    root->AddComponent<BackgroundParticles>();
    // Fireflies in the lamp's light.
    GameObject* fireflies = s.CreateObject("Fireflies", root);
    fireflies->localPosition = ScreenToWorld({800, 480});
    ParticleSettings& f = fireflies->AddComponent<ParticleSystem>()->settings;
    // The assignment replaces the whole settings object, so the effect's own values have to come
    // after it. The end colour has an alpha of 0, which lets the fireflies fade out rather than
    // pop away.
    f = Ambient("particle_dot", Color::Rgb(255, 236, 140), Color::Rgb(255, 200, 90, 0), 8, 0.9f);
    f.lifetimeMin = 2.5f;
    f.lifetimeMax = 3.5f;
    f.speedMin = 0.1f;
    f.speedMax = 0.3f;
    f.spread = 360;
    f.startSize = 0.4f;
    f.endSize = 0.15f;
    f.orderInLayer = 5;
    // Dust blown along the road.
    GameObject* dust = s.CreateObject("Dust", root);
    dust->localPosition = ScreenToWorld({700, 880});
    ParticleSettings& d = dust->AddComponent<ParticleSystem>()->settings;
    // Starts at an alpha of 150 and ends at 0, so the dust is never fully opaque.
    d = Ambient("particle_dot", Color::Rgb(190, 170, 200, 150), Color::Rgb(190, 170, 200, 0), 10, 1.6f);
    d.lifetimeMin = 1.5f;
    d.lifetimeMax = 2.5f;
    d.speedMin = 0.2f;
    d.speedMax = 0.5f;
    d.direction = 180;
    d.spread = 40;
    d.startSize = 0.5f;
    d.endSize = 0.8f;
    d.orderInLayer = 6;
    // A twinkle among the stars.
    GameObject* stars = s.CreateObject("Twinkle", root);
    stars->localPosition = ScreenToWorld({540, 170});
    ParticleSettings& t = stars->AddComponent<ParticleSystem>()->settings;
    t = Ambient("particle_spark", Color::White(), Color::White().WithAlpha(0), 3, 2.8f);
    t.lifetimeMin = 0.8f;
    t.lifetimeMax = 1.2f;
    // Without speed each spark stays where it appeared and only shrinks, from 0.5 to 0.05, as it
    // fades.
    t.speedMin = t.speedMax = 0;
    t.startSize = 0.5f;
    t.endSize = 0.05f;
    t.orderInLayer = 2;
}

// The vulture on the top of the telegraph pole at the right end of the street, over the zombies
// as they come in.
void BuildBird(Scene& s, const SceneRoots& roots) {
    const std::string path = AssetDir() + "/atlas/vulture.json";
    SkeletonRig rig;
    std::string error;
    // The rig is loaded before any object is made, so a failure leaves an error in the log and a
    // scene without the bird, not a half-built one.
    if (!SkeletonRig::Load(path, "vulture", rig, &error)) {
        LogError("no vulture over the street: {}", error);
        return;
    }
    GameObject* bird = s.CreateObject("Vulture", roots.world);
    bird->localPosition = ScreenToWorld({1000, 431});
    bird->localScale = {0.9f, 0.9f};
    auto* sk = bird->AddComponent<Skeleton>();
    sk->Build(rig);
    sk->SetSorting(SortingLayers::Id("Background"), 4);
    sk->SetAnimation("idle", true);
    bird->AddComponent<Vulture>()->animationsName = {"idle", "flap", "look"};
}
} // namespace

// The roots supply the parents for what is built here, except the camera and the pause and black
// screen canvases, which are made without one. A restore whose offered hook is empty gives an
// options menu with no store row.
void PresentationSceneBuilder::Build(Scene& s, const SceneRoots& roots, const SceneFade& fade,
                                     const StoreRestoreHooks& restore) {
    BuildMenus(s, roots, fade, restore);
    BuildCamera(s);
    BuildCoinBursts(s, roots);
    BuildBackgroundParticles(s, roots);
    BuildBird(s, roots);
}

void PresentationSceneBuilder::Snapshot(const Scene& s, nlohmann::json& j) {
    // This has to come first: it assigns the whole "menu" object, which would wipe out pause_open
    // if that were written before it.
    SnapshotMenu(s, j);
    const GameObject* pause = s.FindIncludingInactive("PauseMenu");
    j["menu"]["pause_open"] = pause && pause->activeInHierarchy();
}

namespace {
const Color MenuFrameColor = Color::Rgb(70, 60, 90);
const Color MenuHeader = Color::Rgb(120, 90, 160);

// A sound setting's row: its name on the left, an on/off box on the right whose check shows
// while the setting is on.
Toggle* SoundRow(Scene& s, GameObject* frame, const std::string& name, const std::string& label, float y) {
    MakeLabel(s, frame, name + "Label", label, {380, 100}, {-140, y}, 60, TextAlign::Left);
    GameObject* box = MakeImage(s, frame, name, "button_grey", {240, 120}, {220, y}, Color::Rgb(90, 90, 100));
    auto* toggle = box->AddComponent<Toggle>();
    MakeLabel(s, box, "OffText", "OFF", {200, 100}, {0, 0}, 52)->raycastTarget = false;
    // The on face covers the off text: drawn after it, so made after it. Taps go to the box.
    GameObject* on = MakeImage(s, box, "On", "button_green", {240, 120}, {0, 0}, Color::Rgb(60, 170, 80));
    on->GetComponent<Image>()->raycastTarget = false;
    MakeLabel(s, on, "OnText", "ON", {200, 100}, {0, 0}, 52)->raycastTarget = false;
    // The graphic is the whole on face with its text as a child, so showing or hiding it swaps the
    // box between ON and OFF.
    toggle->graphic = on;
    return toggle;
}

// Black over everything, lifted as the scene starts and brought back before another loads. In the
// game it lies under the device check's cover, which stays the last word until it reveals the scene.
Animator* BlackScreen(Scene& s, const AnimationClip& fade) {
    GameObject* canvas = Canvas::Create(s, "BlackScreenCanvas", 90);
    GameObject* black = MakeImage(s, canvas, "BlackScreen", "", {1080, 1920}, {0, 0}, Color::Rgb(0, 0, 0));
    // It never takes a tap: while it is black the menu has stopped taking input anyway.
    black->GetComponent<Image>()->raycastTarget = false;
    auto* animator = black->AddComponent<Animator>();
    // Opaque and Transparent hold a single alpha key each and loop, so the screen rests at 1 or 0
    // between fades.
    AnimationClip opaque("Opaque", 1.0f, true);
    opaque.Alpha({{0, 1}});
    AnimationClip transparent("Transparent", 1.0f, true);
    transparent.Alpha({{0, 0}});
    // The way back to black takes its length from the given fade, so both directions last the same
    // time.
    AnimationClip toOpaque("FadeToOpaque", fade.length, false);
    toOpaque.Alpha({{0, 0}, {fade.length, 1}});
    animator->AddState("Opaque", opaque);
    animator->AddState("FadeToTransparent", fade);
    animator->AddState("Transparent", transparent);
    animator->AddState("FadeToOpaque", toOpaque);
    // The "*" lets a trigger act from whichever state is current, so a fade can be asked for while
    // another is still running. Code that sets the triggers has to use these exact names.
    animator->AddTransition(AnimatorTransition::OnTrigger("*", "FadeToTransparent", "toTransparent"));
    animator->AddTransition(AnimatorTransition::AtEnd("FadeToTransparent", "Transparent"));
    animator->AddTransition(AnimatorTransition::OnTrigger("*", "FadeToOpaque", "toOpaque"));
    animator->AddTransition(AnimatorTransition::AtEnd("FadeToOpaque", "Opaque"));
    return animator;
}

// The dimming under the menus, shut.
GameObject* Overlay(Scene& s, GameObject* canvas) {
    GameObject* overlay =
        MakeImage(s, canvas, "OptionsOverlay", "", {1080, 1920}, {0, 0}, Color::Rgb(0, 0, 0, 150));
    overlay->SetActive(false);
    return overlay;
}

// A menu's frame with its header and title, in the middle of the screen.
GameObject* MenuFrame(Scene& s, GameObject* canvas, const std::string& name, const std::string& title,
                      Vec2 size) {
    GameObject* frame =
        MakeImage(s, canvas, name, "panel_frame", size, CanvasPoint(540, 1080), MenuFrameColor);
    // The header is 150 high and centred 75 below the frame's top edge, so it sits flush with it.
    // In a frame 760 high the top is at 380, and the header is centred at 305 and covers 230 to
    // 380.
    MakeImage(s, frame, "Header", "panel_header", {size.x, 150}, {0, size.y / 2 - 75}, MenuHeader);
    MakeLabel(s, frame, "Title", title, {size.x - 160, 120}, {0, size.y / 2 - 75}, 64);
    return frame;
}

// The options menu, the same over the main menu and over the pause menu: the two sound toggles
// and its OK, shut.
GameObject* OptionsMenu(Scene& s, GameObject* canvas, Button*& close) {
    const Vec2 size{860, 760};
    GameObject* optionsMenu = MenuFrame(s, canvas, "OptionsMenu", "Options", size);
    auto* sound = optionsMenu->AddComponent<SoundSettings>();
    // SnapshotMenu finds the toggles by these object names, so a rename here has to be made there
    // too, or the snapshot reports them as off.
    sound->musicToggle = SoundRow(s, optionsMenu, "MusicToggle", "Music", 120);
    sound->soundFxToggle = SoundRow(s, optionsMenu, "SoundFxToggle", "Effects", -60);
    // Placed from the bottom edge: with a height of 760 the centre is at -260, and the button
    // covers -330 to -190. The caller gets it through close, to wire it up.
    close = MakeButton(s, optionsMenu, "OptionsCloseButton", "button_orange", "OK", {360, 140},
                       {0, -size.y / 2 + 120}, Color::Rgb(230, 140, 40), 64);
    optionsMenu->SetActive(false);
    return optionsMenu;
}

// The game's Restore purchases row, between the toggles and the OK of the grown menu (the panel
// shows it only where the store restores), with the line that says what the last restore did.
StoreRestoreRow* StoreRow(Scene& s, GameObject* optionsMenu, StoreRestoreHooks hooks) {
    GameObject* row = s.CreateObject("StoreRestoreRow", optionsMenu);
    row->AddComponent<RectTransform>(Vec2{700, MenuPanels::StoreRowHeight});
    // Fits the grown menu, not the one built above. The row covers -245 to -75. Once the panel has
    // moved its neighbours by 85, the Effects box ends at -35 and the OK begins at -275, so the
    // row lies clear between them.
    row->localPosition = {0, -160};
    auto* component = row->AddComponent<StoreRestoreRow>();
    Button* restore = MakeButton(s, row, "RestorePurchasesButton", "button_blue", "Restore purchases",
                                 {560, 110}, {0, 20}, Color::Rgb(60, 110, 200), 48);
    component->note = MakeLabel(s, row, "RestoreNote", "", {700, 50}, {0, -55}, 36);
    component->note->raycastTarget = false;
    // The listener takes its own copy of the restore hook, and has to do so before hooks is moved
    // into the component below.
    restore->onClick.AddListener([fn = hooks.restore] {
        Services::audio->PlaySFX("button");
        if (fn) fn();
    });
    component->hooks = std::move(hooks);
    // Starts hidden to match storeRowShown_, which is false at first. The panel's first layout
    // with an offer then both shows the row and grows the menu.
    row->SetActive(false);
    return component;
}

// The scene's menu glue with its panels and the black screen it lifts at start.
SceneOptions* SceneGlue(Scene& s, GameObject* managers, const SceneFade& fadeData, MenuPanels*& panels) {
    GameObject* glue = s.CreateObject("SceneOptions", managers);
    panels = glue->AddComponent<MenuPanels>();
    auto* sceneOptions = glue->AddComponent<SceneOptions>();
    AnimationClip& fade = sceneOptions->fadeToTransparentAnimationClip;
    // The length has to be set before the keys that use it, and the clip finished before
    // BlackScreen, which adds it as a state and reads its length for the opposite fade.
    fade.length = fadeData.seconds;
    fade.Alpha({{0, 1}, {fade.length, 0}});
    sceneOptions->blackscreenAnimator = BlackScreen(s, fade);
    return sceneOptions;
}

void OnPress(Button* button, const Ref<SceneOptions>& ref, void (*handler)(SceneOptions&)) {
    // The lambda holds its own copy of the Ref, since the caller's is a local that is gone by the
    // time of a press, and tests it on every press. The handler is a plain function pointer, so
    // the lambdas passed in can't capture anything.
    button->onClick.AddListener([ref, handler] {
        if (ref) handler(*ref);
    });
}

// The game's way to the pause menu: a round button with the pause sign, right of the board's
// bottom row, where no tile, button or label of the main screen comes.
Button* MenuButton(Scene& s, GameObject* canvas) {
    Button* button = MakeButton(s, canvas, "MenuButton", "button_blue", "", {110, 110},
                                CanvasPoint(995, 1520), Color::Rgb(60, 110, 200));
    // The two bars are 20 wide and centred 17 either side of the middle, which leaves a gap of 14.
    // They take no taps, so a press on the sign still counts for the button.
    for (const float x : {-17.0f, 17.0f})
        MakeImage(s, button->gameObject(), x < 0 ? "BarLeft" : "BarRight", "", {20, 52}, {x, 4},
                  Color::White())
            ->GetComponent<Image>()
            ->raycastTarget = false;
    return button;
}

// Over the paused game: Resume, Options and Main Menu.
GameObject* PauseMenu(Scene& s, GameObject* canvas, Button*& resume, Button*& options, Button*& mainMenu) {
    const Vec2 size{860, 840};
    GameObject* pauseMenu = MenuFrame(s, canvas, "PauseMenu", "Paused", size);
    // The three buttons are 150 high and 180 apart, so 30 stays free between them. The first
    // reaches up to 215, under the header that ends at 270, and the last reaches down to -295,
    // inside the frame's edge at -420.
    resume = MakeButton(s, pauseMenu, "ResumeButton", "button_green", "RESUME", {560, 150}, {0, 140},
                        Color::Rgb(60, 170, 80), 64);
    options = MakeButton(s, pauseMenu, "PauseOptionsButton", "button_blue", "OPTIONS", {560, 150}, {0, -40},
                         Color::Rgb(60, 110, 200), 64);
    mainMenu = MakeButton(s, pauseMenu, "MainMenuButton", "button_orange", "MAIN MENU", {560, 150}, {0, -220},
                          Color::Rgb(230, 140, 40), 64);
    pauseMenu->SetActive(false);
    return pauseMenu;
}
} // namespace

void PresentationSceneBuilder::BuildMenus(Scene& s, const SceneRoots& roots, const SceneFade& fadeData,
                                          const StoreRestoreHooks& restore) {
    Button* menuButton = MenuButton(s, roots.canvas);
    // Over the panels (one that opens by itself meanwhile takes the pause menu's place), under the
    // notices: the back key's "press again" shows over everything.
    GameObject* canvas = Canvas::Create(s, "PauseCanvas", 15);
    // Made in drawing order: the overlay, then the pause menu, then the options menu, which can
    // therefore open over the pause menu.
    GameObject* overlay = Overlay(s, canvas);
    Button* resume = nullptr;
    Button* options = nullptr;
    Button* mainMenu = nullptr;
    GameObject* pauseMenu = PauseMenu(s, canvas, resume, options, mainMenu);
    Button* close = nullptr;
    GameObject* optionsMenu = OptionsMenu(s, canvas, close);

    MenuPanels* panels = nullptr;
    // SceneGlue also sets panels through its reference parameter, so it has to run before the
    // panel fields are filled in.
    const Ref<SceneOptions> ref(SceneGlue(s, roots.managers, fadeData, panels));
    panels->optionsMenu = optionsMenu;
    panels->overlay = overlay;
    panels->pauseMenu = pauseMenu;
    panels->menuButton = menuButton->gameObject();
    // Asks only whether a hook was given, not what it answers. The answer is fetched each time the
    // options menu opens. Without a hook storeRow stays null and the panel leaves the menu's
    // layout alone.
    if (restore.offered) {
        panels->storeRow = StoreRow(s, optionsMenu, restore);
        panels->optionsClose = close->gameObject();
    }
    OnPress(menuButton, ref, [](SceneOptions& o) { o.DisplayPauseMenu(true); });
    OnPress(resume, ref, [](SceneOptions& o) { o.DisplayPauseMenu(false); });
    OnPress(options, ref, [](SceneOptions& o) { o.DisplayOptionsMenu(true); });
    OnPress(mainMenu, ref, [](SceneOptions& o) { o.StartGame(false); });
    OnPress(close, ref, [](SceneOptions& o) { o.DisplayOptionsMenu(false); });
}

// Leaves the pause menu, menu button and store row of the panels null, which MenuPanels checks for
// before using them.
void PresentationSceneBuilder::BuildMenu(Scene& s, const SceneFade& fadeData) {
    BuildCamera(s);
    GameObject* canvas = Canvas::Create(s, "MenuCanvas", 0);
    MakeImage(s, canvas, "MenuBackground", "background_street", {1080, 1920}, {0, 0}, Color::Rgb(40, 50, 60));
    MakeImage(s, canvas, "MenuShade", "", {1080, 1920}, {0, 0}, Color::Rgb(10, 10, 20, 120));
    MakeLabel(s, canvas, "MenuTitle", "MERGEFRONT", {1000, 220}, CanvasPoint(540, 520), 130)->outline = true;

    // One parent for both buttons, so that DisableMainMenu can turn off their input with a single
    // call on it.
    GameObject* mainMenu = s.CreateObject("MainMenu", canvas);
    mainMenu->AddComponent<RectTransform>(Vec2{1080, 1920});
    Button* play = MakeButton(s, mainMenu, "PlayButton", "button_green", "PLAY", {560, 200},
                              CanvasPoint(540, 1080), Color::Rgb(60, 170, 80), 90);
    Button* options = MakeButton(s, mainMenu, "OptionsButton", "button_blue", "OPTIONS", {560, 160},
                                 CanvasPoint(540, 1320), Color::Rgb(60, 110, 200), 64);

    // Made after the main menu, so it dims the title and buttons, and before the options menu,
    // which stays bright above it.
    GameObject* overlay = Overlay(s, canvas);
    Button* close = nullptr;
    GameObject* optionsMenu = OptionsMenu(s, canvas, close);

    GameObject* managers = s.CreateObject("Managers");
    MenuPanels* panels = nullptr;
    const Ref<SceneOptions> ref(SceneGlue(s, managers, fadeData, panels));
    panels->mainMenu = mainMenu;
    panels->optionsMenu = optionsMenu;
    panels->overlay = overlay;
    OnPress(play, ref, [](SceneOptions& o) { o.StartGame(true); });
    OnPress(options, ref, [](SceneOptions& o) { o.DisplayOptionsMenu(true); });
    OnPress(close, ref, [](SceneOptions& o) { o.DisplayOptionsMenu(false); });
}

void PresentationSceneBuilder::SnapshotMenu(const Scene& s, nlohmann::json& j) {
    // The lookups include inactive objects because the toggles sit inside a menu that is usually
    // shut. A missing object or component gives false, the same as a closed menu or a setting that
    // is off.
    const GameObject* options = s.FindIncludingInactive("OptionsMenu");
    const GameObject* music = s.FindIncludingInactive("MusicToggle");
    const GameObject* effects = s.FindIncludingInactive("SoundFxToggle");
    const Toggle* musicToggle = music ? music->GetComponent<Toggle>() : nullptr;
    const Toggle* effectsToggle = effects ? effects->GetComponent<Toggle>() : nullptr;
    j["menu"] = {{"options_open", options && options->activeInHierarchy()},
                 {"music_toggle", musicToggle && musicToggle->isOn()},
                 {"effects_toggle", effectsToggle && effectsToggle->isOn()}};
}
} // namespace mf
