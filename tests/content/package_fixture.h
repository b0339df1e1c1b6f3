// A published content tree, a package over temporary folders and helpers to drive it: the content
// is written and published by the publisher; a server is started by each test.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "content/package/asset_package.h"
#include "engine/scene/world.h"
#include "publisher.h"
#include "support/core_env.h"
#include "support/temp_dir.h"

namespace tabla::testing {

// Bytes that do not compress (xorshift), so that a bundle keeps their size.
inline std::string RandomBytes(size_t n, std::uint32_t seed) {
  std::string out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    out += static_cast<char>(seed & 0xFF);
  }
  return out;
}

// Steps the world until `condition` holds, at most 20 s of real time (transfers run in real time).
inline void StepUntil(engine::World& world, const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition() && std::chrono::steady_clock::now() < deadline) {
    world.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(condition()) << "timed out";
}

class PackageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    public_key_ = publish::GenerateKey(env.dir / "key.pem");
    WriteFile(env.dir / "in/publish.json",
              R"({"bundles": [{"name": "lua", "patterns": ["Assets/Scripts_lua/**"]},
                              {"name": "art", "patterns": ["Assets/Art/**"]},
                              {"name": "config", "patterns": ["Assets/Arts/**"]}],
                  "groups": {"core": ["lua", "config"], "art": ["art"], "both": ["lua", "art"]}})");
    WriteFile(env.dir / "in/Assets/Arts/Config/Runtime/GroupInfoConfig.asset",
              R"({"$type": "GroupInfo", "allGroup": [{"GroupName": "core", "IsAutoDownload": false},
                  {"GroupName": "art", "IsAutoDownload": true}, {"GroupName": "both", "IsAutoDownload": false}],
                  "preloadGroup": ["core"], "preloadAsset": [], "isCompletePkg": false})");
    WriteFile(env.dir / "in/Assets/Scripts_lua/Main.lua", "function Main() return 'r1' end");
    WriteFile(env.dir / "in/Assets/Art/big.bytes", RandomBytes(40000, 2463534242u));
  }

  void TearDown() override { content::AssetPackage::Reset(); }

  publish::PublishResult Publish() {
    return publish::Publish({env.dir / "in", tree(), env.dir / "key.pem", base_url_, {}});
  }
  std::filesystem::path tree() const { return env.dir / "tree"; }
  std::filesystem::path bundles() const { return env.data() / "Bundles"; }

  // A package over the app's folders that may fetch from loopback http.
  content::AssetPackage& MakePackage(int stall_seconds = 30) {
    content::PackageOptions o;
    o.download_folder = bundles();
    o.builtin_folder = env.app() / "StreamingAssets/Bundles";
    o.public_key = public_key_;
    o.transfers.allow_loopback_http = true;
    o.transfers.stall_seconds = stall_seconds;
    content::AssetPackage::Reset(std::make_unique<content::AssetPackage>(o));
    auto& package = content::AssetPackage::Get();
    package.Initialize();
    return package;
  }

  // Pumps until the operation is done (at most 30 s of real time).
  static void Await(content::AssetPackage& package, const std::shared_ptr<content::Operation>& op) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!op->isDone() && std::chrono::steady_clock::now() < deadline) {
      package.Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(op->isDone()) << "the operation did not end";
  }
  // The update check and the manifest's download.
  void UpdateToServer(content::AssetPackage& package) {
    auto check = package.UpdateVersion();
    Await(package, check);
    ASSERT_EQ(check->status(), content::OpStatus::Succeed) << check->error();
    auto set = check->CreateDownload();
    set->Begin();
    Await(package, set);
    ASSERT_EQ(set->status(), content::OpStatus::Succeed) << set->error();
  }
  std::shared_ptr<content::FileSet> DownloadGroups(content::AssetPackage& package,
                                                   std::vector<std::string> groups) {
    auto size = package.SizeByGroups(groups);
    auto set = size->CreateDownload();
    set->Begin();
    Await(package, set);
    return set;
  }
  std::string BundleFile(const std::string& name) const {
    auto text = ReadFile(tree() / ("manifest_r" + std::to_string(revision_) + ".json"));
    const nlohmann::json manifest = nlohmann::json::parse(text);
    for (const auto& b : manifest["bundles"])
      if (b["name"] == name) return b["sha256"].get<std::string>() + ".bundle";
    return "";
  }

  CoreEnv env;
  std::string public_key_;
  std::string base_url_ = "http://127.0.0.1:1/";
  int revision_ = 1;
};

}  // namespace tabla::testing
