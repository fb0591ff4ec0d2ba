/*
 * Checks that the ENOENT message puts the operation and path before the reason.
 */
#include "common/system_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace vp {
namespace {

TEST(SystemError, NamesOperationAndPathBeforeTheReason) {
  EXPECT_EQ("open plan.vorplex: No such file or directory",
            systemError("open", "plan.vorplex", ENOENT));
}

}  // namespace
}  // namespace vp
