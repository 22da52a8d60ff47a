/*
 * Registers the bridge's own component types and the fixture's once, before the tests run.
 */
#include <gtest/gtest.h>

#include "BridgeFixture.h"
#include "ecs_bridge/BridgeComponents.h"

namespace {

class RegisterComponents : public testing::Environment {
public:
    void SetUp() override {
        kel::BridgeComponents::Register();
        bridge_test::TestComponents::Register();
    }
};

// Added during static initialisation, before the tests start. GoogleTest takes ownership of the
// environment, so nothing here deletes it.
[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new RegisterComponents);

}  // namespace
