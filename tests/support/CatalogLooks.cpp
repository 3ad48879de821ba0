// The game hands the bike catalog's looks to its pictures once at start; every test sees the same pictures.
#include <gtest/gtest.h>

#include "scenes/BikeBuilder.hpp"

namespace {

class CatalogLooks : public ::testing::Environment {
 public:
  void SetUp() override { game::BikeBuilder::ShareCatalogLooks(); }
};

[[maybe_unused]] ::testing::Environment* const kCatalogLooks = ::testing::AddGlobalTestEnvironment(new CatalogLooks);

}  // namespace
