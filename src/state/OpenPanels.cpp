#include "state/OpenPanels.h"

#include "platform/core/GameObject.h"

#include <algorithm>

namespace mf {
void OpenPanels::Prune() {
    std::erase_if(entries_, [](const Entry& e) {
        const GameObject* o = e.panel.get();
        return !o || o->IsDestroyed() || !o->activeInHierarchy();
    });
}

void OpenPanels::Open(GameObject* panel, std::string name, Back back) {
    if (!panel) return;
    Close(panel);
    entries_.push_back(Entry{panel, std::move(name), std::move(back)});
}

void OpenPanels::Close(const GameObject* panel) {
    std::erase_if(entries_, [panel](const Entry& e) { return e.panel.get() == panel; });
    Prune();
}

bool OpenPanels::IsOpen(const GameObject* panel) {
    Prune();
    return std::any_of(entries_.begin(), entries_.end(),
                       [panel](const Entry& e) { return e.panel.get() == panel; });
}

bool OpenPanels::Any() {
    Prune();
    return !entries_.empty();
}

std::vector<std::string> OpenPanels::Names() {
    Prune();
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const Entry& e : entries_)
        names.push_back(e.name);
    return names;
}

bool OpenPanels::PressBack() {
    Prune();
    if (entries_.empty()) return false;
    // A copy: closing the panel changes the list under it.
    const Back back = entries_.back().back;
    if (back) back();
    return true;
}
} // namespace mf
