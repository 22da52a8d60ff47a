/*
 * Registers the test component list from a global googletest environment, so ids exist before the
 * first test.
 */
#include "TestComponents.h"

#include <gtest/gtest.h>

namespace {

class RegisterComponents : public testing::Environment {
public:
    void SetUp() override { ecs_test::TestComponentList::Register(); }
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new RegisterComponents);

}  // namespace
