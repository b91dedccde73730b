#pragma once
// A seeded player who plays with no plan at all: taps anywhere, presses whatever button shows
// (the named ones of the game's panels most of all), drags between tiles, the house and the
// trash, leaves the game for the background and comes back, and now and then quits so that the
// caller starts the game again from its save. Each choice is drawn with a weight and fed to the
// session as a real gesture, as the scripted player's are. The same seed makes the same run.
#include "app/Session.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"
#include "scene/GameData.h"
#include "state/GameKernel.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace mf::test {
class MonkeyPlayer {
  public:
    // What the caller does next: go on, or quit the game and start it again from its save.
    enum class Next { Play, Restart };

    // housePoint: where a drop lands on the house, logical px.
    MonkeyPlayer(uint64_t seed, const GameData& data, Vec2 housePoint) : rng_(seed) {
        for (const ScreenPoint& t : data.board.tiles)
            spots_.push_back({t.x, t.y});
        spots_.push_back(housePoint);
        spots_.push_back({data.board.trash.x, data.board.trash.y});
    }

    // Call once a frame before Session::Frame.
    Next Act(Session& s) {
        if (s.runSeconds() < nextAt_) return Next::Play;
        if (s.paused()) {
            s.BringToForeground();
            ++returns_;
            Wait(s, 0.2, 1.0);
            return Next::Play;
        }
        ++moves_;
        const int roll = Draw(0, 99);
        if (roll < 18) {
            Tap(s, {float(Draw(0, 1079)), float(Draw(0, 1919))});
        } else if (roll < 36) {
            PressNamed(s);
        } else if (roll < 54) {
            PressAnyShown(s);
        } else if (roll < 76) {
            DragBetweenSpots(s);
        } else if (roll < 84) {
            Tap(s, Jitter(spots_[size_t(Draw(0, int(spots_.size()) - 1))]));
        } else if (roll < 90) {
            PressClose(s);
        } else if (roll < 94) {
            // Away for a moment: the pause saves, the return checks the time away.
            ScriptLine away;
            away.kind = ScriptLine::Kind::Background;
            Note(s, away);
            s.SendToBackground();
            ++absences_;
            // Now and then long enough for the offline earnings to offer something.
            if (Draw(0, 4) == 0) {
                Wait(s, 60, 3600);
            } else {
                Wait(s, 0.2, 8.0);
            }
            return Next::Play;
        } else if (roll < 96) {
            ++restarts_;
            return Next::Restart;
        } else {
            // A player who just watches the fight for a while.
            Wait(s, 5, 60);
            return Next::Play;
        }
        return Next::Play;
    }

    // After the caller started the game again: the new session's clock begins at 0.
    void Restarted() { nextAt_ = 0; }
    // Seconds the world moves on between a quit and the next start: mostly a moment, sometimes hours.
    double AwayBetweenRuns() {
        return Draw(0, 3) == 0 ? std::uniform_real_distribution<double>(60, 20000)(rng_)
                               : std::uniform_real_distribution<double>(0, 60)(rng_);
    }

    int moves() const { return moves_; }
    int presses() const { return presses_; }
    int drags() const { return drags_; }
    int absences() const { return absences_; }
    int returns() const { return returns_; }
    int restarts() const { return restarts_; }
    // The last moves, oldest first, for the message of a broken rule.
    std::string Recent() const {
        std::string out;
        for (size_t i = 0; i < recent_.size(); ++i)
            out += recent_[(next_ + i) % recent_.size()];
        return out;
    }

  private:
    int Draw(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    void Wait(Session& s, double lo, double hi) {
        nextAt_ = s.runSeconds() + std::uniform_real_distribution<double>(lo, hi)(rng_);
    }
    Vec2 Jitter(Vec2 p) { return {p.x + float(Draw(-40, 40)), p.y + float(Draw(-40, 40))}; }

    void Play(Session& s, ScriptLine l, double lo, double hi) {
        l.at = s.runSeconds() + 0.005;
        Note(s, l);
        s.SetScript({l});
        Wait(s, l.seconds + lo, l.seconds + hi);
    }
    void Note(Session& s, const ScriptLine& l) {
        static const char* kinds[] = {"tap", "drag", "key", "back", "button", "background", "foreground"};
        std::string line = "  at " + std::to_string(s.runSeconds()) + " " + kinds[int(l.kind)];
        if (l.kind == ScriptLine::Kind::Button) line += " " + l.word;
        if (l.kind == ScriptLine::Kind::Tap || l.kind == ScriptLine::Kind::Drag)
            line += " " + std::to_string(int(l.from.x)) + " " + std::to_string(int(l.from.y));
        if (l.kind == ScriptLine::Kind::Drag)
            line += " " + std::to_string(int(l.to.x)) + " " + std::to_string(int(l.to.y));
        if (recent_.size() < 12) {
            recent_.push_back(line + "\n");
        } else {
            recent_[next_] = line + "\n";
            next_ = (next_ + 1) % recent_.size();
        }
    }
    void Tap(Session& s, Vec2 at) {
        ScriptLine l;
        l.kind = ScriptLine::Kind::Tap;
        l.from = l.to = at;
        Play(s, l, 0.05, 0.8);
    }
    // Pressed at once, as a script's `button NAME` line presses it: by the next frame the panel
    // holding it may have gone.
    void Press(Session& s, GameObject* o) {
        Button* b = o ? o->GetComponent<Button>() : nullptr;
        if (!b) return Wait(s, 0.05, 0.3);
        ScriptLine l;
        l.kind = ScriptLine::Kind::Button;
        l.word = o->name;
        Note(s, l);
        b->Press();
        ++presses_;
        Wait(s, 0.05, 1.0);
    }
    void DragBetweenSpots(Session& s) {
        // Nothing is picked up while a unit is still flying from the last drop.
        if (GameKernel::Instance->session.unitIsMoving) return Wait(s, 0.1, 0.3);
        ScriptLine l;
        l.kind = ScriptLine::Kind::Drag;
        l.from = Jitter(spots_[size_t(Draw(0, int(spots_.size()) - 1))]);
        l.to = Jitter(spots_[size_t(Draw(0, int(spots_.size()) - 1))]);
        l.seconds = std::uniform_real_distribution<double>(0.05, 0.6)(rng_);
        ++drags_;
        Play(s, l, 0.05, 1.2);
    }

    // The buttons a player looks for: the board's, the panels' openers, their offers and answers.
    void PressNamed(Session& s) {
        static const std::vector<std::string> Names = {"CreateButton",
                                                       "ShopButton",
                                                       "SpinButton",
                                                       "DoubleSpeedButton",
                                                       "TimeWarpButton",
                                                       "DiamondShopButton",
                                                       "MembershipButton",
                                                       "WaveTimeObject",
                                                       "HelpButton",
                                                       "ShopUnitTab",
                                                       "ShopUpgradeTab",
                                                       "SpinVideoButton",
                                                       "SpinDiamondsButton",
                                                       "SpinRewardButton",
                                                       "BoostVideoButton",
                                                       "BoostDiamondsButton",
                                                       "BoostOkButton",
                                                       "TimeWarpFirstButton",
                                                       "TimeWarpSecondButton",
                                                       "TimeWarpThirdButton",
                                                       "Diamonds30Button",
                                                       "Diamonds180Button",
                                                       "SpecialOfferButton",
                                                       "MembershipBuyButton",
                                                       "SheetBuyButton",
                                                       "SheetCancelButton",
                                                       "VideoCloseButton",
                                                       "ExperienceOkButton",
                                                       "OfflineCollectButton",
                                                       "OfflineVideoButton",
                                                       "OfflineMembershipButton",
                                                       "QuitButton"};
        const std::string& name = Names[size_t(Draw(0, int(Names.size()) - 1))];
        Press(s, s.scene().Find(name));
    }
    // Any button the screen shows now, the shop's rows and the store's sheet among them.
    void PressAnyShown(Session& s) {
        std::vector<GameObject*> shown;
        for (GameObject* root : s.scene().roots())
            Collect(root, shown);
        if (shown.empty()) return Wait(s, 0.05, 0.3);
        Press(s, shown[size_t(Draw(0, int(shown.size()) - 1))]);
    }
    void PressClose(Session& s) {
        std::vector<GameObject*> shown;
        for (GameObject* root : s.scene().roots())
            Collect(root, shown);
        std::vector<GameObject*> closers;
        for (GameObject* o : shown)
            if (o->name.find("Close") != std::string::npos || o->name.find("Background") != std::string::npos)
                closers.push_back(o);
        if (!closers.empty()) return Press(s, closers[size_t(Draw(0, int(closers.size()) - 1))]);
        ScriptLine l;
        l.kind = ScriptLine::Kind::Back;
        Play(s, l, 0.05, 0.5);
    }
    static void Collect(GameObject* o, std::vector<GameObject*>& out) {
        if (!o->activeInHierarchy() || o->IsDestroyed()) return;
        if (const auto* b = o->GetComponent<Button>(); b && b->interactable) out.push_back(o);
        for (GameObject* c : o->children())
            Collect(c, out);
    }

    std::mt19937_64 rng_;
    std::vector<Vec2> spots_;
    double nextAt_ = 0;
    int moves_ = 0;
    int presses_ = 0;
    int drags_ = 0;
    int absences_ = 0;
    int returns_ = 0;
    int restarts_ = 0;
    std::vector<std::string> recent_;
    size_t next_ = 0;
};
} // namespace mf::test
