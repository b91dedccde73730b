#pragma once
// A seeded player who plays the board as the game invites: opens boxes, merges any pair it sees,
// fills the free windows of the house with its best units, swaps a weak shooter for a stronger
// unit, buys when it can, and calls the helicopter with diamonds when the SOS panel asks and it
// has them. A spender also keeps double speed running with videos, takes the day's three video
// spins of the wheel, takes the time warp when its diamonds allow, and buys the shop's discount
// and looting levels once they cost at most half its coins. Each decision is a real gesture (a
// drag, a tap, a button press) fed through the session's script, then it waits for the board to settle.
#include "app/Session.h"
#include "board/BoardUnit.h"
#include "board/Box.h"
#include "board/ReachedLevel.h"
#include "board/Tile.h"
#include "board/TileFinder.h"
#include "board/UnitCatalog.h"
#include "board/UnitPlaceholder.h"
#include "board/UnitPrice.h"
#include "board/UnitSpawner.h"
#include "defence/House.h"
#include "defence/HouseWindow.h"
#include "defence/RescueCall.h"
#include "economy/DoubleSpeed.h"
#include "economy/FortuneWheel.h"
#include "economy/TimeController.h"
#include "economy/TimeWarp.h"
#include "economy/Upgrades.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "shop/Shop.h"
#include "state/Coins.h"
#include "state/Diamonds.h"
#include "state/GameKernel.h"
#include "state/InputGate.h"
#include "support/BotMoves.h"
#include "tutorial/Tutorial.h"

#include <vector>

namespace mf::test {
class ScriptedPlayer {
  public:
    // housePoint: where a drop lands on the house, logical px.
    // maxShooters: how many windows it keeps filled at most (a careless player leaves some empty).
    explicit ScriptedPlayer(Vec2 housePoint, bool usesHouse = true, int maxShooters = 1000)
        : house_(housePoint), usesHouse_(usesHouse), maxShooters_(maxShooters) {}

    // Also spends: videos and diamonds on double speed and the time warp.
    ScriptedPlayer& Spender() {
        spends_ = true;
        return *this;
    }

    // Call once a frame before Session::Frame.
    void Act(Session& s) {
        if (s.runSeconds() < nextAt_ || GameKernel::Instance->session.unitIsMoving) return;
        ScriptLine l;
        // A video (an ad break, or one asked for) is watched to its end, then closed.
        if (s.scene().Find("VideoCloseButton")) {
            if (videoSince_ < 0) videoSince_ = s.runSeconds();
            if (s.runSeconds() - videoSince_ > 5.5) {
                Press(s, "VideoCloseButton");
                videoSince_ = -1;
            }
            nextAt_ = s.runSeconds() + 0.5;
            return;
        }
        videoSince_ = -1;
        // A lesson that begins while the shop is open points past it: the shop is closed first.
        if (GameObject* open = s.scene().Find("Shop");
            open && Tutorial::Instance && Tutorial::Instance->WaitsFor().gesture != Tutorial::Gesture::None) {
            const Shop* shop = open->GetComponent<Shop>();
            if (shop && !shop->InTutorial() && s.scene().Find("ShopCloseButton")) {
                shopRow_ = -1;
                shopVideo_ = false;
                Press(s, "ShopCloseButton");
                nextAt_ = s.runSeconds() + 0.5;
                return;
            }
        }
        // A lesson the game gives along the way is followed as its hand shows; a new level's
        // announcement over it is closed first.
        if (const Tutorial* t = Tutorial::Instance.get();
            t && t->WaitsFor().gesture != Tutorial::Gesture::None &&
            !(InputGate::Blocked() && s.scene().Find("QuitButton"))) {
            l.kind = ScriptLine::Kind::FollowHand;
            l.at = s.runSeconds() + 0.005;
            s.SetScript({l});
            nextAt_ = s.runSeconds() + 1.0;
            return;
        }
        if (InputGate::Blocked()) {
            // A new level's announcement and a level-up wait for their OK; a message goes by itself.
            for (const char* ok : {"QuitButton", "ExperienceOkButton"})
                if (s.scene().Find(ok)) {
                    Press(s, ok);
                    break;
                }
            if (spends_) Spend(s);
            nextAt_ = s.runSeconds() + 0.5;
            return;
        }
        if (spends_ && Open(s)) {
            nextAt_ = s.runSeconds() + 0.5;
            return;
        }
        if (Decide(s, l)) {
            l.at = s.runSeconds() + 0.005;
            s.SetScript({l});
            nextAt_ = s.runSeconds() + 1.3; // the drag, the flight into a window, a merge
        } else {
            nextAt_ = s.runSeconds() + 0.5;
        }
        ++decisions_;
    }
    int decisions() const { return decisions_; }
    int helps() const { return helps_; }
    // What it has done so far, for the balance report: boxes tapped open, units bought with the
    // buy button, pairs merged on the board, time warps taken.
    int boxes() const { return boxes_; }
    int buys() const { return buys_; }
    int merges() const { return merges_; }
    int warps() const { return warps_; }

  private:
    static constexpr auto Press = bot::Press;
    static constexpr auto Screen = bot::Screen;
    static constexpr auto OnBoard = bot::OnBoard;
    static constexpr auto DragLine = bot::DragLine;
    static int32_t WarpPrice() { return TimeWarp::Offers[0].diamonds; }
    // The shop row sold for a video while the video is back, or -1.
    static int32_t VideoRow() {
        if (!TimeController::Instance || !TimeController::Instance->videoIsAvailable) return -1;
        const int32_t reach = GameKernel::Instance->session.reachLevel;
        for (int32_t level = 1; level <= reach; ++level)
            if (Shop::OfferFor(reach, level) == ShopOffer::Video) return level - 1;
        return -1;
    }
    // Diamonds kept back for the calls for help.
    static constexpr int32_t HelpReserve = 10;

    // Opens a panel worth opening: double speed when it runs low, the time warp when affordable.
    bool Open(Session& s) {
        if (DoubleSpeed::Instance->time < 60 && s.runSeconds() >= boostAgainAt_) {
            Press(s, "DoubleSpeedButton");
            boostAgainAt_ = s.runSeconds() + 30;
            return true;
        }
        if (!NextUpgrade().empty()) {
            Press(s, "ShopButton");
            upgradeTab_ = false;
            return true;
        }
        // The shop's video unit whenever it is back, while a tile is free for it.
        if (VideoRow() >= 0 && TileFinder::Instance->HasFreeTile()) {
            Press(s, "ShopButton");
            upgradeTab_ = false;
            shopVideo_ = true;
            return true;
        }
        if (TimeController::Instance->spinIsAvailable && s.runSeconds() >= spinAgainAt_) {
            Press(s, "SpinButton");
            spinAgainAt_ = s.runSeconds() + 600;
            wheelVideos_ = 0;
            return true;
        }
        if (Diamonds::Instance->CanAfford(WarpPrice() + HelpReserve) && s.scene().Find("TimeWarpButton")) {
            Press(s, "TimeWarpButton");
            return true;
        }
        return false;
    }
    // In an open panel: fill the boost bar with videos, spin the wheel for videos and collect,
    // take the four hours, then close.
    void Spend(Session& s) {
        if (s.scene().Find("SpinRewardButton")) {
            Press(s, "SpinRewardButton");
            return;
        }
        if (s.scene().Find("ShopUpgradeTab")) {
            // What the shop was opened for on its unit tab first: the marked row, the video unit.
            if (shopRow_ >= 0) {
                const int32_t row = std::exchange(shopRow_, -1);
                if (bot::CanBuy(row)) {
                    Press(s, ("ShopCoinButton" + std::to_string(row + 1)).c_str());
                    ++buys_;
                    return;
                }
            }
            if (std::exchange(shopVideo_, false)) {
                const int32_t row = VideoRow();
                if (row >= 0 && TileFinder::Instance->HasFreeTile()) {
                    Press(s, ("ShopVideoButton" + std::to_string(row + 1)).c_str());
                    ++buys_;
                    return;
                }
            }
            const std::string next = NextUpgrade();
            if (!upgradeTab_) {
                upgradeTab_ = true;
                Press(s, next.empty() ? "ShopCloseButton" : "ShopUpgradeTab");
            } else {
                Press(s, next.empty() || !s.scene().Find(next) ? "ShopCloseButton" : next.c_str());
            }
            return;
        }
        if (GameObject* wheel = s.scene().Find("Spin")) {
            // The wheel turns, then its reward panel shows: wait for that.
            if (const auto* spin = wheel->GetComponent<FortuneWheel>(); spin && spin->Spinning()) return;
            const bool again = TimeController::Instance->spinIsAvailable && s.scene().Find("SpinVideoButton");
            Press(s, again && wheelVideos_++ < 3 ? "SpinVideoButton" : "SpinCloseButton");
            return;
        }
        if (s.scene().Find("BoostVideoButton")) {
            Press(s, DoubleSpeed::Instance->FieldIsFree() && boostVideos_++ < 40 ? "BoostVideoButton"
                                                                                 : "BoostCloseButton");
            if (!DoubleSpeed::Instance->FieldIsFree()) boostVideos_ = 0;
            return;
        }
        if (s.scene().Find("TimeWarpFirstButton")) {
            const bool takes = Diamonds::Instance->CanAfford(WarpPrice() + HelpReserve);
            Press(s, takes ? "TimeWarpFirstButton" : "TimeWarpCloseButton");
            if (takes) ++warps_;
            return;
        }
    }

    // The button of the next discount or looting level worth buying now, or nothing.
    static std::string NextUpgrade() {
        const Upgrades& up = *Upgrades::Instance;
        const auto affordable = [](uint64_t price) {
            return Coins::Instance->CanAfford(2.0 * double(price));
        };
        const size_t d = size_t(up.DiscountLevel());
        if (d < up.discounts.size() && affordable(up.discounts[d].discountPrice))
            return "ShopDiscountButton" + std::to_string(d + 1);
        const size_t l = size_t(up.LootingLevel());
        if (l < up.lootings.size() && affordable(up.lootings[l].lootingPrice))
            return "ShopLootingButton" + std::to_string(l + 1);
        return {};
    }

    bool Decide(Session& s, ScriptLine& l) {
        // The call for help counts down: pay for the helicopter now rather than wait for it.
        if (GameObject* help = s.scene().Find("HelpButton");
            help && Diamonds::Instance->CanAfford(RescueCall::HelpPrice)) {
            l.kind = ScriptLine::Kind::Button;
            l.word = "HelpButton";
            ++helps_;
            return true;
        }
        std::vector<BoardUnit*> board;
        for (const auto& ref : UnitSpawner::Instance->unitsExist)
            if (OnBoard(ref.get())) board.push_back(ref.get());
        // A closed box: open it.
        for (GameObject* box : s.scene().FindAllWithTag("Box")) {
            l.kind = ScriptLine::Kind::Tap;
            l.from = l.to = Screen(box);
            ++boxes_;
            return true;
        }
        // A pair of one level (not the last): merge.
        for (size_t i = 0; i < board.size(); ++i)
            for (size_t j = i + 1; j < board.size(); ++j)
                if (board[i]->unitType == board[j]->unitType && board[i]->unitType != UnitType::ThirtyFifth) {
                    l = DragLine(Screen(board[i]->homeTile->gameObject()),
                                 Screen(board[j]->homeTile->gameObject()));
                    ++merges_;
                    return true;
                }
        if (usesHouse_) {
            BoardUnit* best = nullptr;
            for (BoardUnit* u : board)
                if (!best || int(u->unitType) > int(best->unitType)) best = u;
            bool freeWindow = false;
            int shooters = 0;
            UnitPlaceholder* weakest = nullptr;
            int weakestLevel = 1000;
            for (const auto& w : House::Instance->fieldsForUnits) {
                const auto* tile = w ? w->GetComponent<HouseWindow>() : nullptr;
                if (!tile || tile->lock) continue;
                if (!tile->unit) {
                    freeWindow = true;
                    continue;
                }
                ++shooters;
                const auto* unit = tile->unit->GetComponent<BoardUnit>();
                if (!unit || !unit->houseWindow) continue;
                for (GameObject* c : s.scene().FindAllWithTag("UnitClone"))
                    if (auto* clone = c->GetComponent<UnitPlaceholder>();
                        clone && clone->parent.get() == unit && int(unit->unitType) < weakestLevel) {
                        weakest = clone;
                        weakestLevel = int(unit->unitType);
                    }
            }
            // A shooter with a twin on the board comes back to merge with it.
            for (GameObject* c : s.scene().FindAllWithTag("UnitClone")) {
                auto* clone = c->GetComponent<UnitPlaceholder>();
                const BoardUnit* away = clone ? clone->parent.get() : nullptr;
                if (!away || !away->houseWindow || clone->Recalling()) continue;
                // A twin on the board, or in another window (it comes back next).
                std::vector<const BoardUnit*> twins(board.begin(), board.end());
                for (const auto& w : House::Instance->fieldsForUnits)
                    if (const auto* t = w ? w->GetComponent<HouseWindow>() : nullptr; t && t->unit)
                        if (const auto* other = t->unit->GetComponent<BoardUnit>(); other && other != away)
                            twins.push_back(other);
                for (const BoardUnit* u : twins)
                    if (u->unitType == away->unitType && u->unitType != UnitType::ThirtyFifth) {
                        l.kind = ScriptLine::Kind::Tap;
                        l.from = l.to = Screen(c);
                        return true;
                    }
            }
            if (best && freeWindow && shooters < maxShooters_) {
                l = DragLine(Screen(best->homeTile->gameObject()), house_);
                return true;
            }
            // The house is full: a stronger unit waiting on the board takes the weakest's place.
            if (best && weakest && int(best->unitType) > weakestLevel) {
                l.kind = ScriptLine::Kind::Tap;
                l.from = l.to = Screen(weakest->gameObject());
                return true;
            }
        }
        // A full board without a pair: the weakest unit goes into the trash to make room.
        if (spends_ && !TileFinder::Instance->HasFreeTile() && board.size() > 1) {
            BoardUnit* weakest = nullptr;
            for (BoardUnit* u : board)
                if (!weakest || int(u->unitType) < int(weakest->unitType)) weakest = u;
            if (GameObject* trash = s.scene().Find("Trash")) {
                l = DragLine(Screen(weakest->homeTile->gameObject()), Screen(trash));
                return true;
            }
        }
        // The shop's marked row before the buy button: it is the better buy.
        if (spends_) {
            if (const int32_t row = bot::MarkedRow(); bot::CanBuy(row)) {
                shopRow_ = row;
                upgradeTab_ = false;
                l.kind = ScriptLine::Kind::Button;
                l.word = "ShopButton";
                return true;
            }
        }
        // Buy when it can.
        if (bot::CanBuy(bot::ButtonEntry())) {
            l.kind = ScriptLine::Kind::Button;
            l.word = "CreateButton";
            ++buys_;
            return true;
        }
        return false;
    }

    Vec2 house_;
    bool usesHouse_ = true;
    int maxShooters_ = 1000;
    double nextAt_ = 0;
    int decisions_ = 0;
    int helps_ = 0;
    int boxes_ = 0;
    int buys_ = 0;
    int merges_ = 0;
    int warps_ = 0;
    bool spends_ = false;
    double videoSince_ = -1;
    double boostAgainAt_ = 0;
    int boostVideos_ = 0;
    double spinAgainAt_ = 0;
    int wheelVideos_ = 0;
    int32_t shopRow_ = -1;   // the marked coin row the shop was opened for
    bool shopVideo_ = false; // the shop was opened for its video unit
    bool upgradeTab_ = false;
};
} // namespace mf::test
