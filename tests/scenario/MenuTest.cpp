// The main menu: the game opens on it, Play fades over to the game, the sound toggles keep their
// settings across a restart, and going back and forth between the scenes leaves nothing behind.
#include "app/CommandLine.h"
#include "app/GameScene.h"
#include "app/Script.h"
#include "app/Session.h"
#include "board/TileController.h"
#include "board/UnitSpawner.h"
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
#include "support/GameFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace mf;
using nlohmann::json;
using test::TempFolder;

namespace {
class MenuTest : public test::GameFixture {
  protected:
    // The game as the binary starts it: both scenes, the first chosen by the options.
    static std::unique_ptr<Session> Open(const TempFolder& saves, const std::string& scene = "menu") {
        Options o;
        o.headless = true;
        o.offline = true;
        o.saveDir = saves.String();
        o.seed = 7;
        if (!scene.empty()) o.scene = scene;
        auto s = std::make_unique<Session>(o, GameSceneBuilder::Make(Quiet), MenuSceneBuilder::Make());
        EXPECT_TRUE(s->ok()) << s->error();
        s->RunSeconds(0.6);
        return s;
    }
    static std::string SceneOf(const Session& s) { return s.Snapshot()["scene"]; }
    static float BlackAlpha(Session& s) {
        GameObject* black = s.scene().FindIncludingInactive("BlackScreen");
        return black ? black->GetComponent<Image>()->color.a : -1.0f;
    }
    // Back to the main menu the way the game scene's menu button goes.
    static void BackToMenu(Session& s) {
        s.scene().FindIncludingInactive("SceneOptions")->GetComponent<SceneOptions>()->StartGame(false);
        s.RunSeconds(1.5);
    }
};

TEST_F(MenuTest, TheGameOpensOnTheMenuUnlessAskedForTheGame) {
    EXPECT_EQ(Options{}.scene, "menu");
    struct Case {
        std::vector<std::string> words;
        std::string scene, error;
    };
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
    EXPECT_FALSE(TileController::Instance) << "the menu has no board";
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
    Press(*s, "PlayButton", 0.5);
    EXPECT_EQ(SceneOf(*s), "menu") << "the fade runs first";
    EXPECT_GT(BlackAlpha(*s), 0.2f);
    EXPECT_FALSE(s->scene().Find("PlayButton")->GetComponent<Button>()->interactable)
        << "a second Play while the screen goes black does nothing";
    EXPECT_EQ(Services::audio->CurrentMusic(), "GameMusic") << "the music fades over at once";
    s->RunSeconds(0.6);
    EXPECT_EQ(SceneOf(*s), "game");
    EXPECT_EQ(s->scene().buildIndex, Session::GameBuildIndex);
    EXPECT_TRUE(TileController::Instance);
    EXPECT_EQ(Services::audio->CurrentMusic(), "GameMusic");
}

TEST_F(MenuTest, SoundTogglesKeepTheirSettingsAcrossARestart) {
    struct Case {
        const char* toggle;
        bool music, effects;
    };
    for (const Case& c : {Case{"MusicToggle", false, true}, Case{"SoundFxToggle", true, false}}) {
        SCOPED_TRACE(c.toggle);
        TempFolder saves;
        {
            auto s = Open(saves);
            Press(*s, "OptionsButton");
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
        auto s = Open(saves);
        EXPECT_EQ(Services::audio->MusicOn(), c.music);
        EXPECT_EQ(Services::audio->EffectsOn(), c.effects);
        Press(*s, "OptionsButton");
        const json menu = s->Snapshot()["menu"];
        EXPECT_EQ(menu["music_toggle"], c.music);
        EXPECT_EQ(menu["effects_toggle"], c.effects);
        // Showing the setting changed nothing: a second press turns it back on.
        Press(*s, c.toggle);
        EXPECT_TRUE(Services::audio->MusicOn());
        EXPECT_TRUE(Services::audio->EffectsOn());
    }
}

TEST_F(MenuTest, BackOnTheMenuClosesTheOptionsThenLeaves) {
    auto s = Open(folder);
    Press(*s, "OptionsButton");
    ScriptLine back;
    back.kind = ScriptLine::Kind::Back;
    Gesture(*s, back, 0.1);
    EXPECT_FALSE(s->Snapshot()["menu"]["options_open"]);
    EXPECT_FALSE(s->scene().quitRequested());
    Gesture(*s, back, 0.1);
    EXPECT_TRUE(s->scene().quitRequested()) << "a phone's main menu leaves on back";
}

TEST_F(MenuTest, MenuGameMenuGameLeavesNothingStale) {
    auto s = Open(folder);
    Press(*s, "PlayButton", 1.5);
    ASSERT_EQ(SceneOf(*s), "game");
    Coins::Instance->Increase(1234);
    s->RunSeconds(1.0);
    const json first = s->Snapshot();
    BackToMenu(*s);
    ASSERT_EQ(SceneOf(*s), "menu");
    EXPECT_FALSE(Coins::Instance) << "the game's managers went with their scene";
    EXPECT_FALSE(UnitSpawner::Instance);
    EXPECT_EQ(Services::audio->CurrentMusic(), "MenuMusic");
    const size_t menuObjects = s->scene().ObjectCount();
    Press(*s, "PlayButton", 1.5);
    ASSERT_EQ(SceneOf(*s), "game");
    ASSERT_TRUE(Coins::Instance);
    EXPECT_EQ(&Coins::Instance->gameObject()->scene(), &s->scene());
    EXPECT_EQ(&TileController::Instance->gameObject()->scene(), &s->scene());
    const json second = s->Snapshot();
    EXPECT_EQ(second["coins"], first["coins"]) << "the coins were saved as the game scene went";
    EXPECT_EQ(second["units"].size(), first["units"].size());
    BackToMenu(*s);
    EXPECT_EQ(s->scene().ObjectCount(), menuObjects) << "the menu comes back as it was";
    EXPECT_TRUE(s->Snapshot()["menu"]["music_toggle"]);
}

TEST(SliderFillerTest, TheFillShowsOnlyAboveTheThreshold) {
    struct Case {
        float value;
        bool fill;
    };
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
        scene.Frame(0.01);
        EXPECT_EQ(slider->fill->activeSelf(), c.fill);
    }
}
} // namespace
