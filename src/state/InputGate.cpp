#include "state/InputGate.h"

#include "platform/core/Component.h"
#include "state/OpenPanels.h"

#include <algorithm>

namespace mf {
void InputGate::Prune() {
    std::erase_if(holders_, [](const Ref<Component>& h) { return !h; });
}

bool InputGate::Blocked() {
    Prune();
    return !holders_.empty() || OpenPanels::AnyHoldingBoard();
}

void InputGate::Hold(Component* holder) {
    if (holder && !HeldBy(holder)) holders_.push_back(Ref<Component>(holder));
}

void InputGate::Release(const Component* holder) {
    std::erase_if(holders_, [holder](const Ref<Component>& h) { return !h || h.get() == holder; });
}

bool InputGate::HeldBy(const Component* holder) {
    Prune();
    return std::any_of(holders_.begin(), holders_.end(),
                       [holder](const Ref<Component>& h) { return h.get() == holder; });
}
} // namespace mf
