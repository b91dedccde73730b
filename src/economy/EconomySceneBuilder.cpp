/*
 * Builds the economy's managers, its bar and texts on the canvas and the templates of its panels,
 * and reports the economy's state as JSON. The functions in the unnamed namespace return
 * Templates, recipes whose lambda makes the objects once it is run with a scene and a parent, so
 * the settings they depend on are captured by copy at build time. Each panel's controls are
 * gathered in a parts struct or set on its component, which is how the panel's logic reaches them.
 * Build passes start values and data settings to the components it adds, then gives the panel
 * templates to the SceneController. Snapshot reads the live components back through their
 * published instances.
 */
#include "economy/EconomySceneBuilder.h"

#include "board/EarningRate.h"
#include "economy/DoubleSpeed.h"
#include "economy/Experience.h"
#include "economy/FortuneWheel.h"
#include "economy/NotificationScheduler.h"
#include "economy/OfflineEarning.h"
#include "economy/TimeController.h"
#include "economy/TimeWarp.h"
#include "economy/Upgrades.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/Widgets.h"
#include "state/GameKernel.h"
#include "state/NumberFormat.h"
#include "state/Panel.h"
#include "state/SceneController.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace mf {
namespace {
// The offline panel and the wheel's reward frame write these same two colours out as literals, so
// a change of look has to be made there too.
const Color FrameColor = Color::Rgb(70, 60, 90);
const Color HeaderColor = Color::Rgb(120, 90, 160);

// The dimmed sheet with its frame and header that every panel of ours sits on.
GameObject* Sheet(Scene& s, GameObject* parent, const std::string& name, const std::string& title,
                  Vec2 frameSize, GameObject** frameOut, float headerWidth = 0) {
    // The sheet is 1080 x 1920 about the centre, so positions under the root and under the centred
    // frame share one origin. The frame is made first and is therefore child 0 of the root;
    // whatever a template adds to the root later is drawn over it.
    GameObject* root = MakeImage(s, parent, name, "", {1080, 1920}, {0, 0}, Color::Rgb(0, 0, 0, 150));
    root->AddComponent<Panel>()->panelName = name;
    GameObject* frame = MakeImage(s, root, "Frame", "panel_frame", frameSize, {0, 0}, FrameColor);
    // The 150-high header is centred 75 below the frame's top edge, which makes the two edges
    // flush. With a frame 1000 high, top is 425 and the header spans 350 to 500.
    const float top = frameSize.y / 2 - 75;
    // Zero means a header as wide as the frame. A narrower one leaves room for the close cross:
    // the time warp passes 640, so its ribbon ends at x = 320, while the cross centred at 420
    // begins at 365.
    const float header = headerWidth > 0 ? headerWidth : frameSize.x;
    MakeImage(s, frame, "Header", "panel_header", {header, 150}, {0, top}, HeaderColor);
    // The title box is 160 narrower than the header, which keeps 80 free at both ends.
    MakeLabel(s, frame, "Title", title, {header - 160, 120}, {0, top}, 64);
    *frameOut = frame;
    // The caller gets two objects: the root, which carries the Panel and is what a template must
    // return, and through frameOut the frame, on which the contents are placed. frameOut is
    // written without a check and must not be null.
    return root;
}

// The back key over the panel presses this control, as a tap on it would.
void BackPresses(GameObject* root, Button* control) {
    // Does nothing when the root has no Panel, so it has to come after Sheet, which adds one.
    if (auto* panel = root->GetComponent<Panel>()) panel->backButton = control;
}

// Puts the cross in the frame's upper right corner. The caller passes the same size it gave Sheet,
// since the place is worked out from it: 900 x 1000 gives (400, 440), where the 110-wide button
// reaches 5 past the right edge.
Button* CloseCross(Scene& s, GameObject* frame, const std::string& name, Vec2 frameSize) {
    // The letter stands in for the picture: with the sprite at hand the label stays empty, or the
    // X would be drawn over the cross.
    return MakeButton(s, frame, name, "close_button", HasSprite("close_button") ? "" : "X", {110, 110},
                      {frameSize.x / 2 - 50, frameSize.y / 2 - 60}, Color::Rgb(200, 60, 60));
}

// The level-up panel: the level in a star, one group of icons per kind of gift (tile, house,
// diamonds, money) with an icon per place, and two buttons that close it and hand out the gifts.
Template ExperiencePanelTemplate() {
    // Nothing is made here. The lambda runs when the template is instantiated, and makes a fresh
    // set of objects on every run.
    return Template{
        "ExperiencePanel", [](Scene& s, GameObject* parent) {
            const Vec2 size{900, 1000};
            GameObject* frame = nullptr;
            GameObject* root = Sheet(s, parent, "ExperiencePanel", "Level up!", size, &frame);
            // The parts are a component on the root, so code that holds the panel can get at its
            // controls without searching for them by name.
            auto* parts = root->AddComponent<ExperiencePanelParts>();
            parts->close = CloseCross(s, frame, "ExperienceCloseButton", size);
            MakeImage(s, frame, "Star", "star", {240, 240}, {0, 220}, Color::Rgb(250, 210, 60));
            parts->level = MakeLabel(s, frame, "LevelText", "", {200, 120}, {0, 210}, 84);
            MakeLabel(s, frame, "GiftsTitle", "Your gifts", {700, 80}, {0, 40}, 52);
            GameObject* gifts = s.CreateObject("Gifts", frame);
            gifts->AddComponent<RectTransform>(Vec2{900, 300});
            // One row per kind of gift. `amount` tells whether the card's text is a figure to be
            // written in later, as for diamonds and money, or a fixed caption, as for a tile or a
            // house.
            struct Kind {
                LevelUpGiftKind kind;
                const char* group;
                const char* sprite;
                Color fallback;
                bool amount;
            };
            const Kind kinds[] = {
                {LevelUpGiftKind::Tile, "TileGifts", "tile", Color::Rgb(150, 120, 90), false},
                {LevelUpGiftKind::House, "HouseGifts", "house_2", Color::Rgb(190, 120, 80), false},
                {LevelUpGiftKind::Diamonds, "DiamondGifts", "diamond", Color::Rgb(80, 200, 240), true},
                {LevelUpGiftKind::Money, "MoneyGifts", "coin", Color::Rgb(240, 190, 40), true}};
            for (const Kind& k : kinds) {
                // All four groups have the same size and are given no position, so their cards lie
                // over one another. Showing the same place in two groups at once would draw one
                // card on top of the other.
                GameObject* group = s.CreateObject(k.group, gifts);
                group->AddComponent<RectTransform>(Vec2{900, 300});
                // PlacesFor is dereferenced without a check, so a kind added to the table above
                // also needs a group of places in ExperiencePanelParts.
                ExperiencePanelParts::Group& places = *parts->PlacesFor(k.kind);
                for (size_t i = 0; i < ExperiencePanelParts::Places; ++i) {
                    // Cards are 240 wide and set 260 apart, leaving gaps of 20. Place 0 is at x =
                    // -260, place 1 at 0 and place 2 at 260; a fourth would be centred at 520,
                    // beyond the 900-wide frame's edge at 450.
                    GameObject* icon = MakeImage(s, group, fmt::format("Gift{}", i), "", {240, 260},
                                                 {-260.0f + 260.0f * float(i), -140}, Color::Rgb(50, 44, 70));
                    GameObject* pic =
                        MakeImage(s, icon, "Picture", k.sprite, {170, 170}, {0, 20}, k.fallback);
                    // The tile, house, diamond and coin pictures share one square box, so their
                    // own proportions are kept rather than stretched to it.
                    pic->GetComponent<Image>()->preserveAspect = true;
                    ExperienceGiftPlace& place = places[i];
                    place.card = icon;
                    place.picture = pic->GetComponent<Image>();
                    if (k.amount)
                        place.amount = MakeLabel(s, icon, "Amount", "", {240, 70}, {0, -95}, 46);
                    else
                        place.amount = MakeLabel(
                            s, icon, "Amount", std::string(k.group) == "TileGifts" ? "New tile" : "New house",
                            {240, 70}, {0, -95}, 40);
                    // Every card starts hidden, so a level's gifts show up by turning on just the
                    // places they need.
                    icon->SetActive(false);
                }
            }
            parts->ok = MakeButton(s, frame, "ExperienceOkButton", "button_green", "Collect", {420, 130},
                                   {0, -390}, Color::Rgb(70, 180, 80));
            return root;
        }};
}

// The double-speed panel: the bar (the remaining time over one field per block, each with its
// fill), the video and diamonds buttons, and two close buttons.
Template DoubleSpeedPanelTemplate(int fields) {
    // The number of fields is copied into the lambda and fixed from then on; a later change of
    // DoubleSpeed::fields does not alter the bar this template makes.
    return Template{
        "DoubleSpeedTemplate", [fields](Scene& s, GameObject* parent) {
            const Vec2 size{940, 1000};
            GameObject* frame = nullptr;
            GameObject* root = Sheet(s, parent, "DoubleSpeedTemplate", "Double speed", size, &frame);
            auto* parts = root->AddComponent<BoostPanelParts>();
            parts->close = CloseCross(s, frame, "BoostCloseButton", size);
            // Back goes through the cross's button rather than destroying the panel, so whatever
            // the cross is wired to do happens for the key as well.
            BackPresses(root, parts->close.get());
            MakeImage(s, frame, "Clock", "clock", {200, 200}, {0, 230}, Color::Rgb(90, 170, 230));
            MakeLabel(s, frame, "Explain", "Earnings and fire rate x2", {820, 80}, {0, 90}, 46);
            GameObject* bar = s.CreateObject("SliderBar", frame);
            bar->AddComponent<RectTransform>(Vec2{860, 200});
            bar->localPosition = {0, -40};
            parts->time = MakeLabel(s, bar, "TimeText", "00:00:00", {600, 80}, {0, 60}, 56);
            // The bar's 840 units are shared out evenly: 10 fields get 84 each, of which 76 are
            // drawn and 8 are gap, with a fill of 64 inside. The count must stay below 42, where a
            // share is 20 and the fill has no width left.
            const float w = 840.0f / float(fields);
            for (int k = 0; k < fields; ++k) {
                // The half step centres a field in its share. With 10 fields the first lies at
                // -420 + 84 x 0.5 = -378 and the last at -420 + 84 x 9.5 = 378, so the row is
                // symmetric about the bar's middle.
                GameObject* field = MakeImage(s, bar, fmt::format("Field{}", k + 1), "bar_back", {w - 8, 60},
                                              {-420.0f + w * (float(k) + 0.5f), -30}, Color::Rgb(30, 20, 34));
                GameObject* fill =
                    MakeImage(s, field, "Fill", "bar_fill", {w - 20, 46}, {0, 0}, Color::Rgb(90, 200, 90));
                // All fills start dark; the remaining time decides which are lit. With 310 s left
                // and blocks of 150 s that is the first three, as 310 lies in (300, 450].
                fill->SetActive(false);
                // The order of this list is the order on screen, left to right, and lighting the
                // bar relies on it: fills[k] belongs to block k + 1.
                parts->fills.emplace_back(fill->GetComponent<Image>());
            }
            Button* video = MakeButton(s, frame, "BoostVideoButton", "button_orange", "", {380, 150},
                                       {-210, -260}, Color::Rgb(240, 140, 40));
            MakeImage(s, video->gameObject(), "Icon", "video", {90, 90}, {-110, 0},
                      Color::Rgb(255, 255, 255));
            // Fixed text for the 150 s in DoubleSpeed::addTime. It is not worked out from that
            // field, so the two have to be changed together.
            MakeLabel(s, video->gameObject(), "Label", "+2:30", {220, 100}, {50, 0}, 52);
            parts->video = video;
            Button* diamonds = MakeButton(s, frame, "BoostDiamondsButton", "button_blue", "", {380, 150},
                                          {210, -260}, Color::Rgb(60, 120, 220));
            MakeImage(s, diamonds->gameObject(), "Icon", "diamond", {90, 90}, {-110, 0},
                      Color::Rgb(80, 200, 240));
            // The 3 is DoubleSpeed::DiamondsPerBlock and the 2:30 is the block's 150 s, both
            // written out by hand; a new price or block length needs a new text here.
            MakeLabel(s, diamonds->gameObject(), "Label", "3  +2:30", {240, 100}, {50, 0}, 48);
            parts->diamonds = diamonds;
            parts->ok = MakeButton(s, frame, "BoostOkButton", "button_green", "OK", {300, 110}, {0, -410},
                                   Color::Rgb(70, 180, 80));
            return root;
        }};
}

// The time-warp panel: the frame with its close cross, the three offers (each a buy button, the
// hours and the coins it pays) and a second close button.
Template TimeWarpTemplate() {
    return Template{
        "timeWarp", [](Scene& s, GameObject* parent) {
            const Vec2 size{940, 1100};
            GameObject* frame = nullptr;
            // A narrower ribbon: the cross comes first among the frame's children, so it is
            // drawn under the ribbon and must stand clear of it.
            GameObject* root = Sheet(s, parent, "timeWarp", "Time warp", size, &frame, 640);
            // Filled in step by step as the controls are made, then copied to the TimeWarp
            // component at the end.
            TimeWarpParts parts;
            Button* close = CloseCross(s, frame, "TimeWarpCloseButton", size);
            parts.closeCross = close;
            BackPresses(root, close);
            GameObject* cross = close->gameObject();
            cross->SetSiblingIndex(0);
            // The offers hang under the root and not under the frame, so they are drawn after the
            // frame and everything in it.
            GameObject* offers = s.CreateObject("Offers", root);
            offers->AddComponent<RectTransform>(Vec2{900, 800});
            // These names, the rows of TimeWarp::Offers and the arrays in the parts share one
            // index: entry i of each belongs to the same offer. Reordering one of them alone would
            // put a price beside another offer's button.
            const char* names[] = {"TimeWarpFirstButton", "TimeWarpSecondButton", "TimeWarpThirdButton"};
            for (int i = 0; i < 3; ++i) {
                const TimeWarp::Offer o = TimeWarp::Offers[i];
                // Rows of 220 at 250 apart leave gaps of 30: the three are centred at 250, 0 and
                // -250.
                const float y = 250.0f - 250.0f * float(i);
                GameObject* offer = MakeImage(s, offers, fmt::format("Offer{}", i + 1), "", {840, 220},
                                              {0, y}, Color::Rgb(50, 44, 70));
                Button* buy = MakeButton(s, offer, names[i], "button_blue", "", {260, 130}, {270, 0},
                                         Color::Rgb(60, 120, 220));
                parts.offers[size_t(i)] = offer;
                parts.buy[size_t(i)] = buy;
                MakeImage(s, buy->gameObject(), "Icon", "diamond_small", {60, 60}, {-70, 0},
                          Color::Rgb(80, 200, 240));
                MakeLabel(s, buy->gameObject(), "Price", std::to_string(o.diamonds), {150, 90}, {35, 0}, 52);
                // The cast drops a fraction, so an offer of 4.5 hours would read "4 hours". Offers
                // in whole hours are shown exactly.
                MakeLabel(s, offer, "Hours", fmt::format("{} hours", int(o.hours)), {360, 80}, {-70, 45}, 54,
                          TextAlign::Left);
                // Left blank because the coins are not known when the panel is made; the text is
                // kept in the parts so that the sum can be written in.
                parts.coins[size_t(i)] =
                    MakeLabel(s, offer, "Coins", "", {360, 80}, {-70, -45}, 54, TextAlign::Left);
                MakeImage(s, offer, "Clock", "clock", {120, 120}, {-340, 0}, Color::Rgb(90, 170, 230));
                MakeImage(s, offer, "Coin", "coin_small", {60, 60}, {-330, -45}, Color::Rgb(240, 190, 40))
                    ->SetActive(false);
            }
            parts.later = MakeButton(s, root, "TimeWarpOkButton", "button_green", "Later", {300, 110},
                                     {0, -440}, Color::Rgb(70, 180, 80));
            // This copies the struct, so it comes after the last control is stored: a part set
            // below this line would not reach the component.
            root->AddComponent<TimeWarp>()->parts = parts;
            return root;
        }};
}

// The glow behind a won reward on the wheel's reward panel, turning slowly.
// Welcome back: what the board earned while the player was away, and five ways to take it.
// Child 0 is the frame; the buttons hang under it, each named for a script's `button NAME`.
Template OfflineEarningsTemplate(bool tripleButton) {
    // The flag chooses between two layouts of one panel. Both hold the same objects, so code that
    // uses the controls need not care which layout it got.
    return Template{
        "OfflineEarnings", [tripleButton](Scene& s, GameObject* parent) {
            GameObject* root =
                MakeImage(s, parent, "OfflineEarnings", "", {1080, 1920}, {0, 0}, Color::Rgb(0, 0, 0, 170));
            auto* panel = root->AddComponent<Panel>();
            panel->panelName = "OfflineEarnings";
            auto* offline = root->AddComponent<OfflineEarning>();
            // Laid out from the frame's top edge, so the frame is only as tall as its buttons.
            const float height = tripleButton ? 1210.0f : 1040.0f;
            // Offsets below are measured down from this edge, which keeps the upper rows in the
            // same place relative to the frame in both layouts: top is 605 with the triple button
            // and 520 without it.
            const float top = height / 2;
            GameObject* frame =
                MakeImage(s, root, "Frame", "panel_frame", {900, height}, {0, 0}, Color::Rgb(70, 60, 90));
            MakeImage(s, frame, "Header", "panel_header", {900, 150}, {0, top - 75},
                      Color::Rgb(120, 90, 160));
            MakeLabel(s, frame, "Title", "Welcome back!", {760, 120}, {0, top - 75}, 68);
            // The same corner as CloseCross gives: a 900-wide frame ends at 450, and 50 less is
            // 400.
            offline->closeButton = MakeButton(s, frame, "OfflineCloseButton", "close_button",
                                              HasSprite("close_button") ? "" : "X", {110, 110},
                                              {400, top - 60}, Color::Rgb(200, 60, 60));
            panel->backButton = offline->closeButton;
            MakeLabel(s, frame, "Note", "Your board earned while you were away", {800, 80}, {0, top - 230},
                      40);
            MakeImage(s, frame, "CoinImage", "coin", {150, 150}, {-250, top - 380}, Color::Rgb(240, 190, 40));
            // The amount stays empty here; it belongs to the OfflineEarning component, which holds
            // the text and the total.
            offline->amountText =
                MakeLabel(s, frame, "AmountText", "", {520, 150}, {90, top - 380}, 110, TextAlign::Left);
            offline->amountText->color = Color::Rgb(255, 214, 90);

            offline->collectButton = MakeButton(s, frame, "OfflineCollectButton", "button_green", "Collect",
                                                {620, 140}, {0, top - 560}, Color::Rgb(70, 180, 80), 60);
            Button* video = MakeButton(s, frame, "OfflineVideoButton", "button_orange", "", {620, 140},
                                       {0, top - 730}, Color::Rgb(240, 140, 40));
            MakeImage(s, video->gameObject(), "VideoIcon", "video", {100, 100}, {-220, 0},
                      Color::Rgb(250, 250, 250));
            MakeLabel(s, video->gameObject(), "Label", "x2  Watch a video", {460, 140}, {50, 0}, 52);
            offline->videoButton = video;
            // Made in both layouts and merely switched off in the shorter one, so
            // offline->tripleButton refers to a real button either way.
            Button* triple = MakeButton(s, frame, "OfflineTripleButton", "button_blue", "x3  Collect triple",
                                        {620, 140}, {0, top - 900}, Color::Rgb(60, 120, 220), 52);
            triple->gameObject()->SetActive(tripleButton);
            offline->tripleButton = triple;
            // Without the triple button this one moves up from 1060 to 900 below the top, into the
            // hidden button's place. Its lower edge is then 960 down in a frame of 1040, or 1120
            // down in one of 1210, so a margin of 80 or 90 remains.
            Button* member =
                MakeButton(s, frame, "OfflineMembershipButton", "button_red", "", {620, 120},
                           {0, top - (tripleButton ? 1060.0f : 900.0f)}, Color::Rgb(200, 60, 60));
            MakeImage(s, member->gameObject(), "StarIcon", "star", {80, 80}, {-240, 0},
                      Color::Rgb(255, 214, 90));
            MakeLabel(s, member->gameObject(), "Label", "VIP: +20% offline", {460, 120}, {40, 0}, 46);
            offline->membershipButton = member;
            return root;
        }};
}

// The turn runs from 0 to -360 degrees in 8 s, which is 45 degrees a second clockwise. Its last
// pose equals its first, so it can repeat without a visible jump.
Template SpinRewardParticle() {
    return Template{"ParticleSpinReward", [](Scene& s, GameObject* parent) {
                        GameObject* rays = MakeImage(s, parent, "ParticleSpinReward", "wheel_rays",
                                                     {620, 620}, {0, 0}, Color::Rgb(255, 230, 120, 120));
                        // The rays are 620 across and purely for show; as a raycast target they
                        // could take taps meant for a button beneath them.
                        rays->GetComponent<Image>()->raycastTarget = false;
                        AnimationClip turn("Turn", 8.0f, true);
                        turn.Rotation({{0, 0}, {8.0f, -360}});
                        rays->AddComponent<Animator>()->AddState("Turn", turn);
                        return rays;
                    }};
}

// A pop from nothing, a little past full size and back, on the child at `path`.
AnimationClip Pop(const std::string& name, float seconds, const std::string& path) {
    // The peak of 1.1 comes at 70 % of the time: a pop of 0.3 s reaches it at 0.21 s and settles
    // to 1 in the last 0.09 s. The path starts at the object that carries the Animator, so
    // renaming a child on that path breaks the clip.
    AnimationClip clip(name, seconds, false);
    clip.Scale({{0, {0, 0}}, {seconds * 0.7f, {1.1f, 1.1f}}, {seconds, {1, 1}}}, path);
    return clip;
}

// The wheel of fortune: the wheel with the coin amounts on slots 1, 6 and 3 and the pointer at the top, the
// video and diamonds buttons, the waiting overlay with the countdown, three ways to close it, and the reward
// panel over it all.
Template SpinTemplate(const WheelData& data) {
    // The whole WheelData, slots and curves, is copied into the lambda, so the template stays
    // valid after the data passed to Build is gone.
    return Template{
        "Spin", [data](Scene& s, GameObject* parent) {
            const Vec2 size{960, 1600};
            GameObject* frame = nullptr;
            GameObject* root = Sheet(s, parent, "Spin", "Wheel of fortune", size, &frame, 700);
            SpinParts parts;
            // A tap beside the frame closes the wheel as well.
            Button* backdrop =
                MakeButton(s, root, "SpinCloseButton1", "", "", {1080, 1920}, {0, 0}, Color::Rgb(0, 0, 0, 0));
            // It covers the full sheet and is made after the frame, so left in that order it would
            // lie over the frame and take its taps. At index 0 it lies beneath it.
            backdrop->gameObject()->SetSiblingIndex(0);
            parts.closeBackdrop = backdrop;

            // The content.
            GameObject* content = s.CreateObject("Content", root);
            content->AddComponent<RectTransform>(Vec2{1080, 1920});
            GameObject* holder = s.CreateObject("WheelHolder", content);
            holder->AddComponent<RectTransform>(Vec2{700, 700});
            holder->localPosition = {0, 190};
            GameObject* glow =
                MakeImage(s, holder, "Glow", "wheel_rays", {860, 860}, {0, 0}, Color::Rgb(255, 230, 120, 0));
            // Replaces the colour given on creation, whose alpha is 0, so the glow has the same
            // faint tint however the image came by its first colour.
            glow->GetComponent<Image>()->color = Color::Rgb(255, 240, 200, 90);
            glow->GetComponent<Image>()->raycastTarget = false;
            GameObject* wheel =
                MakeImage(s, holder, "Wheel", "wheel", {700, 700}, {0, 0}, Color::Rgb(240, 180, 60));
            parts.wheel = wheel;
            // One child per slot, at the amount's place between the slot's icon and the hub.
            for (int k = 0; k < WheelData::Slots; ++k) {
                // Sine for x and cosine for y make the angle start at the top and grow clockwise,
                // as the slots are numbered. At 45 degrees a slot, slot 0 is at (0, 158), slot 2
                // at (158, 0) and slot 4 at (0, -158).
                const float a = float(k) * FortuneWheel::SlotDegrees * 3.14159265f / 180.0f;
                GameObject* slot = s.CreateObject(fmt::format("Slot{}", k), wheel);
                slot->AddComponent<RectTransform>(Vec2{150, 60});
                slot->localPosition = {158.0f * std::sin(a), 158.0f * std::cos(a)};
                // A negative rotation is clockwise, so the amount leans with its slot and stands
                // upright when that slot has turned to the pointer. The slots are children of the
                // wheel and turn with it.
                slot->localRotation = -float(k) * FortuneWheel::SlotDegrees;
                const WheelReward r = data.slots[size_t(k)];
                // Only the three money slots get a text. The other entries of slotAmounts are left
                // unset here, so code that writes the amounts has to skip them.
                if (r == WheelReward::MoneyLow || r == WheelReward::MoneyMid || r == WheelReward::MoneyHigh) {
                    Text* amount = MakeLabel(s, slot, "Amount", "", {150, 60}, {0, 0}, 36);
                    amount->outline = true;
                    parts.slotAmounts[size_t(k)] = amount;
                }
            }
            // A child of the holder and not of the wheel, so it stands still while the wheel
            // turns. At y = 360 and 128 high it spans 296 to 424 and overlaps the rim, which is at
            // 350.
            GameObject* pointer = MakeImage(s, holder, "Pointer", "wheel_pointer", {100, 128}, {0, 360},
                                            Color::Rgb(220, 50, 40));
            pointer->GetComponent<Image>()->raycastTarget = false;

            Button* video = MakeButton(s, content, "SpinVideoButton", "button_orange", "", {400, 150},
                                       {-220, -584}, Color::Rgb(240, 140, 40));
            MakeImage(s, video->gameObject(), "Icon", "video", {90, 90}, {-130, 0},
                      Color::Rgb(255, 255, 255));
            MakeLabel(s, video->gameObject(), "Label", "Spin", {160, 90}, {0, 0}, 52);
            parts.videoButton = video;
            // Kept apart from the "Spin" label so that the count can change without rewriting the
            // label.
            parts.videoCount = MakeLabel(s, video->gameObject(), "Count", "", {120, 90}, {125, 0}, 48);
            Button* diamonds = MakeButton(s, content, "SpinDiamondsButton", "button_blue", "", {400, 150},
                                          {220, -584}, Color::Rgb(60, 120, 220));
            MakeImage(s, diamonds->gameObject(), "Icon", "diamond", {90, 90}, {-130, 0},
                      Color::Rgb(80, 200, 240));
            MakeLabel(s, diamonds->gameObject(), "Label",
                      fmt::format("Spin  {}", FortuneWheel::DiamondsPerSpin), {260, 90}, {40, 0}, 52);
            parts.diamondsButton = diamonds;
            MakeLabel(s, content, "Note", "Three free spins a day", {800, 70}, {0, -220}, 44);

            // The waiting overlay, shown once the day's video spins are used up.
            GameObject* overlay = MakeImage(s, content, "WaitingOverlay", "bar_back", {720, 160}, {0, -375},
                                            Color::Rgb(30, 20, 34));
            parts.overlay = overlay;
            parts.waitTitle =
                MakeLabel(s, overlay, "WaitTitle", "Free spins are back in", {680, 60}, {0, 34}, 42)
                    ->gameObject();
            // The title and the countdown start hidden on their own account, so turning on the
            // overlay shows an empty bar until each text is turned on as well.
            parts.waitTitle->SetActive(false);
            Text* countdown = MakeLabel(s, overlay, "Countdown", "", {680, 70}, {0, -34}, 56);
            countdown->color = Color::Rgb(255, 214, 90);
            countdown->gameObject()->SetActive(false);
            parts.countdown = countdown;
            auto* overlayAnim = overlay->AddComponent<Animator>();
            // Two clips rather than one, so the title and the countdown can pop in one after the
            // other. They find their targets by the names "WaitTitle" and "Countdown" under the
            // overlay.
            overlayAnim->AddState("WheelTextPopFirst", Pop("First", 0.3f, "WaitTitle"));
            overlayAnim->AddState("WheelTextPopSecond", Pop("Second", 0.3f, "Countdown"));
            overlay->SetActive(false);

            // The bottom row.
            GameObject* bottom = s.CreateObject("Bottom", content);
            bottom->AddComponent<RectTransform>(Vec2{900, 120});
            bottom->localPosition = {0, -728};
            parts.closeBottom = MakeButton(s, bottom, "SpinCloseButton2", "button_grey", "No thanks",
                                           {300, 76}, {0, 0}, Color::Rgb(150, 150, 160), 40);

            // The close cross.
            // Back closes the wheel as its cross does: not while it spins or shows a reward.
            parts.closeCross =
                MakeButton(s, root, "SpinCloseButton", "close_button", HasSprite("close_button") ? "" : "X",
                           {110, 110}, {size.x / 2 - 50, size.y / 2 - 60}, Color::Rgb(200, 60, 60));
            BackPresses(root, parts.closeCross.get());

            // The reward panel: a shade, and the body with its button, title and framed reward.
            GameObject* reward = s.CreateObject("RewardPanel", root);
            reward->AddComponent<RectTransform>(Vec2{1080, 1920});
            parts.rewardPanel = reward;
            MakeImage(s, reward, "Shade", "", {1080, 1920}, {0, 0}, Color::Rgb(0, 0, 0, 170));
            GameObject* body = s.CreateObject("Body", reward);
            body->AddComponent<RectTransform>(Vec2{800, 900});
            parts.rewardButton = MakeButton(s, body, "SpinRewardButton", "button_green", "Collect",
                                            {420, 140}, {0, -360}, Color::Rgb(70, 180, 80), 60);
            Text* won = MakeLabel(s, body, "RewardTitle", "You won!", {700, 120}, {0, 360}, 96);
            won->outline = true;
            won->color = Color::Rgb(255, 214, 90);
            GameObject* rewardFrame =
                MakeImage(s, body, "RewardFrame", "panel_frame", {620, 520}, {0, 20}, Color::Rgb(70, 60, 90));
            parts.rewardFrame = rewardFrame;
            MakeImage(s, rewardFrame, "Back", "", {540, 440}, {0, 0}, Color::Rgb(40, 30, 60, 235));
            MakeImage(s, rewardFrame, "Ribbon", "panel_header", {520, 110}, {0, -185},
                      Color::Rgb(120, 90, 160));
            parts.rewardCaption = MakeLabel(s, rewardFrame, "RewardCaption", "", {460, 80}, {0, -180}, 44);
            GameObject* icons = s.CreateObject("RewardIcons", rewardFrame);
            icons->AddComponent<RectTransform>(Vec2{540, 440});
            parts.rewardIcons = icons;
            parts.clockIcon =
                MakeImage(s, icons, "Clock", "clock", {220, 220}, {0, 40}, Color::Rgb(90, 170, 230));
            GameObject* coin =
                MakeImage(s, icons, "Coins", "coin", {200, 200}, {0, 60}, Color::Rgb(240, 190, 40));
            parts.coinsIcon = coin;
            // A child of the coin picture, as the diamonds' amount is of the diamond, so turning
            // an icon on or off takes its figure along.
            parts.coinsAmount = MakeLabel(s, coin, "Amount", "", {400, 90}, {0, -130}, 64);
            parts.coinsAmount->outline = true;
            GameObject* diamond =
                MakeImage(s, icons, "Diamonds", "diamond", {200, 200}, {0, 60}, Color::Rgb(80, 200, 240));
            parts.diamondsIcon = diamond;
            parts.diamondsAmount = MakeLabel(s, diamond, "Amount", "", {300, 90}, {0, -130}, 64);
            parts.diamondsAmount->outline = true;
            parts.boxesIcon =
                MakeImage(s, icons, "Boxes", "wheel_box", {288, 240}, {0, 40}, Color::Rgb(110, 130, 60));
            // Runs once the four icons are in place; an icon added after this loop would start
            // visible behind whichever reward is shown.
            for (GameObject* icon : icons->children())
                icon->SetActive(false);
            auto* rewardAnim = reward->AddComponent<Animator>();
            rewardAnim->AddState("WheelOfFortune", Pop("WheelOfFortune", 0.35f, "Body"));
            // Despite its name this clip does not turn anything: it swells the icons to 1.06 and
            // back within 1.2 s. It scales RewardIcons while the pop scales Body, so the two act
            // on different objects and do not overwrite each other.
            AnimationClip rotating("Rotating", 1.2f, true);
            rotating.Scale({{0, {1, 1}}, {0.6f, {1.06f, 1.06f}}, {1.2f, {1, 1}}},
                           "Body/RewardFrame/RewardIcons");
            rewardAnim->AddState("Rotating", rotating);
            // Switched off after its children and clips are set up; it is to be shown when there
            // is a reward to collect.
            reward->SetActive(false);

            auto* spin = root->AddComponent<FortuneWheel>();
            spin->wheelData = data;
            // A copy, taken when all the parts are filled in. The wheel data goes on the component
            // too, so the slots it pays out are the ones whose amounts were laid out above.
            spin->parts = parts;
            return root;
        }};
}

// Daz Eruv: he jumps in over the panels when double speed starts, and leaves.
Template JumperTemplate(float seconds) {
    return Template{"Jumper", [seconds](Scene& s, GameObject* parent) {
                        GameObject* root = s.CreateObject("Jumper", parent);
                        root->AddComponent<RectTransform>(Vec2{1080, 1920});
                        GameObject* figure = MakeImage(s, root, "Figure", "daz_eruv", {480, 630}, {0, -200},
                                                       Color::Rgb(110, 140, 60));
                        // The figure covers a good part of the screen and must not block the panel
                        // it appears over.
                        figure->GetComponent<Image>()->raycastTarget = false;
                        Text* shout = MakeLabel(s, root, "Shout", "Double speed!", {900, 140}, {0, 230}, 96);
                        shout->outline = true;
                        // Set before the tween is started, so the growth begins from a fifth of
                        // full size. With the default 2 s it takes 0.5 s, and OutBack carries it a
                        // little past full size before it settles.
                        root->localScale = {0.2f, 0.2f};
                        s.tweens.Scale(root, {1, 1}, seconds * 0.25f).SetEase(Ease::OutBack);
                        return root;
                    }};
}
} // namespace

// The managers' root must already hold the GameKernel and the SceneController: both are looked up
// among its children, and if either is absent its settings are passed over without an error.
void EconomySceneBuilder::Build(Scene& s, const SceneRoots& roots, const StartValues& start,
                                const EconomyData& economy) {
    for (GameObject* m : roots.managers->children())
        if (auto* kernel = m->GetComponent<GameKernel>()) kernel->session.network = economy.network;
    Text* earningText = MakeLabel(s, roots.canvas, "EarningPerSecondField", "", {360, 80},
                                  CanvasPoint(200, 200), 52, TextAlign::Left);
    // The start values come from outside and are written straight to the new components, here the
    // buffer's money, further down the day's wheel videos and the experience points.
    auto* buffer = s.CreateObject("EarningRate", roots.managers)->AddComponent<EarningRate>();
    buffer->bufferMoney = start.bufferMoney;
    buffer->earningPerSecondField = earningText;
    auto* time = s.CreateObject("TimeController", roots.managers)->AddComponent<TimeController>();
    time->maxOfflineEarningPerSecond = economy.timeController.maxOfflineEarningPerSecond;
    time->waitSecondsToUnlockVideo = economy.timeController.waitSecondsToUnlockVideo;
    time->stillRunningBeatSeconds = economy.timeController.stillRunningBeatSeconds;
    time->fortuneWheelVideosWatched = start.fortuneWheelVideosWatched;
    s.CreateObject("Notifications", roots.managers)->AddComponent<NotificationScheduler>();

    // The experience bar under the earning, with the level in its star.
    GameObject* back = MakeImage(s, roots.canvas, "ExperienceBar", "bar_back", {360, 44},
                                 CanvasPoint(250, 275), Color::Rgb(30, 20, 34));
    GameObject* fill =
        MakeImage(s, back, "FrontImage", "bar_fill", {344, 30}, {0, 0}, Color::Rgb(90, 170, 230));
    // The fill is 344 x 30 inside a back of 360 x 44, leaving a rim of 8 at the sides and 7 above
    // and below. It starts empty and is grown through fillAmount, not by changing its width.
    fill->GetComponent<Image>()->fillAmount = 0.0f;
    MakeImage(s, roots.canvas, "ExperienceStar", "star", {96, 96}, CanvasPoint(56, 275),
              Color::Rgb(250, 210, 60));
    Text* level = MakeLabel(s, roots.canvas, "levelText", "1", {96, 60}, CanvasPoint(56, 280), 40);
    level->outline = true;
    auto* xp = s.CreateObject("Experience", roots.managers)->AddComponent<Experience>();
    xp->userExperience = start.userExperience;
    xp->increaseExperienceValue = economy.experience.increaseExperienceValue;
    // The tables are copied with their offsets: the threshold for leaving level 1 is element 0,
    // and the gifts for reaching level 2 are element 0 of the other list.
    xp->experienceForTheCurrentLevel = economy.experience.experienceForTheCurrentLevel;
    xp->bonusExperience = economy.experience.bonusExperience;
    xp->frontImage = fill;
    xp->levelText = level;
    xp->experiencePanel = ExperiencePanelTemplate();
    xp->panelParent = roots.panels;

    auto* upgrades = s.CreateObject("Upgrades", roots.managers)->AddComponent<Upgrades>();
    // Steps are numbered from 1 in data order: the size is read before the element is added, so
    // the first step gets 0 + 1 = 1 and the second 2. This counts on the list being empty
    // beforehand.
    for (const UpgradeStep& d : economy.upgrades.discount)
        upgrades->discounts.emplace_back(int32_t(upgrades->discounts.size()) + 1, d.price, d.percentage,
                                         "shop_discount");
    for (const UpgradeStep& l : economy.upgrades.looting)
        upgrades->lootings.emplace_back(int32_t(upgrades->lootings.size()) + 1, l.price, l.percentage);
    // The looting steps share this one sprite, whereas a discount step is given its sprite name
    // when it is made.
    upgrades->lootingSprite = "shop_looting";

    auto* boost = s.CreateObject("DoubleSpeed", roots.managers)->AddComponent<DoubleSpeed>();
    // This limit and the number of fields in the panel template come from the same setting. They
    // must stay equal, or the stack could cover more blocks than the bar has fills.
    boost->fields = economy.boost.fields;
    // The component and the jumper's template get the same duration, so the figure's growth stays
    // a quarter of the time the component allows for it.
    boost->jumpSeconds = economy.boost.jumpSeconds;
    boost->jumperTemplate = JumperTemplate(economy.boost.jumpSeconds);
    boost->jumperParent = roots.notices;
    boost->panelParent = roots.panels;

    // Registered under "Particle", which differs from the template's own name; a lookup has to use
    // the name given here.
    s.AddResource("Particle", SpinRewardParticle());

    // The scene controller opens these; it is made before this builder runs.
    for (GameObject* m : roots.managers->children())
        if (auto* controller = m->GetComponent<SceneController>()) {
            // The flag is read now and built into the template, so it has to be set on the
            // controller before Build runs; changing it afterwards has no effect on the panel.
            controller->offlineEarnings = OfflineEarningsTemplate(controller->offlineEarningsTripleButton);
            controller->doubleSpeedTemplate = DoubleSpeedPanelTemplate(economy.boost.fields);
            // The instance is looked up at each call and not captured, so the lambda reaches
            // whichever DoubleSpeed is then published. It is used without a check, so one must
            // exist by the time the panel is opened.
            controller->openBoostPanel = [](const Template& panel) {
                DoubleSpeed::Instance->OpenBoostPanel(panel);
            };
            controller->timeWarp = TimeWarpTemplate();
            controller->spin = SpinTemplate(economy.wheel);
        }
}

// Writes plain defaults for a component that is not there, so the same keys appear at any stage of
// the scene. The GameKernel is the exception: it is used unchecked and must exist.
void EconomySceneBuilder::Snapshot(const Scene&, nlohmann::json& j) {
    j["earning_per_second"] = GameKernel::Instance->session.earningPerSecond;
    j["buffer"] = EarningRate::Instance ? EarningRate::Instance->bufferMoney : 0;
    j["boost_coefficient"] = GameKernel::Instance->session.boostFactor;
    const Experience* xp = Experience::instance.get();
    // Without an Experience the report shows level 1 with 1 point and a threshold of 0.
    j["experience"] = {{"level", xp ? xp->levelOfExperience : 1},
                       {"points", xp ? xp->userExperience : 1.0f},
                       {"threshold", xp ? xp->Threshold(xp->levelOfExperience) : 0.0f}};
    const Upgrades* up = Upgrades::Instance.get();
    j["upgrades"] = {{"discount", up ? up->DiscountLevel() : 0}, {"looting", up ? up->LootingLevel() : 0}};
    const DoubleSpeed* boost = DoubleSpeed::Instance.get();
    j["boost"] = {{"seconds_left", boost ? boost->time : 0},
                  {"coefficient", GameKernel::Instance->session.boostFactor}};
    const TimeController* time = TimeController::Instance.get();
    // Null unless a TimeController exists and has its offline panel open, so "panel" below also
    // tells whether that panel is on screen.
    const OfflineEarning* panel = time ? time->Panel() : nullptr;
    nlohmann::json offline = {
        {"last_time", nullptr}, {"panel", panel != nullptr}, {"amount", panel ? panel->totalEarning : 0.0f}};
    // An empty time is reported as JSON null and not as "", so a reader can tell "not known" from
    // a value with one test. The day's end below is handled the same way.
    if (time && !time->lastTime.empty()) offline["last_time"] = time->lastTime;
    j["offline"] = offline;
    // The count, the day's end and the availability come from the TimeController and are reported
    // with the wheel closed too; spinning and reward need the open panel.
    const FortuneWheel* spin = time ? time->Wheel() : nullptr;
    nlohmann::json wheel = {{"video_spins_today", time ? time->fortuneWheelVideosWatched : 0},
                            {"day_ends", nullptr},
                            {"video_spin_available", time && time->spinIsAvailable},
                            {"panel", spin != nullptr},
                            {"spinning", spin && spin->Spinning()},
                            {"reward", nullptr}};
    if (time && !time->nextDay.empty()) wheel["day_ends"] = time->nextDay;
    // A reward is named while it is pending; with the wheel closed or nothing won, the key stays
    // null.
    if (spin && spin->Pending() != WheelReward::None)
        wheel["reward"] = FortuneWheel::RewardName(spin->Pending());
    j["wheel"] = wheel;
}
} // namespace mf
