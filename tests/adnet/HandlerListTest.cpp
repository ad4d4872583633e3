/*
 * The tests pin down who owns a registration: the token returned by add() does, so a handler
 * leaves with its token, and a token that outlives its list simply turns inactive. They also fix
 * what an emit does when a handler changes the list while it runs, and how allAgree combines
 * answers. Handlers record their calls in locals captured by reference, and the tests compare
 * those records.
 */
#include "eng/ads/HandlerList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using eng::ads::HandlerList;
using eng::ads::Subscription;

TEST(HandlerList, TokenKeepsTheHandlerUntilDestroyedResetOrReplaced) {
    HandlerList<void(int)> list;
    std::vector<int> got;
    {
        Subscription token = list.add([&](int v) { got.push_back(v); });
        EXPECT_TRUE(token.active());
        list.emit(1);
        // The move hands the registration over, so emit(2) still reaches the handler although
        // token is inactive. Both tokens end at the brace, which is why 3 is never recorded.
        Subscription moved = std::move(token);
        EXPECT_FALSE(token.active());
        EXPECT_TRUE(moved.active());
        list.emit(2);
    }
    list.emit(3);
    EXPECT_EQ(got, (std::vector<int>{1, 2}));
    EXPECT_EQ(list.size(), 0u);

    Subscription a = list.add([&](int v) { got.push_back(10 + v); });
    a = list.add([&](int v) { got.push_back(20 + v); });  // the first handler goes
    list.emit(4);
    a.reset();
    list.emit(5);
    EXPECT_EQ(got, (std::vector<int>{1, 2, 24}));
}

TEST(HandlerList, HandlersRemovedOrAddedDuringAnEmitWaitForTheNextOne) {
    HandlerList<void()> list;
    std::vector<std::string> calls;
    Subscription second, late;
    Subscription first = list.add([&] {
        calls.push_back("first");
        second.reset();  // removed before its turn in this emit
        first.reset();   // removes itself while running
        late = list.add([&] { calls.push_back("late"); });
    });
    // Registered after first, so its turn would come after first has reset it.
    second = list.add([&] { calls.push_back("second"); });
    list.emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    list.emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST(HandlerList, ATokenMayOutliveItsListAndAnEmptyHandlerRegistersNothing) {
    Subscription token;
    {
        auto list = std::make_unique<HandlerList<void()>>();
        token = list->add([] {});
        EXPECT_TRUE(token.active());
        Subscription none = list->add(nullptr);
        EXPECT_FALSE(none.active());
        EXPECT_EQ(list->size(), 1u);
    }
    EXPECT_FALSE(token.active());
    token.reset();  // the list is gone: nothing to do, no crash
}

TEST(HandlerList, QuestionsAreAgreedUnlessSomeHandlerSaysNo) {
    HandlerList<bool(int)> list;
    EXPECT_TRUE(list.allAgree(1));
    int asked = 0;
    Subscription yes = list.add([&](int) { return ++asked, true; });
    // Agrees only above 5, so 1 is refused and 9 accepted; two handlers asked twice make 4.
    Subscription no = list.add([&](int v) { return ++asked, v > 5; });
    EXPECT_FALSE(list.allAgree(1));
    EXPECT_TRUE(list.allAgree(9));
    EXPECT_EQ(asked, 4);  // every listener is asked
}
