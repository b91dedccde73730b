// The main menu: the game opens on it, Play fades over to the game, the sound toggles keep their
// settings across a restart, and going back and forth between the scenes leaves nothing behind.
// The game's pause menu: it holds the play until Resume, and its Main Menu saves and goes back.
#include "app/CommandLine.h"
#include "app/GameScene.h"
#include "app/Script.h"
#include "app/Session.h"
#include "board/DragDrop.h"
#include "board/EarningRate.h"
#include "board/TileUnlocker.h"
#include "board/UnitSpawner.h"
#include "defence/ZombieSpawner.h"
#include "economy/TimeController.h"
#include "platform/Services.h"
#include "platform/audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"
#include "presentation/SceneOptions.h"
#include "presentation/SliderFiller.h"
#include "scene/GameSceneBuilder.h"
#include "scene/MenuSceneBuilder.h"
#include "state/Coins.h"
#include "state/GameKernel.h"
#include "state/GamePause.h"
#include "state/InputGate.h"
#include "state/SceneController.h"
#include "support/GameFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace mf;
using nlohmann::json;
using test::TempFolder;

namespace {
// The helpers are static and take the session or save folder they work on, so a test can end one
// session and open another on the same folder. Scene and menu state is mostly read from
// Snapshot(), while the managers are reached through their static Instance pointers, which belong
// to whichever scene is loaded now.
class MenuTest : public test::GameFixture {
  protected:
    // The game as the binary starts it: both scenes, the first chosen by the options.
    // A returning player's: the opening tutorial, which holds the menu button, is over.
    static std::unique_ptr<Session> Open(const TempFolder& saves, const std::string& scene = "menu") {
        // This runs on each Open, also when a test reopens a folder to check what was kept, so it
        // must leave settings already saved there alone.
        ReturningPlayer(saves);
        Options o = GameOptions(saves);
        // An empty name falls back to the scene a default Options holds, the one the binary opens
        // on when no --scene is given.
        o.scene = scene.empty() ? Options().scene : scene;
        auto s = std::make_unique<Session>(o, GameSceneBuilder::Make(Quiet), MenuSceneBuilder::Make());
        EXPECT_TRUE(s->ok()) << s->error();
        // Long enough for the scene to start, but short enough that the menu's black screen is
        // still lifting: the Play test needs to see it partly up right after Open.
        s->RunSeconds(0.6);
        return s;
    }
    static std::string SceneOf(const Session& s) { return s.Snapshot()["scene"]; }
    static float BlackAlpha(Session& s) {
        // The search includes inactive objects, so a switched-off black screen still gives its
        // alpha. A missing one gives -1, which fails both the checks for 0 and the checks for a
        // visible fade.
        GameObject* black = s.scene().FindIncludingInactive("BlackScreen");
        return black ? black->GetComponent<Image>()->color.a : -1.0f;
    }
    // Back to the main menu the way a player goes: the menu button, then the pause menu's Main Menu.
    static void BackToMenu(Session& s) {
        Press(s, "MenuButton");
        // The fade to the menu ends between 0.5 and 1.1 seconds after the press, as the Main Menu
        // test below shows, so 1.5 seconds lands well inside the new scene.
        Press(s, "MainMenuButton", 1.5);
    }
    static bool Interactable(Session& s, const char* button) {
        // The button must exist in the current scene and carry a Button component: neither lookup
        // is checked before it is used. Inactive buttons are found as well.
        return s.scene().FindIncludingInactive(button)->GetComponent<Button>()->interactable;
    }
    static void Back(Session& s) {
        // The back key has no button to press, so it goes in as a script line, where only the kind
        // matters.
        ScriptLine back;
        back.kind = ScriptLine::Kind::Back;
        Gesture(s, back, 0.1);
    }
};

TEST_F(MenuTest, TheGameOpensOnTheMenuUnlessAskedForTheGame) {
    EXPECT_EQ(Options{}.scene, "menu");
    struct Case {
        std::vector<std::string> words;
        std::string scene, error;
    };
    // For the two rows with an error only the message is compared; their scene column is not
    // looked at.
    const Case cases[] = {
        {{}, "menu", ""},
        {{"--scene", "menu"}, "menu", ""},
        {{"--scene", "game", "--headless"}, "game", ""},
        {{"--scene", "shop"}, "menu", "--scene: 'shop' is not a scene (menu or game)"},
        {{"--scene"}, "menu", "--scene needs a value"},
    };
    for (const Case& c : cases) {
        const ParseResult r = ParseCommandLine(c.words);
        EXPECT_EQ(r.error, c.error);
        if (c.error.empty()) {
            EXPECT_EQ(r.options.scene, c.scene);
        }
    }
    TempFolder menuSaves, gameSaves;
    auto menu = Open(menuSaves);
    EXPECT_EQ(SceneOf(*menu), "menu");
    EXPECT_EQ(menu->scene().buildIndex, Session::MenuBuildIndex);
    EXPECT_FALSE(TileUnlocker::Instance) << "the menu has no board";
    // The menu's session ends before the game's begins, because the Instance pointers and Services
    // are shared by the whole process and two live sessions would mix in them.
    menu.reset();
    auto game = Open(gameSaves, "game");
    EXPECT_EQ(SceneOf(*game), "game");
    EXPECT_TRUE(game->Snapshot().contains("coins"));
}

TEST_F(MenuTest, PlayFadesToBlackThenLoadsTheGame) {
    auto s = Open(folder);
    EXPECT_GT(BlackAlpha(*s), 0.0f) << "the black screen lifts as the menu starts";
    s->RunSeconds(0.5);
    EXPECT_FLOAT_EQ(BlackAlpha(*s), 0.0f);
    EXPECT_EQ(Services::audio->CurrentMusic(), "MenuMusic");
    // Half a second into the fade the old scene must still be there, half black. The 0.6 seconds
    // further down carry it past the change, so a fade made longer than 1.1 seconds breaks this
    // test.
    Press(*s, "PlayButton", 0.5);
    EXPECT_EQ(SceneOf(*s), "menu") << "the fade runs first";
    EXPECT_GT(BlackAlpha(*s), 0.2f);
    EXPECT_FALSE(s->scene().Find("PlayButton")->GetComponent<Button>()->interactable)
        << "a second Play while the screen goes black does nothing";
    EXPECT_EQ(Services::audio->CurrentMusic(), "GameMusic") << "the music fades over at once";
    s->RunSeconds(0.6);
    EXPECT_EQ(SceneOf(*s), "game");
    EXPECT_EQ(s->scene().buildIndex, Session::GameBuildIndex);
    EXPECT_TRUE(TileUnlocker::Instance);
    EXPECT_EQ(Services::audio->CurrentMusic(), "GameMusic");
}

// Each case turns one toggle off and expects the other to stay on, so a toggle wired to the wrong
// setting, or both settings saved under one key, would show.
TEST_F(MenuTest, SoundTogglesKeepTheirSettingsAcrossARestart) {
    // The same options menu over the main menu and over the game's pause menu.
    struct Case {
        const char* scene;
        std::vector<const char*> open;
        const char* toggle;
        bool music, effects;
    };
    // The presses that lead to the options menu, in order: one from the main menu, two from the
    // game, where it opens over the pause menu.
    const std::vector<const char*> fromMenu{"OptionsButton"};
    const std::vector<const char*> fromGame{"MenuButton", "PauseOptionsButton"};
    for (const Case& c : {Case{"menu", fromMenu, "MusicToggle", false, true},
                          Case{"menu", fromMenu, "SoundFxToggle", true, false},
                          Case{"game", fromGame, "MusicToggle", false, true},
                          Case{"game", fromGame, "SoundFxToggle", true, false}}) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.toggle);
        TempFolder saves;
        {
            auto s = Open(saves, c.scene);
            for (const char* button : c.open)
                Press(*s, button);
            ASSERT_TRUE(s->Snapshot()["menu"]["options_open"]);
            Press(*s, c.toggle);
            EXPECT_EQ(Services::audio->MusicOn(), c.music);
            EXPECT_EQ(Services::audio->EffectsOn(), c.effects);
            if (!c.music) {
                EXPECT_FLOAT_EQ(Services::audio->MusicVoiceVolume(0), 0.0f) << "muted at once";
            }
            Press(*s, "OptionsCloseButton");
            EXPECT_FALSE(s->Snapshot()["menu"]["options_open"]);
        }
        // The first session was destroyed at the end of the block above, so these settings can
        // only come from the save folder.
        auto s = Open(saves, c.scene);
        EXPECT_EQ(Services::audio->MusicOn(), c.music);
        EXPECT_EQ(Services::audio->EffectsOn(), c.effects);
        for (const char* button : c.open)
            Press(*s, button);
        const json menu = s->Snapshot()["menu"];
        EXPECT_EQ(menu["music_toggle"], c.music);
        EXPECT_EQ(menu["effects_toggle"], c.effects);
        // Showing the setting changed nothing: a second press turns it back on.
        Press(*s, c.toggle);
        // Both are expected on whichever toggle was pressed: the case had turned off just the one.
        // Had showing the saved state flipped the setting, this press would turn it off instead.
        EXPECT_TRUE(Services::audio->MusicOn());
        EXPECT_TRUE(Services::audio->EffectsOn());
    }
}

TEST_F(MenuTest, EveryMenuButtonClicks) {
    // The click sounds the moment the button is pressed, in the menu as in the game.
    struct Case {
        std::vector<const char*> before;
        const char* button;
    };
    for (const Case& c :
         {Case{{}, "OptionsButton"}, Case{{"OptionsButton"}, "OptionsCloseButton"}, Case{{}, "PlayButton"}}) {
        SCOPED_TRACE(c.button);
        TempFolder saves;
        auto s = Open(saves);
        for (const char* b : c.before)
            Press(*s, b, 0.3);
        ASSERT_EQ(SceneOf(*s), "menu");
        // Counted after the opening presses, so their own clicks are not taken for the click of
        // the button under test.
        const int started = Services::audio->EffectsStarted();
        // A very short run: the click has to start with the press itself, not at the end of the
        // fade that Play sets off.
        Press(*s, c.button, 0.02);
        // Started, not still sounding: the device plays a short click in real time, and on a
        // loaded machine it may be over before the game's next frame.
        EXPECT_GE(Services::audio->EffectsStarted(), started + 1);
        // The effect must also have had a clip to play: a missing one leaves this line in the log.
        const std::string log = test::ReadFile(saves / "mergefront.log");
        EXPECT_EQ(log.find("no clip named 'button'"), std::string::npos);
    }
}

TEST_F(MenuTest, BackOnTheMenuClosesTheOptionsThenLeaves) {
    auto s = Open(folder);
    Press(*s, "OptionsButton");
    Back(*s);
    EXPECT_FALSE(s->Snapshot()["menu"]["options_open"]);
    EXPECT_FALSE(s->scene().quitRequested());
    // With the options closed by the first press, nothing is left to close, so the second asks to
    // quit. In the game the same key first wants a second press.
    Back(*s);
    EXPECT_TRUE(s->scene().quitRequested()) << "a phone's main menu leaves on back";
}

TEST_F(MenuTest, ThePauseMenuHoldsThePlayUntilResume) {
    auto s = Start();
    Put("First", 0);
    s->RunSeconds(1.5);
    EXPECT_FLOAT_EQ(BlackAlpha(*s), 0.0f) << "the game has faded in out of black";
    // Kept to show that the pause leaves the time scale alone. Scene time runs on under the pause
    // menu, so earning, zombies and input each have to be stopped by their own flag.
    const float speed = s->scene().time.timeScale;
    Press(*s, "MenuButton");
    EXPECT_TRUE(s->Snapshot()["menu"]["pause_open"]);
    EXPECT_TRUE(GamePause::Instance->pause);
    EXPECT_FALSE(EarningRate::Instance->startEarning);
    EXPECT_FALSE(ZombieSpawner::Instance->spawnerIsActive);
    EXPECT_TRUE(InputGate::Blocked());
    EXPECT_FLOAT_EQ(s->scene().time.timeScale, speed) << "the game speed is not the pause";
    // The same drag is made again after Resume and then moves the unit, which shows that it was
    // the pause that refused it here.
    Drag(*s, test::TileCentre(0), test::TileCentre(1));
    // The earning's second under way when it stopped still pays; then nothing more comes in.
    const float buffer = EarningRate::Instance->GetBufferMoney();
    // Longer than a second, so an earning routine still running would have paid at least once by
    // the end.
    s->RunSeconds(2.0);
    EXPECT_FLOAT_EQ(EarningRate::Instance->GetBufferMoney(), buffer) << "nothing is earned while paused";
    EXPECT_EQ(s->Snapshot()["units"][0]["tile"], 0) << "the board takes no input";
    Press(*s, "MenuButton");
    EXPECT_TRUE(GamePause::Instance->pause) << "a second press changes nothing";

    Press(*s, "ResumeButton");
    EXPECT_FALSE(s->Snapshot()["menu"]["pause_open"]);
    EXPECT_FALSE(GamePause::Instance->pause);
    EXPECT_TRUE(EarningRate::Instance->startEarning);
    EXPECT_TRUE(ZombieSpawner::Instance->spawnerIsActive);
    EXPECT_FALSE(InputGate::Blocked());
    s->RunSeconds(2.0);
    EXPECT_GT(EarningRate::Instance->GetBufferMoney(), buffer);
    Drag(*s, test::TileCentre(0), test::TileCentre(1));
    EXPECT_EQ(s->Snapshot()["units"][0]["tile"], 1);
}

TEST_F(MenuTest, TheMenuButtonIsRefusedWhileATutorialStepOrAPanelHoldsTheGame) {
    struct Case {
        const char* name;
        bool tutorial;
        const char* panel;
    };
    for (const Case& c : {Case{"tutorial step", true, nullptr}, Case{"open panel", false, "SpinButton"}}) {
        SCOPED_TRACE(c.name);
        TempFolder saves;
        // A new player is held by the tutorial, a returning one by the panel opened next. The
        // assertion below makes sure that something really holds the game, or the refusal would
        // prove nothing.
        auto s = StartIn(saves, Quiet, 7, c.tutorial ? Player::New : Player::Returning);
        if (c.panel) Press(*s, c.panel);
        ASSERT_TRUE(GameKernel::Guiding().IsGuiding() || InputGate::Blocked());
        // The tutorial or the panel may have set the pause itself, so the press is checked for
        // changing nothing rather than for leaving the game unpaused.
        const bool paused = GamePause::Instance->pause;
        Press(*s, "MenuButton");
        EXPECT_FALSE(s->Snapshot()["menu"]["pause_open"]);
        EXPECT_EQ(GamePause::Instance->pause, paused);
    }
}

TEST_F(MenuTest, UnderThePauseMenuTheFeaturePanelsWaitAndTheOfflineEarningsTakeTheHoldOver) {
    auto s = Start();
    Press(*s, "MenuButton");
    for (const char* opener : {"SpinButton", "ShopButton", "DoubleSpeedButton", "DiamondShopButton"})
        Press(*s, opener);
    EXPECT_EQ(s->Snapshot()["panels"], json::array());
    // As on the way back from the background with the pause menu up.
    ASSERT_TRUE(TimeController::Instance->CreatePanelOfflineEarning(500.0f));
    s->RunSeconds(0.1);
    EXPECT_FALSE(s->Snapshot()["menu"]["pause_open"]);
    EXPECT_TRUE(PanelOpen(*s, "OfflineEarnings"));
    EXPECT_TRUE(GamePause::Instance->pause);
    EXPECT_TRUE(InputGate::Blocked());
    Press(*s, "OfflineCollectButton", 0.5);
    EXPECT_EQ(s->Snapshot()["panels"], json::array());
    EXPECT_FALSE(GamePause::Instance->pause) << "the panel lets the game go on as it closes";
    EXPECT_FALSE(InputGate::Blocked());
}

TEST_F(MenuTest, BackInTheGameClosesTheTopmostMenuThenAsksForASecondPress) {
    auto s = Start();
    Press(*s, "MenuButton");
    Press(*s, "PauseOptionsButton");
    EXPECT_FALSE(Interactable(*s, "ResumeButton")) << "the options menu lies over the pause menu";
    struct Step {
        bool pause, options, pressAgain;
    };
    // Three presses from the options over the pause menu: the first closes the options, the second
    // the pause menu, and only the third, with nothing open, arms the second-press prompt.
    // Quitting is not asked for yet.
    for (const Step& step : {Step{true, false, false}, Step{false, false, false}, Step{false, false, true}}) {
        Back(*s);
        const json menu = s->Snapshot()["menu"];
        EXPECT_EQ(menu["pause_open"], step.pause);
        EXPECT_EQ(menu["options_open"], step.options);
        EXPECT_EQ(SceneController::Instance->backButtonPressed, step.pressAgain);
        if (step.pause) {
            EXPECT_TRUE(Interactable(*s, "ResumeButton"));
        }
    }
    EXPECT_FALSE(GamePause::Instance->pause);
    EXPECT_FALSE(s->scene().quitRequested());
}

TEST_F(MenuTest, MainMenuSavesTheGameAndFadesOverToTheMenu) {
    double coins = 0;
    {
        auto s = Open(folder, "game");
        Coins::Instance->Increase(4321);
        s->RunSeconds(1.0);
        // Read before the pause menu opens and compared after the restart, so the balance must
        // stand still from here to the save. The test puts no unit on the board.
        coins = Coins::Instance->coin;
        Press(*s, "MenuButton");
        Press(*s, "MainMenuButton", 0.5);
        EXPECT_EQ(SceneOf(*s), "game") << "the fade runs first";
        EXPECT_GT(BlackAlpha(*s), 0.2f);
        EXPECT_EQ(Services::audio->CurrentMusic(), "MenuMusic") << "the music fades over at once";
        EXPECT_FALSE(Interactable(*s, "ResumeButton")) << "the pause menu takes no more input";
        // Back would normally close the pause menu and let the game run on under the fade. Here it
        // must be ignored, since the change of scene is already under way.
        Back(*s);
        EXPECT_TRUE(s->Snapshot()["menu"]["pause_open"]) << "nor the back key";
        EXPECT_TRUE(GamePause::Instance->pause);
        s->RunSeconds(0.6);
        EXPECT_EQ(SceneOf(*s), "menu");
        EXPECT_FALSE(InputGate::Blocked());
    }
    // The coins were saved as the game scene went: a restart straight into the game has them.
    auto s = StartIn(folder);
    EXPECT_DOUBLE_EQ(double(s->Snapshot()["coins"]), coins);
}

TEST_F(MenuTest, MenuGameMenuGameLeavesNothingStale) {
    auto s = Open(folder);
    // The counts taken on the first visit to each scene are the measure for the later ones: an
    // object, routine or clip left behind by a change of scene makes a later count larger.
    const size_t menuClips = Services::audio->ClipCount();
    Press(*s, "PlayButton", 1.5);
    ASSERT_EQ(SceneOf(*s), "game");
    Put("Third", 3);
    Coins::Instance->Increase(1234);
    s->RunSeconds(1.0);
    // Taken one second after the change, as the second snapshot is, so that both visits are
    // compared at a like moment.
    const json first = s->Snapshot();
    ASSERT_EQ(first["units"].size(), 1u);
    const size_t gameObjects = s->scene().ObjectCount();
    const size_t gameRoutines = s->scene().RoutineCount();
    const size_t gameClips = Services::audio->ClipCount();
    ASSERT_GT(gameClips, menuClips);
    BackToMenu(*s);
    ASSERT_EQ(SceneOf(*s), "menu");
    EXPECT_FALSE(Coins::Instance) << "the game's managers went with their scene";
    EXPECT_FALSE(UnitSpawner::Instance);
    EXPECT_FALSE(GamePause::Instance);
    EXPECT_FALSE(SceneController::Instance);
    EXPECT_FALSE(DragDrop::Instance);
    // Both scenes have a SceneOptions, so a null check would say nothing here; what counts is that
    // the pointer leads to the one in the current scene.
    EXPECT_EQ(&SceneOptions::Instance->gameObject()->scene(), &s->scene()) << "the menu's own glue";
    EXPECT_FALSE(InputGate::Blocked()) << "the pause menu's hold went with the game";
    EXPECT_EQ(Services::audio->CurrentMusic(), "MenuMusic");
    EXPECT_EQ(Services::audio->ClipCount(), menuClips) << "the menu's playlist is its own again";
    const size_t menuObjects = s->scene().ObjectCount();
    Press(*s, "PlayButton", 1.5);
    ASSERT_EQ(SceneOf(*s), "game");
    ASSERT_TRUE(Coins::Instance);
    // Not null is not enough: each pointer must lead to an object of the new scene, not to one
    // from the first visit. The list type is spelled out because pointers to different classes
    // give no common type to deduce.
    for (const Component* manager : std::initializer_list<const Component*>{
             Coins::Instance.get(), TileUnlocker::Instance.get(), GamePause::Instance.get(),
             SceneController::Instance.get(), DragDrop::Instance.get(), SceneOptions::Instance.get()}) {
        EXPECT_EQ(&manager->gameObject()->scene(), &s->scene());
    }
    s->RunSeconds(1.0);
    const json second = s->Snapshot();
    EXPECT_EQ(second["coins"], first["coins"]) << "the coins were saved as the game scene went";
    EXPECT_EQ(second["units"], first["units"]);
    EXPECT_FALSE(second["menu"]["pause_open"]);
    EXPECT_FALSE(GamePause::Instance->pause) << "the game left from the pause menu comes back playing";
    EXPECT_FALSE(InputGate::Blocked());
    EXPECT_EQ(s->scene().ObjectCount(), gameObjects) << "the game comes back as it was";
    EXPECT_EQ(s->scene().RoutineCount(), gameRoutines);
    EXPECT_EQ(Services::audio->ClipCount(), gameClips);
    BackToMenu(*s);
    EXPECT_EQ(s->scene().ObjectCount(), menuObjects) << "the menu comes back as it was";
    EXPECT_TRUE(s->Snapshot()["menu"]["music_toggle"]);
}

TEST(SliderFillerTest, TheFillShowsOnlyAboveTheThreshold) {
    struct Case {
        float value;
        bool fill;
    };
    // The comparison is strict: 0.05 equals the threshold and keeps the fill hidden, 0.06 shows
    // it.
    for (const Case& c : {Case{0.0f, false}, Case{0.05f, false}, Case{0.06f, true}, Case{1.0f, true}}) {
        SCOPED_TRACE(c.value);
        Scene scene;
        GameObject* o = scene.CreateObject("Slider");
        auto* slider = o->AddComponent<Slider>();
        slider->fill = scene.CreateObject("Fill", o);
        slider->fill->AddComponent<Image>();
        auto* filler = o->AddComponent<SliderFiller>();
        filler->threshold = 0.05f;
        scene.Begin();
        EXPECT_FALSE(slider->fill->activeSelf()) << "at creation the last value seen is 0.012";
        slider->SetValue(c.value);
        // The filler reacts in a frame, not in SetValue, so one frame has to run before the fill
        // is checked.
        scene.Frame(0.01);
        EXPECT_EQ(slider->fill->activeSelf(), c.fill);
    }
}
} // namespace
