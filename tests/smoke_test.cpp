/*
 * Starts a headless machine and checks that its program is still running.
 */
#include <gtest/gtest.h>
#include "host/headless/headless_pc.h"
TEST(Smoke, StartsAndExits) {
  HeadlessPc pc;
  pc.Start();
  EXPECT_FALSE(pc.Ended());
}
