/*
 * Ends a placeholder's life: it leaves the drag list, along with entries whose object is already
 * gone, and its tile is freed.
 */
#include "board/UnitCloneScript.h"

#include "board/DragDrop.h"
#include "board/Tile.h"
#include "board/UnitScript.h"
#include "platform/Log.h"

#include <algorithm>

namespace mf {
void UnitCloneScript::CallMyParrentBack(float time) {
    // Units never reach a window yet, so there is nothing to bring back.
    (void)time;
    LogInfo("unit called back from the house (the house has no windows yet)");
}

void UnitCloneScript::OnDestroy() {
    if (DragDrop* dd = DragDrop::Instance) {
        auto& list = dd->UnitsCloneExistingObjects;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [this](const Ref<GameObject>& o) { return !o || o.get() == gameObject(); }),
                   list.end());
    }
    // The tile its unit now has comes first; the remembered one serves when the unit is gone or
    // has none.
    mf::Tile* t = Parent && Parent->Tile ? Parent->Tile.get() : tile.get();
    if (t) t->SetReserved(false);
}
} // namespace mf
