#pragma once
// All touch input on the board, read once a frame: a tap opens a box (or, on the locked tile,
// the membership offer); a press on a unit picks it up and leaves its placeholder on the tile;
// the release decides between a merge, a move to a free tile, the house, the trash, or going
// back. After 20 idle seconds a hand points at two units that would merge. Also holds the two
// game-wide input gates.
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

#include <vector>

namespace mf {
class Tile;
class BoardUnit;

class DragDrop : public Component {
  public:
    static inline Published<DragDrop> Instance{"DragDrop"};

    Ref<BoardUnit> heldUnit;
    Ref<GameObject> obj; // the current placeholder
    std::vector<const Template*> unitsClone;
    std::vector<Ref<GameObject>> unitsCloneExistingObjects;
    bool tileAvailable = true;
    float timeToGoBackOnTile = 0.2f;
    bool spawnHand = false;
    float timeLeft = 20.0f;
    float waitTime = 20.0f;
    Template handTemplate;
    Ref<GameObject> handShown;

    bool UnitExist() const { return bool(heldUnit); }
    void ResetTimer();
    void CreateCloneOfCurrentObject(BoardUnit* unit);
    // The placeholder of that unit on its tile, as a pick-up leaves it, without making it the
    // drag's: a unit restored into its window gets it. Nothing when the unit has no tile or its
    // type no placeholder template.
    GameObject* MakePlaceholder(BoardUnit* unit);
    void DestroyUnitClone();
    void SwapTile(BoardUnit* unitScript, Tile* tile);
    void ChangeOpacity(GameObject* o, float value);
    void FindTwoEqualUnits();
    // The hand, once the message on screen has gone, shows the way from that tile into the house
    // a few times, or until the player touches the board; it stands in for the idle hint meanwhile.
    void PointToHouse(Tile* from, GameObject* window);
    static constexpr int HouseHintRounds = 3;

    void Awake() override;
    void Update() override;

  private:
    void Press(Vec2 p);
    void Release(Vec2 p);
    void TileRules(BoardUnit* u, Tile* t);
    void HouseRules(BoardUnit* u);
    void TrashRules(BoardUnit* u);
    void MergeWith(BoardUnit* u, BoardUnit* other);
    void SendBack(BoardUnit* u);
    void ReleaseUnit();
    void SpawnMouse(Tile* first, Tile* second);
    Routine ResumeAnimation(Ref<BoardUnit> x);
    Routine MovingMouse(Ref<Tile> first, Ref<Tile> second);
    Routine HandToHouse(Ref<Tile> from, Ref<GameObject> window);
};
} // namespace mf
