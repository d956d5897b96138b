// While it lives, file permissions bind the test as they bind an ordinary user, also when
// the tests run as root (who may write into any directory): root takes the effective user
// nobody meanwhile.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

namespace tool_test {

class AsOrdinaryUser {
 public:
  AsOrdinaryUser() : wasRoot_(geteuid() == 0) {
    if (wasRoot_) {
      EXPECT_EQ(seteuid(kNobody), 0);
    }
  }
  ~AsOrdinaryUser() {
    if (wasRoot_) {
      EXPECT_EQ(seteuid(0), 0);
    }
  }
  AsOrdinaryUser(const AsOrdinaryUser&) = delete;
  AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

 private:
  static constexpr uid_t kNobody = 65534;
  bool wasRoot_;
};

}  // namespace tool_test
