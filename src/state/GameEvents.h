#pragma once
// What happened in the game, raised by the feature where it happened and heard by whoever cares
// (the tutorial, the sounds, the saves). A feature never calls up into the folders above it: it
// raises one of these, and those above subscribe (`Subscribe(this, handler)`; the subscription goes
// with its owner).
//
// An event names what happened, in the past tense, with what it happened to. Add a new one here
// beside its kin, with a line saying who raises it and when.
#include "platform/core/Broadcast.h"

#include <cstdint>
#include <string>

namespace mf {
class GameObject;

struct GameEvents {
    // The board: a merge made `unit` (the new, higher unit).
    BroadcastOf<GameObject*> unitMerged;
    // The house: a unit was dropped into one of its windows / called back to its tile.
    BroadcastOf<GameObject*> unitPlacedInHouse;
    BroadcastOf<GameObject*> unitRecalledFromHouse;
    // The fight: a projectile hit a zombie; a zombie died; a zombie walked past the house.
    BroadcastOf<GameObject*> zombieHit;
    BroadcastOf<GameObject*> zombieKilled;
    BroadcastOf<GameObject*> zombiePassed;
    // The highest unit level the player has made, after it rose.
    BroadcastOf<int32_t> reachedLevelChanged;
    // A panel (its Panel component) showed / went, by its name as the snapshot gives it.
    BroadcastOf<const std::string&> panelOpened;
    BroadcastOf<const std::string&> panelClosed;
    // The pause: the game was held (at each hold; see GamePause) / goes on after its last holder
    // let go.
    Broadcast gamePaused;
    Broadcast gameResumed;
    // The pause manager: the application went to the background / came back to the front.
    Broadcast applicationLeft;
    Broadcast applicationReturned;
    // The scene controller: the game scene starts (at its start, before the features' starts).
    Broadcast gameSceneStarted;
    // The scene controller: a quit has begun (the back key's second press, or from outside the
    // game); the leaving moment is to be written before it goes ahead.
    Broadcast quitBegun;
    // The scene controller: the back key's quit goes ahead now, the leaving moment written.
    Broadcast quitByBackKey;
    // A wave's number as the player sees it (1 for the first).
    BroadcastOf<int32_t> waveBegun;
    BroadcastOf<int32_t> waveWon;
    BroadcastOf<int32_t> waveLost;
    // The fight: the seconds left on the timer before the next wave, each time it counts one off.
    BroadcastOf<int32_t> waveCountdown;
    // The boost: its panel showed (`made` when made now, not the one kept while a boost runs);
    // its panel closed (its close or ok button, or a purchase that closes it).
    BroadcastOf<GameObject*, bool> boostPanelOpened;
    BroadcastOf<GameObject*> boostPanelClosed;
    // The shop: its panel showed; the video asked for in the shop lesson was watched to its end.
    BroadcastOf<GameObject*> shopOpened;
    BroadcastOf<GameObject*> shopLessonVideoWatched;
};
} // namespace mf
