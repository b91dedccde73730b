/*
 * Tells whether the board is shut by combining the current list of holders with the open panels.
 * References to destroyed components are dropped along the way, so a holder that goes without
 * releasing stops counting.
 */
#include "state/InputGate.h"

#include "platform/core/Component.h"
#include "state/GameKernel.h"
#include "state/OpenPanels.h"

#include <algorithm>

namespace mf {
InputGate::Holders& InputGate::HoldersNow() {
    // Stands in while no kernel is published, so callers get a list either way.
    static Holders withoutKernel;
    GameKernel* kernel = GameKernel::Instance.get();
    return kernel ? kernel->inputHolders : withoutKernel;
}

void InputGate::Prune() {
    std::erase_if(HoldersNow(), [](const Ref<Component>& h) { return !h; });
}

bool InputGate::Blocked() {
    // A dead reference still fills a place in the list, so it must go before the empty() test.
    Prune();
    return !HoldersNow().empty() || OpenPanels::AnyHoldingBoard();
}

void InputGate::Hold(Component* holder) {
    if (holder && !HeldBy(holder)) HoldersNow().push_back(Ref<Component>(holder));
}

void InputGate::Release(const Component* holder) {
    std::erase_if(HoldersNow(), [holder](const Ref<Component>& h) { return !h || h.get() == holder; });
}

bool InputGate::HeldBy(const Component* holder) {
    Prune();
    return std::any_of(HoldersNow().begin(), HoldersNow().end(),
                       [holder](const Ref<Component>& h) { return h.get() == holder; });
}
} // namespace mf
