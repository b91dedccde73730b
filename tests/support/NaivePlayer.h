#pragma once
// A seeded player who does only what the screen points at: buys from the green buy button, and
// from the shop only while the shop button carries its marker (then the cheapest marked row),
// merges every pair it sees, opens boxes and puts its best units in the house's windows. It
// never spends diamonds or videos, never trashes a unit and never buys upgrades. Each decision
// is a real gesture (a drag, a tap, a button press) fed through the session's script.
//
// It also keeps the clock of its last chance: the longest stretch of game time in which no buy
// and no merge was open to it (a merge needs a pair on the board; a buy, a free tile and the
// coins for the button's unit or the marked row), which is when the player has nothing to do.
#include "app/Session.h"
#include "board/BoardUnit.h"
#include "board/Tile.h"
#include "board/TileFinder.h"
#include "board/UnitCatalog.h"
#include "board/UnitPlaceholder.h"
#include "board/UnitPrice.h"
#include "board/UnitSpawner.h"
#include "defence/House.h"
#include "defence/HouseWindow.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "shop/ShopBadge.h"
#include "state/Coins.h"
#include "state/GameKernel.h"
#include "state/InputGate.h"
#include "support/BotMoves.h"
#include "tutorial/Tutorial.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace mf::test {
class NaivePlayer {
  public:
    // housePoint: where a drop lands on the house, logical px.
    explicit NaivePlayer(Vec2 housePoint) : house_(housePoint) {}

    // Call once a frame before Session::Frame.
    void Act(Session& s) {
        Watch(s);
        if (s.runSeconds() < nextAt_ || GameKernel::Instance->session.unitIsMoving) return;
        nextAt_ = s.runSeconds() + 0.5;
        // An ad break is sat through, then closed.
        if (s.scene().Find("VideoCloseButton")) {
            if (videoSince_ < 0) videoSince_ = s.runSeconds();
            if (s.runSeconds() - videoSince_ > 5.5) {
                Press(s, "VideoCloseButton");
                videoSince_ = -1;
            }
            return;
        }
        videoSince_ = -1;
        if (const Tutorial* t = Tutorial::Instance.get();
            t && t->WaitsFor().gesture != Tutorial::Gesture::None &&
            !(InputGate::Blocked() && s.scene().Find("QuitButton"))) {
            ScriptLine l;
            l.kind = ScriptLine::Kind::FollowHand;
            l.at = s.runSeconds() + 0.005;
            s.SetScript({l});
            nextAt_ = s.runSeconds() + 1.0;
            return;
        }
        if (s.scene().Find("ShopCloseButton")) {
            // In the shop: the marked row once, then out.
            const int32_t row = shopRow_;
            shopRow_ = -1;
            if (row >= 0 && CanBuy(row)) {
                Press(s, ("ShopCoinButton" + std::to_string(row + 1)).c_str());
                ++shopBuys_;
                ++buys_;
            } else {
                Press(s, "ShopCloseButton");
            }
            return;
        }
        if (InputGate::Blocked()) {
            for (const char* ok : {"QuitButton", "ExperienceOkButton"})
                if (s.scene().Find(ok)) {
                    Press(s, ok);
                    break;
                }
            return;
        }
        ScriptLine l;
        if (Decide(s, l)) {
            l.at = s.runSeconds() + 0.005;
            s.SetScript({l});
            nextAt_ = s.runSeconds() + 1.3; // the drag, the flight into a window, a merge
        }
    }

    int buys() const { return buys_; }
    int shopBuys() const { return shopBuys_; }
    int merges() const { return merges_; }
    // The longest stretch with no buy or merge open, in seconds, and when it ended.
    double longestIdle() const { return longestIdle_; }
    double longestIdleEnd() const { return longestIdleEnd_; }
    // What the board held when that stretch began, for the report.
    const std::string& longestIdleWhy() const { return longestIdleWhy_; }
    // Every stretch with nothing open, as {start, seconds}, in order.
    const std::vector<std::pair<double, double>>& idleStretches() const { return stretches_; }

    // What the screen offers, shared with the greedy player (support/BotMoves.h).
    static int32_t MarkedRow() { return bot::MarkedRow(); }
    static bool CanBuy(int32_t entry) { return bot::CanBuy(entry); }

  private:
    static constexpr auto Press = bot::Press;
    static constexpr auto Screen = bot::Screen;
    static constexpr auto OnBoard = bot::OnBoard;
    static constexpr auto DragLine = bot::DragLine;
    static std::vector<BoardUnit*> Board() {
        std::vector<BoardUnit*> board;
        for (const auto& ref : UnitSpawner::Instance->unitsExist)
            if (OnBoard(ref.get())) board.push_back(ref.get());
        return board;
    }
    static int32_t ButtonEntry() { return bot::ButtonEntry(); }
    static std::pair<BoardUnit*, BoardUnit*> Pair(const std::vector<BoardUnit*>& board) {
        for (size_t i = 0; i < board.size(); ++i)
            for (size_t j = i + 1; j < board.size(); ++j)
                if (board[i]->unitType == board[j]->unitType && board[i]->unitType != UnitType::ThirtyFifth)
                    return {board[i], board[j]};
        return {nullptr, nullptr};
    }

    // Whether a buy or a merge is open right now; the idle clock runs while none is.
    void Watch(Session& s) {
        const double now = s.runSeconds();
        const std::vector<BoardUnit*> board = Board();
        const bool open = Pair(board).first || CanBuy(ButtonEntry()) || CanBuy(MarkedRow());
        if (open || idleSince_ < 0) {
            if (!open) {
                idleSince_ = now;
                const Unit* item = UnitSpawner::Instance->RecommendedUnit();
                idleWhy_ =
                    fmt::format("{} units on the board, free tile {}, {:.0f} coins, button level {} at "
                                "{:.0f}, marked row {}",
                                board.size(), TileFinder::Instance->HasFreeTile(), Coins::Instance->coin,
                                ButtonEntry() + 1, item ? double(UnitPrice::CostOf(item->stats->price)) : 0.0,
                                MarkedRow() + 1);
            }
            if (open) {
                if (idleSince_ >= 0) stretches_.push_back({idleSince_, now - idleSince_});
                idleSince_ = -1;
            }
            return;
        }
        if (now - idleSince_ > longestIdle_) {
            longestIdle_ = now - idleSince_;
            longestIdleEnd_ = now;
            longestIdleWhy_ = idleWhy_;
        }
    }

    bool Decide(Session& s, ScriptLine& l) {
        std::vector<BoardUnit*> board = Board();
        for (GameObject* box : s.scene().FindAllWithTag("Box")) {
            l.kind = ScriptLine::Kind::Tap;
            l.from = l.to = Screen(box);
            return true;
        }
        if (const auto [a, b] = Pair(board); a) {
            l = DragLine(Screen(a->homeTile->gameObject()), Screen(b->homeTile->gameObject()));
            ++merges_;
            return true;
        }
        // The best unit on the board into a free window, or in place of a weaker shooter.
        BoardUnit* best = nullptr;
        for (BoardUnit* u : board)
            if (!best || int(u->unitType) > int(best->unitType)) best = u;
        bool freeWindow = false;
        GameObject* weakest = nullptr;
        int weakestLevel = 1000;
        for (const auto& w : House::Instance->fieldsForUnits) {
            const auto* window = w ? w->GetComponent<HouseWindow>() : nullptr;
            if (!window || window->lock) continue;
            if (!window->unit) {
                freeWindow = true;
                continue;
            }
            const auto* unit = window->unit->GetComponent<BoardUnit>();
            if (!unit) continue;
            for (GameObject* c : s.scene().FindAllWithTag("UnitClone"))
                if (auto* clone = c->GetComponent<UnitPlaceholder>();
                    clone && clone->parent.get() == unit && int(unit->unitType) < weakestLevel) {
                    weakest = c;
                    weakestLevel = int(unit->unitType);
                }
        }
        if (best && freeWindow) {
            l = DragLine(Screen(best->homeTile->gameObject()), house_);
            return true;
        }
        if (best && weakest && int(best->unitType) > weakestLevel) {
            l.kind = ScriptLine::Kind::Tap;
            l.from = l.to = Screen(weakest);
            return true;
        }
        // The marked shop row first: it is the better buy.
        if (const int32_t row = MarkedRow(); CanBuy(row)) {
            shopRow_ = row;
            l.kind = ScriptLine::Kind::Button;
            l.word = "ShopButton";
            return true;
        }
        if (CanBuy(ButtonEntry())) {
            l.kind = ScriptLine::Kind::Button;
            l.word = "CreateButton";
            ++buys_;
            return true;
        }
        return false;
    }

    Vec2 house_;
    double nextAt_ = 0;
    double videoSince_ = -1;
    int32_t shopRow_ = -1;
    int buys_ = 0;
    int shopBuys_ = 0;
    int merges_ = 0;
    double idleSince_ = -1;
    double longestIdle_ = 0;
    double longestIdleEnd_ = 0;
    std::string idleWhy_;
    std::string longestIdleWhy_;
    std::vector<std::pair<double, double>> stretches_;
};
} // namespace mf::test
