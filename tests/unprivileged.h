// SPDX-License-Identifier: MIT
// Running part of a test as an unprivileged user (POSIX only).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

// Root may write into any folder whatever its mode, so a check of a folder the
// game may not write runs as an unprivileged user for the life of this guard.
class Unprivileged {
 public:
  Unprivileged() {
    if (geteuid() == 0)
      switched = seteuid(65534) == 0;
  }
  ~Unprivileged() {
    if (switched) {
      EXPECT_EQ(seteuid(0), 0);
    }
  }
  Unprivileged(const Unprivileged&) = delete;
  Unprivileged& operator=(const Unprivileged&) = delete;

 private:
  bool switched = false;
};
