// The active-in-hierarchy flag is cached on each object. These hold it to what walking up the
// parents would say, after every kind of change and inside the callbacks those changes run.
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace mf;

namespace {
// What the flag must say: the object's own flag and every ancestor's.
bool Walked(const GameObject* o) {
    for (; o; o = o->parent())
        if (!o->activeSelf()) return false;
    return true;
}

void Collect(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (GameObject* ch : o->children())
        Collect(ch, out);
}

std::vector<GameObject*> Everything(const Scene& s) {
    std::vector<GameObject*> out;
    for (GameObject* r : s.roots())
        Collect(r, out);
    return out;
}

// The first object whose cached flag disagrees with the walk, by name; empty when all agree.
std::string Disagreeing(const Scene& s) {
    for (GameObject* o : Everything(s))
        if (o->activeInHierarchy() != Walked(o)) return o->name;
    return {};
}

// Checks every flag of the scene from inside the callbacks, and runs a hook of the test there.
class Watcher : public Component {
  public:
    std::function<void(GameObject*)> onEnable, onDisable;
    std::vector<std::string>* faults = nullptr;
    void OnEnable() override { Visit(onEnable, "OnEnable"); }
    void OnDisable() override { Visit(onDisable, "OnDisable"); }

  private:
    void Visit(std::function<void(GameObject*)>& hook, const char* when) {
        Check(when);
        if (!hook) return;
        // A hook runs once: the walks it starts find it gone.
        const auto once = std::move(hook);
        hook = nullptr;
        once(gameObject());
        Check(when);
    }
    void Check(const char* when) {
        if (!faults) return;
        if (const std::string bad = Disagreeing(gameObject()->scene()); !bad.empty())
            faults->push_back(gameObject()->name + "." + when + ": " + bad);
    }
};
} // namespace

TEST(ActiveFlag, FollowsEveryChangeOfTheTree) {
    // The tree: r - a - b, and a second root q. Each case runs its steps on a fresh tree, then
    // names the objects that must read active.
    using Step = std::function<void(std::map<std::string, GameObject*>&)>;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> active;
    };
    auto off = [](const char* n) { return Step([n](auto& o) { o[n]->SetActive(false); }); };
    auto on = [](const char* n) { return Step([n](auto& o) { o[n]->SetActive(true); }); };
    auto under = [](const char* n, const char* p) {
        return Step([n, p](auto& o) { o[n]->SetParent(p ? o[p] : nullptr); });
    };
    auto make = [](const char* n, const char* p) {
        return Step([n, p](auto& o) { o[n] = o["r"]->scene().CreateObject(n, o[p]); });
    };
    const std::vector<Case> cases = {
        {"nothing changed", {}, {"r", "a", "b", "q"}},
        {"a root switched off takes its subtree", {off("r")}, {"q"}},
        {"switched off and on again", {off("r"), on("r")}, {"r", "a", "b", "q"}},
        {"a leaf switched off", {off("b")}, {"r", "a", "q"}},
        {"nested: the inner stays off when the outer comes back", {off("a"), off("r"), on("r")}, {"r", "q"}},
        {"nested: the inner comes back under an inactive parent", {off("a"), off("r"), on("a")}, {"q"}},
        {"nested: both come back", {off("a"), off("r"), on("a"), on("r")}, {"r", "a", "b", "q"}},
        {"moved under an inactive root", {off("q"), under("a", "q")}, {"r"}},
        {"moved out from under an inactive root", {off("r"), under("b", nullptr)}, {"b", "q"}},
        {"moved to the top and back", {off("r"), under("a", nullptr), under("a", "r")}, {"q"}},
        {"an inactive object moved under an active one", {off("a"), under("a", "q")}, {"r", "q"}},
        {"under its own child: refused", {off("r"), under("r", "b")}, {"q"}},
        {"made under an inactive object", {off("a"), make("c", "b")}, {"r", "q"}},
        {"made under an inactive object that comes back",
         {off("a"), make("c", "b"), on("a")},
         {"r", "a", "b", "c", "q"}},
        {"made under an active object, then its root goes", {make("c", "b"), off("r")}, {"q"}},
    };
    for (const Case& k : cases) {
        Scene s;
        std::map<std::string, GameObject*> o;
        o["r"] = s.CreateObject("r");
        o["a"] = s.CreateObject("a", o["r"]);
        o["b"] = s.CreateObject("b", o["a"]);
        o["q"] = s.CreateObject("q");
        s.Begin();
        for (const Step& step : k.steps)
            step(o);
        std::vector<std::string> active;
        for (GameObject* x : Everything(s))
            if (x->activeInHierarchy()) active.push_back(x->name);
        std::sort(active.begin(), active.end());
        std::vector<std::string> expected = k.active;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(active, expected) << k.name;
        EXPECT_EQ(Disagreeing(s), "") << k.name;
    }
}

TEST(ActiveFlag, AgreesInsideTheCallbacksThatReshapeTheTree) {
    // Each hook runs from a callback in the middle of an activation walk and changes the tree
    // again: the flags must agree with the walk up the parents at every callback.
    using Hook = std::function<void(GameObject*)>;
    struct Case {
        const char* name;
        Hook onEnable, onDisable;
    };
    const std::vector<Case> cases = {
        {"OnDisable switches its own object back on", nullptr, [](GameObject* o) { o->SetActive(true); }},
        {"OnDisable switches the parent back on", nullptr,
         [](GameObject* o) { o->parent()->SetActive(true); }},
        {"OnEnable switches the parent off", [](GameObject* o) { o->parent()->SetActive(false); }, nullptr},
        {"OnDisable moves its object to the top", nullptr, [](GameObject* o) { o->SetParent(nullptr); }},
        {"OnEnable moves a sibling under an inactive root",
         [](GameObject* o) {
             GameObject* away = o->scene().CreateObject("away");
             away->SetActive(false);
             o->parent()->child(1)->SetParent(away);
         },
         nullptr},
        {"OnDisable makes a child under itself", nullptr,
         [](GameObject* o) { o->scene().CreateObject("new", o)->AddComponent<Watcher>(); }},
        {"OnEnable switches off its sibling's child",
         [](GameObject* o) { o->parent()->child(1)->child(0)->SetActive(false); }, nullptr},
    };
    for (const Case& k : cases) {
        std::vector<std::string> faults;
        Scene s;
        GameObject* p = s.CreateObject("p");
        GameObject* a = s.CreateObject("a", p);
        GameObject* b = s.CreateObject("b", p);
        GameObject* c = s.CreateObject("c", b);
        auto* hooked = a->AddComponent<Watcher>();
        for (GameObject* x : {b, c})
            x->AddComponent<Watcher>()->faults = &faults;
        hooked->faults = &faults;
        s.Begin();
        hooked->onEnable = k.onEnable;
        hooked->onDisable = k.onDisable;
        p->SetActive(false);
        p->SetActive(true);
        p->SetActive(false);
        p->SetActive(true);
        EXPECT_EQ(faults, std::vector<std::string>{}) << k.name;
        EXPECT_EQ(Disagreeing(s), "") << k.name;
    }
}

TEST(ActiveFlag, HoldsThroughAThousandSeededChanges) {
    // Random switches, moves, new objects and destructions over a few dozen objects, with a
    // frame now and then so that destruction happens; after every change the flags agree.
    std::mt19937 rng(7);
    Scene s;
    std::vector<Ref<GameObject>> objects;
    objects.reserve(8);
    for (int i = 0; i < 8; ++i)
        objects.emplace_back(s.CreateObject(std::to_string(i)));
    s.Begin();
    auto pick = [&]() -> GameObject* {
        for (int tries = 0; tries < 8; ++tries)
            if (GameObject* o = objects[rng() % objects.size()].get()) return o;
        return nullptr;
    };
    int made = 8;
    for (int i = 0; i < 1000; ++i) {
        GameObject* x = pick();
        GameObject* y = pick();
        switch (rng() % 6) {
        case 0:
        case 1:
            if (x) x->SetActive(!x->activeSelf());
            break;
        case 2:
            if (x) x->SetParent(rng() % 4 == 0 ? nullptr : y);
            break;
        case 3:
            if (objects.size() < 60) objects.emplace_back(s.CreateObject(std::to_string(made++), x));
            break;
        case 4:
            if (x && rng() % 4 == 0) s.Destroy(x);
            break;
        default:
            s.Frame(0.01);
            break;
        }
        ASSERT_EQ(Disagreeing(s), "") << "after change " << i;
    }
}
