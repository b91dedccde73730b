#pragma once
// What a running tutorial allows, asked by the features that must hold back while it leads the
// player (the board, the fight, the panels' openers). The tutorial answers by registering itself
// on the kernel; with none registered (a scene without it, or after it went) the answers are
// those of a tutorial the player has finished: nothing is held back.
namespace mf {
struct Template;

class Guide {
  public:
    // The lessons that lead the player into a panel of their own.
    enum class Lesson { Shop, Boost };

    virtual ~Guide() = default;
    // The opening tutorial or a lesson leads the player now: panels stay shut, the street stays
    // empty, the buy button keeps the tutorial's unit.
    virtual bool IsGuiding() const { return false; }
    // The opening tutorial is over (saved): what the player has is theirs to keep.
    virtual bool OpeningIsFinished() const { return true; }
    // The narrator talks and waits for the player: the board takes no touches, the wave waits.
    virtual bool IsNarrating() const { return false; }
    // A unit in the house may be called back to its tile by a touch.
    virtual bool MayRecallUnit() const { return true; }
    // A unit dropped on the house may go in (not while the player is asked to merge).
    virtual bool MayPlaceInHouse() const { return true; }
    // The lesson leading the player into its panel now.
    virtual bool Teaches(Lesson) const { return false; }
    // The pointer a panel opened in a lesson shows on the one thing to press; none without one.
    virtual const Template* LessonPointer() const { return nullptr; }
};
} // namespace mf
