#include "driver/name_list.h"

#include <gtest/gtest.h>

#include <string>

namespace tagwrt {
namespace {

// Exactly the names added, each once, whatever their order; a name ends
// at a NUL, as a file name does.
TEST(NameList, HoldsExactlyTheNamesAdded) {
  NameList list;
  for (const char* name : {"sub/b.src", "a.src", "ab", "a.src", "", "b.src"}) {
    add_name(list, name);
  }
  add_name(list, std::string("c.src\0d.src", 11));
  settle(list);
  EXPECT_EQ(6u, list.starts.size());
  for (const char* name : {"a.src", "ab", "", "b.src", "sub/b.src", "c.src"}) {
    EXPECT_TRUE(holds(list, name)) << name;
  }
  for (const char* name : {"a", "a.sr", "a.src ", "./a.src", "d.src", "sub"}) {
    EXPECT_FALSE(holds(list, name)) << name;
  }
  EXPECT_FALSE(holds(list, std::string("c.src\0d.src", 11)));
}

}  // namespace
}  // namespace tagwrt
