#include "state/SaveBeat.h"

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/storage/SaveMoment.h"
#include "platform/storage/SaveStore.h"
#include "state/SaveKeys.h"

#include <string>

namespace mf {
namespace {
std::string Saved(const SaveStore& store, const char* key) {
    const LoadResult<SaveValue> v = store.Load(key);
    return v ? ValueToText(v.value) : std::string("none");
}
} // namespace

void SaveBeat::Awake() {
    Instance.Publish(this);
}

void SaveBeat::SaveEverything() {
    saving.Invoke();
}

void SaveBeat::Start() {
    StartRoutine(Beating());
}

Routine SaveBeat::Beating() {
    // Game time: in the background nothing runs, and the pause has saved already.
    while (true) {
        co_await Wait(interval);
        Beat("timer");
    }
}

void SaveBeat::Beat(const char* why) {
    if (!Services::save) return;
    SaveStore& store = *Services::save;
    SaveMoment moment(store);
    SaveEverything();
    ++beats_;
    // What the beat leaves, read back inside its moment. Logged before the commit: a kill between
    // the two leaves the store one beat behind the log, never ahead of it.
    LogInfo("save beat {} ({}): coins {}, {} board units, reach level {}", beats_, why,
            Saved(store, SaveKeys::Coin), Saved(store, SaveKeys::UnitSpawnerUnitsCount),
            Saved(store, SaveKeys::ReachLevel));
    if (!moment.Commit()) LogWarning("save beat {} did not land; the one before stays", beats_);
}
} // namespace mf
