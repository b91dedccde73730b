#include "state/OpenPanels.h"

#include "platform/core/GameObject.h"
#include "state/GameKernel.h"

#include <algorithm>

namespace mf {
namespace {
bool Gone(const GameObject* o) {
    return !o || o->IsDestroyed() || !o->activeInHierarchy();
}
} // namespace

OpenPanels::List& OpenPanels::Entries() {
    static List withoutKernel;
    GameKernel* kernel = GameKernel::Instance.get();
    return kernel ? kernel->openPanels : withoutKernel;
}

void OpenPanels::Prune() {
    // A panel that holds the board and is on its way out keeps its entry until it has gone
    // through its closing (its own close first, then whatever continues the game after it), so
    // nothing waiting for the board opens in between.
    std::erase_if(Entries(), [](const Entry& e) {
        const GameObject* o = e.panel.get();
        return !o || !o->activeInHierarchy() || (o->IsDestroyed() && !e.holdsBoard);
    });
}

void OpenPanels::Open(GameObject* panel, std::string name, Back back, bool holdsBoard) {
    if (!panel) return;
    Close(panel);
    Entries().push_back(Entry{panel, std::move(name), std::move(back), holdsBoard});
}

void OpenPanels::Close(const GameObject* panel) {
    std::erase_if(Entries(), [panel](const Entry& e) { return e.panel.get() == panel; });
    Prune();
}

bool OpenPanels::IsOpen(const GameObject* panel) {
    Prune();
    return std::any_of(Entries().begin(), Entries().end(),
                       [panel](const Entry& e) { return !Gone(e.panel.get()) && e.panel.get() == panel; });
}

bool OpenPanels::Any() {
    Prune();
    return std::any_of(Entries().begin(), Entries().end(),
                       [](const Entry& e) { return !Gone(e.panel.get()); });
}

bool OpenPanels::AnyHoldingBoard() {
    Prune();
    return std::any_of(Entries().begin(), Entries().end(), [](const Entry& e) { return e.holdsBoard; });
}

std::vector<std::string> OpenPanels::Names() {
    Prune();
    std::vector<std::string> names;
    names.reserve(Entries().size());
    for (const Entry& e : Entries())
        if (!Gone(e.panel.get())) names.push_back(e.name);
    return names;
}

bool OpenPanels::PressBack() {
    Prune();
    auto top = std::find_if(Entries().rbegin(), Entries().rend(),
                            [](const Entry& e) { return !Gone(e.panel.get()); });
    if (top == Entries().rend()) return false;
    // A copy: closing the panel changes the list under it.
    const Back back = top->back;
    if (back) back();
    return true;
}
} // namespace mf
