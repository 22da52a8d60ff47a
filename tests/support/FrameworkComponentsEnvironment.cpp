// Linked into the test programs whose cases need the framework's components registered before they run.
#include <gtest/gtest.h>

#include "framework/FrameworkComponents.h"

namespace {

class RegisterComponents : public testing::Environment {
public:
    void SetUp() override { kel::FrameworkComponents::Register(); }
};
[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new RegisterComponents);

}  // namespace
