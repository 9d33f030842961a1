/*
 * Pins the registry's contract of one value per type. The first manage of a type returns true and
 * stays, and later ones for that type return false. get gives nullptr for a type never managed,
 * and the pointer it gives stays the same while other types are added. The shared_ptr case shows
 * that a refused value is destroyed at once and the kept one lives as long as the registry.
 */
#include "shell/ipc/state_registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace corvantis::shell {
namespace {

struct Counter {
  int value;
};

TEST(StateRegistry, FirstValueOfATypeStays) {
  StateRegistry registry;
  EXPECT_EQ(registry.get<Counter>(), nullptr);
  EXPECT_TRUE(registry.manage(Counter{1}));
  EXPECT_FALSE(registry.manage(Counter{2}));
  ASSERT_NE(registry.get<Counter>(), nullptr);
  EXPECT_EQ(registry.get<Counter>()->value, 1);
}

TEST(StateRegistry, TypesAreKeptApart) {
  StateRegistry registry;
  EXPECT_TRUE(registry.manage(Counter{7}));
  EXPECT_TRUE(registry.manage(std::string("texto")));
  EXPECT_EQ(registry.get<Counter>()->value, 7);
  EXPECT_EQ(*registry.get<std::string>(), "texto");
  EXPECT_EQ(registry.get<int>(), nullptr);
}

TEST(StateRegistry, RejectedValueIsDroppedAndKeptOneLivesWithTheRegistry) {
  auto kept = std::make_shared<int>(1);
  auto dropped = std::make_shared<int>(2);
  std::weak_ptr<int> kept_watch = kept, dropped_watch = dropped;
  {
    StateRegistry registry;
    EXPECT_TRUE(registry.manage(std::move(kept)));
    EXPECT_FALSE(registry.manage(std::move(dropped)));
    EXPECT_TRUE(dropped_watch.expired());
    EXPECT_FALSE(kept_watch.expired());
  }
  EXPECT_TRUE(kept_watch.expired());
}

TEST(StateRegistry, PointerStaysValidAfterMoreRegistrations) {
  StateRegistry registry;
  registry.manage(Counter{3});
  // Kept so the pointer can be compared after a std::string and a double are registered.
  Counter* first = registry.get<Counter>();
  registry.manage(std::string("a"));
  registry.manage(3.5);
  EXPECT_EQ(registry.get<Counter>(), first);
}

}  // namespace
}  // namespace corvantis::shell
