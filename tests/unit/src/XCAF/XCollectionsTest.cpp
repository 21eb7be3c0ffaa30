#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CFMethods/CFFunctions.h"
#include "XCAF/XDataArray.h"
#include "XCAF/XSerialMap.h"
#include "XCAF/XSerialSet.h"

namespace {

struct Point {
  int x, y;
};

// Compares by value and counts the records it releases.
class PointList : public XDataArray<Point> {
 public:
  PointList() : XDataArray<Point>(kCFAllocatorDefault) {}
  ~PointList() override { RemoveAll(); }
  Point CopyData(const Point& in) override { return in; }
  void ReleaseData(Point*) override { ++mReleased; }
  CFStringRef CopyDataDescription(const Point* in) override {
    return CreateStringWithFormat(CFSTR("(%d,%d)"), in->x, in->y);
  }
  bool IsDataEqual(const Point* a, const Point* b) override { return a->x == b->x && a->y == b->y; }
  int mReleased = 0;
};

TEST(XDataArray, IndexOfComparesByValue) {
  PointList list;
  list.Append({1, 2});
  list.Append({3, 4});
  Point probe = {3, 4};
  EXPECT_EQ(list.IndexOf(probe), 1);
  EXPECT_EQ(list.IndexOf(Point{9, 9}), -1);
  list[0].x = 7;  // modifiable in place
  EXPECT_EQ(list.Get(0).x, 7);
}

TEST(XDataArray, CopiesAreIndependentAndReleaseEachRecordOnce) {
  PointList source;
  source.Append({1, 1});
  source.Append({2, 2});
  source.Append({3, 3});
  PointList copy;
  copy = source;
  copy.Remove(1);
  EXPECT_EQ(source.GetCount(), 3);
  EXPECT_EQ(copy.GetCount(), 2);
  EXPECT_EQ(copy.mReleased, 1);
  EXPECT_EQ(source.mReleased, 0);
  // The copy's records call back into the copy, not the source.
  copy.RemoveAll();
  EXPECT_EQ(copy.mReleased, 3);
  EXPECT_EQ(source.mReleased, 0);
}

TEST(XDataArray, SortsByTheGivenComparison) {
  PointList list;
  for (int x : {3, 1, 2}) list.Append({x, 0});
  list.Sort([](const Point* a, const Point* b) {
    return a->x < b->x ? kCFCompareLessThan : (a->x > b->x ? kCFCompareGreaterThan : kCFCompareEqualTo);
  });
  EXPECT_EQ(list[0].x, 1);
  EXPECT_EQ(list[2].x, 3);
  list.Exchange(0, 2);
  EXPECT_EQ(list[0].x, 3);
}

struct Owned {
  explicit Owned(int* c) : count(c) {}
  virtual ~Owned() { ++*count; }
  int* count;
};

TEST(XSerialMap, AddNeverReplacesAndValuesComeInKeyOrder) {
  XSerialMap<unsigned int, const char*> map(false);
  EXPECT_TRUE(map.Add(7, "seven"));
  EXPECT_TRUE(map.Add(2, "two"));
  EXPECT_TRUE(map.Add(5, "five"));
  EXPECT_FALSE(map.Add(5, "FIVE"));
  const char* got = nullptr;
  EXPECT_TRUE(map.Get(5, &got));
  EXPECT_STREQ(got, "five");
  EXPECT_TRUE(map.Get(2, nullptr));
  EXPECT_FALSE(map.Get(3, &got));
  std::vector<const char*> values;
  map.GetValues(values);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_STREQ(values[0], "two");
  EXPECT_STREQ(values[1], "five");
  EXPECT_STREQ(values[2], "seven");
  std::string visited;
  map.ForEach([](const unsigned int& k, const char* const&, void* c) { *static_cast<std::string*>(c) += char('0' + k); },
              &visited);
  EXPECT_EQ(visited, "257");
}

TEST(XSerialMap, DeletesValuesOnlyWhenItOwnsThem) {
  int deleted = 0;
  Owned a(&deleted), b(&deleted);
  {
    XSerialMap<unsigned int, Owned*> borrowing(false);
    borrowing.Add(1, &a);
    borrowing.Add(2, &b);
  }
  EXPECT_EQ(deleted, 0);
  {
    XSerialMap<unsigned int, Owned*> owning(true);
    owning.Add(1, new Owned(&deleted));
    owning.Add(2, new Owned(&deleted));
    owning.Add(3, nullptr);
  }
  EXPECT_EQ(deleted, 2);
}

TEST(XSerialSet, AddAndRemoveReportWhatChanged) {
  XSerialSet<unsigned int> set;
  EXPECT_TRUE(set.AddValue(4));
  EXPECT_FALSE(set.AddValue(4));
  set.RemoveValue(9);
  EXPECT_TRUE(set.ContainsValue(4));
  set.AddValue(1);
  XSerialSet<unsigned int> copy(set);
  set.RemoveValue(4);
  std::vector<unsigned int> values;
  copy.GetValues(values);
  EXPECT_EQ(values, (std::vector<unsigned int>{1, 4}));
  EXPECT_FALSE(set.ContainsValue(4));
}

}  // namespace
