// The fixture of the pb tests: the game.proto and legacy.proto fixtures compiled by protoc once per
// suite, and a fresh Lua state per test with them loaded. Header-only, for the Lua-linked tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "support/pb_lua.h"
#include "support/pb_protoc.h"

namespace tabla::testing {

class PbFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    protoc_ =
        std::make_unique<Protoc>(PbFixtureDir(), std::vector<std::string>{"game.proto", "legacy.proto"});
  }
  static void TearDownTestSuite() { protoc_.reset(); }
  // The descriptor set is in the global `schema` of the test's state.
  void SetUp() override {
    lua.SetString("schema", protoc_->DescriptorSet());
    ASSERT_EQ(lua.Run("assert(pb.load(schema))"), "");
  }

  static inline std::unique_ptr<Protoc> protoc_;
  PbLua lua;
};

}  // namespace tabla::testing
