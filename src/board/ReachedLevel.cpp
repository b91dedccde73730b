/*
 * Keeps the session's reached level in the save store and works out from it which catalog index to
 * offer. Awake loads the level, and it is written back at each save beat and on disable.
 */
#include "board/ReachedLevel.h"

#include "board/UnitType.h"
#include "platform/Services.h"
#include "platform/core/Random.h"
#include "platform/storage/SaveStore.h"
#include "state/GameKernel.h"
#include "state/SaveBeat.h"
#include "state/SaveKeys.h"
#include "state/SaveReader.h"
#include "state/SceneController.h"

namespace mf {
// Levels count from 1 and catalog indices from 0, hence the d - 1. With a recommendedLevel of 5,
// reached level 10 gives index 4, which is level 5; levels up to 6 give index 0.
int32_t ReachedLevel::RecommendedIndexFor(int32_t reachLevel, int32_t recommendedLevel) {
    const int32_t d = reachLevel - recommendedLevel;
    return d >= 2 ? d - 1 : 0;
}

// Over draws of 0 to 99 that is 61, 35 and 4 chances in 100. At k = 0 the first two cases both
// give index 0.
int32_t ReachedLevel::RecommendedIndexForDraw(int32_t k, int r) {
    if (r <= 60) return k > 0 ? k - 1 : 0;
    if (r <= 95) return k;
    return k + 1;
}

int32_t ReachedLevel::RandomRecommendedItem(Random& random) const {
    return RecommendedIndexForDraw(FindIndexOfRecommendedItem(), random.Range(0, 100));
}

int32_t ReachedLevel::FindIndexOfRecommendedItem() const {
    return RecommendedIndexFor(GameKernel::Instance->session.reachLevel, recommendedLevel);
}

void ReachedLevel::Awake() {
    Instance.Publish(this);
    Load();
}

void ReachedLevel::Start() {
    SaveBeat::Instance->saving.Subscribe(this, [this] { Save(); });
}

void ReachedLevel::OnDisable() {
    Save();
}

void ReachedLevel::Load() {
    // Merges reach the levels First to thirtyFifth and nothing else.
    int32_t& reach = GameKernel::Instance->session.reachLevel;
    reach = SaveReader("the reached level").Int(SaveKeys::ReachLevel, reach, 1, UnitTypeCount);
}

void ReachedLevel::Save() {
    if (!SceneController::SavingIsOn() || SceneController::ProgressIsHeld() || !Services::save) return;
    Services::save->SaveInt(SaveKeys::ReachLevel, GameKernel::Instance->session.reachLevel);
}
} // namespace mf
