// The one manager pattern: a published slot that empties itself with its manager, a save
// broadcast whose subscriptions go with their owners, and a missing manager that stops the game.
#include "platform/core/Broadcast.h"
#include "platform/core/GameObject.h"
#include "platform/core/Published.h"
#include "platform/core/Scene.h"

#include "support/SceneFrames.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

using namespace mf;

namespace {
class Keeper : public Component {
  public:
    static inline Published<Keeper> Instance{"Keeper"};
    Broadcast saves;
    void Awake() override { Instance.Publish(this); }
};

// Reads the keeper's slot itself, so it works whichever of the two sets up first.
class Reader : public Component {
  public:
    const Published<Keeper>& keeper = Keeper::Instance;
    int saved = 0;
    void Start() override {
        Keeper::Instance->saves.Subscribe(this, [this] { ++saved; });
    }
};
} // namespace

TEST(ManagerPattern, PublishedSlotEmptiesWithItsManagerAndCreationOrderNeverMatters) {
    for (bool readerFirst : {true, false}) {
        Scene s;
        Reader* reader = nullptr;
        GameObject* keeperObject = nullptr;
        if (readerFirst) reader = s.CreateObject("Reader")->AddComponent<Reader>();
        keeperObject = s.CreateObject("Keeper");
        Keeper* keeper = keeperObject->AddComponent<Keeper>();
        if (!readerFirst) reader = s.CreateObject("Reader")->AddComponent<Reader>();
        s.Begin();
        EXPECT_EQ(reader->keeper.get(), keeper) << readerFirst;
        EXPECT_EQ(Keeper::Instance.get(), keeper) << readerFirst;
        s.Destroy(keeperObject);
        test::RunFrames(s, 1);
        EXPECT_FALSE(Keeper::Instance) << readerFirst;
        EXPECT_EQ(reader->keeper.get(), nullptr) << readerFirst;
    }
}

// A slot read as a bare pointer would keep the manager past its named stop without saying so:
// the pointer comes out only through get().
TEST(ManagerPattern, TheSlotGivesItsPointerOnlyThroughGet) {
    static_assert(!std::is_convertible_v<const Published<Keeper>&, Keeper*>);
    static_assert(!std::is_convertible_v<const Published<Keeper>&, const Keeper*>);
    static_assert(std::is_same_v<decltype(Keeper::Instance.get()), Keeper*>);
    Scene s;
    EXPECT_EQ(Keeper::Instance.get(), nullptr);
    EXPECT_TRUE(Keeper::Instance == nullptr);
    Keeper* keeper = s.CreateObject("Keeper")->AddComponent<Keeper>();
    s.Begin();
    EXPECT_EQ(Keeper::Instance.get(), keeper);
    EXPECT_TRUE(Keeper::Instance == keeper);
    EXPECT_TRUE(bool(Keeper::Instance));
}

TEST(ManagerPattern, ASaveSubscriptionGoesWithItsOwner) {
    Scene s;
    Keeper* keeper = s.CreateObject("Keeper")->AddComponent<Keeper>();
    GameObject* a = s.CreateObject("A");
    Reader* gone = a->AddComponent<Reader>();
    Reader* stays = s.CreateObject("B")->AddComponent<Reader>();
    s.Begin();
    keeper->saves.Invoke();
    EXPECT_EQ(gone->saved, 1);
    EXPECT_EQ(keeper->saves.size(), 2u);
    s.Destroy(a);
    test::RunFrames(s, 1);
    EXPECT_EQ(keeper->saves.size(), 1u);
    keeper->saves.Invoke(); // the destroyed reader's handler would touch freed memory
    EXPECT_EQ(stays->saved, 2);
}

TEST(ManagerPatternDeathTest, AMissingManagerStopsTheGameNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Scene s;
            s.CreateObject("Reader")->AddComponent<Reader>(); // subscribes to a keeper at start
            s.Begin();
        },
        "Keeper is missing");
}

// A handler that invokes the broadcast again, clears it, or subscribes more: every call stays
// inside the list (the address sanitizer build reads it), and the nested Invoke does not prune
// the list from under the outer one.
TEST(ManagerPattern, ABroadcastStaysWholeWhenAHandlerInvokesItAgainOrClearsIt) {
    Scene s;
    Keeper* keeper = s.CreateObject("Keeper")->AddComponent<Keeper>();
    GameObject* gone = s.CreateObject("Gone");
    Reader* owner = gone->AddComponent<Reader>();
    Reader* other = s.CreateObject("Other")->AddComponent<Reader>();
    s.Begin();

    BroadcastOf<int> hits;
    std::vector<int> heard;
    int depth = 0;
    hits.Subscribe(owner, [&](int v) {
        heard.push_back(v);
        if (depth++ == 0) {
            hits.Invoke(v + 10); // again, from inside
            s.Destroy(gone);     // its own owner goes meanwhile
        }
    });
    hits.Subscribe(other, [&](int v) {
        heard.push_back(-v);
        hits.Subscribe(other, [&](int w) { heard.push_back(1000 + w); }); // called next time
    });
    hits.Invoke(1);
    EXPECT_EQ(heard, (std::vector<int>{1, 11, -11, -1}));
    test::RunFrames(s, 1);
    heard.clear();
    hits.Invoke(2); // the destroyed owner is not called; the subscribed ones are
    EXPECT_EQ(heard, (std::vector<int>{-2, 1002, 1002}));

    // A handler that clears the list: the rest of this Invoke calls nothing more.
    Broadcast cleared;
    int calls = 0;
    cleared.Subscribe(other, [&] {
        ++calls;
        cleared.Clear();
    });
    cleared.Subscribe(other, [&] { ++calls; });
    cleared.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cleared.size(), 0u);
    (void)keeper;
}
