#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "core/PooledArray.h"

namespace {

struct Item {
  int value = -1;
};

// Records added one by one, after a reserve and past it, across many blocks: each keeps its
// address and its value while the array grows, and the array lists them in order.
TEST(PooledArray, RecordsKeepTheirAddressesAndOrderWhileTheArrayGrows) {
  for (const std::size_t reserved : {std::size_t{0}, std::size_t{5}, std::size_t{40}}) {
    PooledArray<Item> array;
    array.reserve(reserved);
    std::vector<const Item*> addresses;
    for (int i = 0; i < 5000; ++i) {
      Item& added = array.Add(Item{i});
      addresses.push_back(&added);
      if (i == 20) {
        array.reserve(3000);  // a second reserve while a block is part used
      }
    }
    ASSERT_EQ(array.size(), addresses.size());
    int expected = 0;
    for (const Item* item : array) {
      ASSERT_EQ(item, addresses[expected]) << "reserved " << reserved;
      ASSERT_EQ(item->value, expected) << "reserved " << reserved;
      ++expected;
    }
  }
}

TEST(PooledArray, AddWithoutValueGivesADefaultRecordAndMovingKeepsAddresses) {
  PooledArray<Item> array;
  EXPECT_TRUE(array.empty());
  const Item* first = &array.Add();
  EXPECT_EQ(array[0]->value, -1);
  PooledArray<Item> moved = std::move(array);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0], first);
}

}  // namespace
