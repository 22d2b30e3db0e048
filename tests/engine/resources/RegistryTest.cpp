/*
 * Looks up a component and a record by short name and a data type by its C++ type, and expects
 * null for an unknown name.
 */
#include <gtest/gtest.h>

#include "TestTypes.h"
#include "engine/resources/TypeRegistry.h"

namespace {
TEST(TypeRegistry, KnowsRegisteredTypesByShortName) {
    const auto& registry = engine::TypeRegistry::Instance();
    ASSERT_NE(registry.Find("Everything"), nullptr);
    EXPECT_EQ(registry.Find("Everything")->kind(), engine::TypeKind::Component);
    EXPECT_EQ(registry.Find<engine::test::Catalogue>()->name(), "Catalogue");
    EXPECT_EQ(registry.Find("Condition")->kind(), engine::TypeKind::Record);
    EXPECT_EQ(registry.Find("Nothing"), nullptr);
}
}  // namespace
