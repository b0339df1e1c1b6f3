// The pooled containers: capacity rules, recycling and index checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "voice/containers/big_array.h"
#include "voice/containers/fast_list.h"
#include "voice/containers/temp_array.h"
#include "voice/voice_packet_wrapper.h"

namespace tabla::voice {
namespace {

// When a list has to grow, the results fit (n / 128 + 1) * 128: 256 gives 384 and 1000 gives 1024.
// Asking for 128 stays at 128, which fits a list that already has that much room.
TEST(FastListTest, CapacityGrowsInStepsOf128) {
  struct Case {
    size_t ensure, capacity;
  } cases[] = {{0, 128}, {100, 128}, {128, 128}, {129, 256}, {256, 384}, {1000, 1024}};
  for (const Case& c : cases) {
    // The list of the previous round went back to the pool with its larger capacity; without this,
    // Obtain could hand it out again.
    FastList<float>::ClearPool();
    auto list = FastList<float>::Obtain();
    list->EnsureCapacity(c.ensure);
    EXPECT_EQ(list->Capacity(), c.capacity) << c.ensure;
  }
  FastList<float>::ClearPool();
  auto grown = FastList<float>::Obtain(0);
  for (int i = 0; i < 129; ++i) grown->Add(static_cast<float>(i));
  EXPECT_EQ(grown->Capacity(), 256u);
  EXPECT_EQ(grown->Count(), 129u);
}

TEST(FastListTest, AReleasedListComesBackEmptyWithItsCapacity) {
  FastList<VoicePacketWrapper>::ClearPool();
  // Kept only to compare addresses, to show that the same storage comes back.
  const VoicePacketWrapper* items;
  {
    auto list = FastList<VoicePacketWrapper>::Obtain(300);
    list->Add({7, 16, {1, 2, 3}});
    items = list->Items();
    EXPECT_EQ(FastList<VoicePacketWrapper>::PoolSize(), 0u);
  }
  EXPECT_EQ(FastList<VoicePacketWrapper>::PoolSize(), 1u);
  auto again = FastList<VoicePacketWrapper>::Obtain();
  EXPECT_EQ(again->Items(), items);
  EXPECT_EQ(again->Count(), 0u);
  // The request for 300 was rounded up to 384, and recycling keeps that capacity although the
  // second Obtain asked for none.
  EXPECT_EQ(again->Capacity(), 384u);
  // Types that own memory have their slots reset.
  EXPECT_TRUE(again->Items()[0].RawData.empty());
  EXPECT_EQ(FastList<VoicePacketWrapper>::PoolSize(), 0u);
}

TEST(FastListTest, IndicesAndRangesOutsideTheListThrow) {
  auto list = FastList<uint8_t>::Obtain();
  const uint8_t bytes[] = {1, 2, 3, 4, 5};
  list->AddRange(bytes);
  // Index 5 equals the count, so the check goes by the elements in use and not by the capacity.
  EXPECT_THROW((*list)[5], std::out_of_range);
  EXPECT_THROW((*list)[-1], std::out_of_range);
  // Starting at 3, only two elements remain, so removing three is refused. The final contents show
  // that the refused calls changed nothing.
  EXPECT_THROW(list->RemoveRange(3, 3), std::out_of_range);
  EXPECT_THROW(list->RemoveRange(-1, 1), std::out_of_range);
  list->RemoveRange(1, 2);
  EXPECT_EQ(list->ToArray(), (std::vector<uint8_t>{1, 4, 5}));
}

TEST(TempArrayTest, ArraysAreRecycledByExactLength) {
  uint8_t* first;
  {
    auto lease = TempArray<uint8_t>::Obtain(9);
    first = lease.data();
    lease[0] = 42;
  }
  auto same = TempArray<uint8_t>::Obtain(9);
  EXPECT_EQ(same.data(), first);
  EXPECT_EQ(same[0], 42) << "a recycled array keeps what its last user left";
  // Length 10 is not served from the array of length 9, and its zero shows a new array starts
  // cleared.
  auto other = TempArray<uint8_t>::Obtain(10);
  EXPECT_NE(other.data(), first);
  EXPECT_EQ(other[0], 0);
  // The only array of length 9 is still leased by `same`, so none is pooled.
  EXPECT_EQ(TempArray<uint8_t>::Pooled(9), 0u);
}

TEST(BigArrayTest, ResizeDoublesTheNeedAndNeverShrinks) {
  BigArray<float> array(256, 0);
  EXPECT_EQ(array.Items().size(), 256u);
  array.Resize(300);
  // 300 does not fit in 256, so the storage becomes 2 * 300.
  EXPECT_EQ(array.Items().size(), 600u);
  array[299] = 1.5f;
  array.Resize(10);
  EXPECT_EQ(array.Items().size(), 600u);
  EXPECT_EQ(array.Length(), 10u);
  EXPECT_NO_THROW(array[9]);
  // Indexing is checked against the length of 10, though the storage still holds 600. Items()
  // bypasses that limit, which is how the old value at 299 can be read below.
  EXPECT_THROW(array[10], std::out_of_range);
  EXPECT_EQ(array.Items()[299], 1.5f);
}

}  // namespace
}  // namespace tabla::voice
