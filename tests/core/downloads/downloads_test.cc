// Script downloads from a server on 127.0.0.1: texts, images with their file cache, videos, and the
// bookkeeping of running downloads by URL.
#include <gtest/gtest.h>

#include <atomic>
#include <ostream>

#include "core/downloads/bind_downloads.h"
#include "core/downloads/www_file_util.h"
#include "core/lua/lua_module.h"
#include "engine/base/files.h"
#include "engine/lua/state.h"
#include "engine/ui/core/ui_texture.h"
#include "support/host_fixture.h"
#include "support/lua_test_util.h"
#include "support/media_image_peers.h"
#include "support/web_test_server.h"

namespace tabla {
namespace {

class DownloadsTest : public testing::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    LuaBindings::Add(&BindDownloads);
    server.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello there", "text/plain");
    });
    server.server().Get("/image.png", [this](const httplib::Request&, httplib::Response& res) {
      ++image_requests;
      res.set_content(png.file, "image/png");
    });
    server.server().Get("/garbage.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("these bytes are no image", "image/png");
    });
    server.server().Get("/video", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(video, "video/mp4");
    });
    server.server().Get("/stall",
                        [this](const httplib::Request&, httplib::Response&) { server.HoldUntilReleased(); });
    server.Start();
    for (const auto& image : testing::PythonPngs())
      if (image.width > 2 && image.height > 2) {
        png = image;
        break;
      }
    StartRoot();
    ASSERT_TRUE(RunUntilEvent("script OnStart"));
  }
  void TearDown() override {
    server.Release();
    HostFixture::TearDown();
    WWWFileUtil::Destroy();
    LuaBindings::Clear();
  }
  // The "script OnTextDownload/OnTextureDownload url ..." entries.
  std::vector<std::string> Reports() const {
    std::vector<std::string> out;
    for (const auto& e : journal.events)
      if (e.rfind("script OnText", 0) == 0) out.push_back(e);
    return out;
  }
  bool RunUntilReports(size_t count) {
    return RunUntil([&] { return Reports().size() >= count; });
  }

  testing::WebTestServer server;
  testing::PeerImage png;
  std::atomic<int> image_requests{0};
  std::string video;
};

TEST_F(DownloadsTest, TextsReportTheirBodyOrTheRequestsError) {
  engine::Settings::Global().Set("core.downloadTimeoutSeconds", 0.5);
  WWWFileUtil::DownloadText(server.Url("/hello"));
  ASSERT_TRUE(RunUntilReports(1));
  WWWFileUtil::DownloadText(server.Url("/missing"));
  ASSERT_TRUE(RunUntilReports(2));
  WWWFileUtil::DownloadText(server.Url("/stall"));
  ASSERT_TRUE(RunUntilReports(3));
  EXPECT_EQ(Reports(), (std::vector<std::string>{
                           "script OnTextDownload " + server.Url("/hello") + " 2 hello there",
                           "script OnTextDownload " + server.Url("/missing") + " 3 HTTP/1.1 404 Not Found",
                           "script OnTextDownload " + server.Url("/stall") + " 3 Request timeout"}));
  EXPECT_FALSE(WWWFileUtil::Instance()->IsDownloading(server.Url("/hello")));
  const auto warnings = env.Messages(engine::LogType::Warning);
  EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                      "GetText Error: HTTP/1.1 404 Not Found. url=" + server.Url("/missing")),
            warnings.end());
}

TEST_F(DownloadsTest, AnImageDecodesToItsSizeIsCachedAsServedAndIsThenServedFromTheCache) {
  ASSERT_FALSE(png.file.empty());
  const std::string cache = (env.dir / "cache/img/a.png").string();
  WWWFileUtil::DownloadTexture(server.Url("/image.png"), cache);
  ASSERT_TRUE(RunUntilReports(1));
  ASSERT_EQ(Reports()[0].rfind("script OnTextureDownload " + server.Url("/image.png") + " 2 ", 0), 0u)
      << Reports()[0];
  engine::Texture2D* texture = WWWFileUtil::Instance()->TextureOf(server.Url("/image.png"));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), png.width);
  EXPECT_EQ(texture->height(), png.height);
  EXPECT_EQ(texture->anisoLevel, 3);
  testing::WriteFile(env.dir / "served.png", png.file);
  EXPECT_EQ(testing::RunCommand("cmp " + cache + " " + (env.dir / "served.png").string()), 0);

  const double start = world->frame_time().time;
  LuaModule::instance()->lua()->DoString("WWWFileUtil.DownloadTexture('" + server.Url("/image.png") + "', '" +
                                         cache + "')");
  ASSERT_TRUE(RunUntilReports(2));
  EXPECT_EQ(image_requests, 1);
  EXPECT_GE(journal.times.back() - start, 0.03);
  EXPECT_LT(journal.times.back() - start, 0.1);
  EXPECT_EQ(Reports()[1].rfind("script OnTextureDownload " + server.Url("/image.png") + " 2 ", 0), 0u);
}

TEST_F(DownloadsTest, FailedImagesReportOnTheTextRoadAndCacheNothing) {
  const std::string cache = (env.dir / "cache/bad.png").string();
  LuaModule::instance()->lua()->DoString("WWWFileUtil.DownloadTexture('" + server.Url("/missing.png") +
                                         "', nil)");
  WWWFileUtil::DownloadTexture(server.Url("/garbage.png"), cache);
  ASSERT_TRUE(RunUntilReports(2));
  std::sort(journal.events.begin(), journal.events.end());
  const auto reports = Reports();
  EXPECT_EQ(reports[0].rfind("script OnTextDownload " + server.Url("/garbage.png") + " 3 ", 0), 0u)
      << reports[0];
  EXPECT_GT(reports[0].size(), ("script OnTextDownload " + server.Url("/garbage.png") + " 3 ").size());
  EXPECT_EQ(reports[1], "script OnTextDownload " + server.Url("/missing.png") + " 3 HTTP/1.1 404 Not Found");
  EXPECT_FALSE(engine::files::Exists(cache));

  testing::WriteFile(cache, "a cache file that is no image");
  WWWFileUtil::DownloadTexture(server.Url("/image.png"), cache);
  ASSERT_TRUE(RunUntilReports(3));
  EXPECT_EQ(
      Reports()[2].rfind(
          "script OnTextDownload " + server.Url("/image.png") + " 3 Read Native Texture Error. err=", 0),
      0u)
      << Reports()[2];
}

TEST_F(DownloadsTest, AShorterVideoOverALongerOneLeavesExactlyTheNewBytes) {
  const std::string file = (env.dir / "videos/intro.mp4").string();
  video = std::string(50000, 'L');
  WWWFileUtil::DownloadMP4(server.Url("/video"), file);
  ASSERT_TRUE(RunUntilReports(1));
  video = "short video";
  WWWFileUtil::DownloadMP4(server.Url("/video"), file);
  ASSERT_TRUE(RunUntilReports(2));
  EXPECT_EQ(Reports()[1], "script OnTextDownload " + server.Url("/video") + " 2 Success");
  EXPECT_EQ(testing::ReadFile(file), "short video");
  EXPECT_EQ(engine::files::ListFiles(env.dir / "videos").size(), 1u);
}

// A script's coroutine takes the URL of a running download over; the download's end must leave the
// script's entry, so that the script can still stop its coroutine through it.
TEST_F(DownloadsTest, ADownloadEndingAfterATakeOverLeavesTheNewEntry) {
  const std::string url = server.Url("/hello");
  WWWFileUtil::DownloadText(url);
  LuaModule::instance()->lua()->DoString(R"(
    ticks = 0
    local co = coroutine.start(function() while true do ticks = ticks + 1; coroutine.step() end end)
    WWWFileUtil.Instance:AddDownloadCoroutine(")" +
                                         url + R"(", co)
  )");
  const auto warnings = env.Messages(engine::LogType::Warning);
  EXPECT_NE(std::find(warnings.begin(), warnings.end(), "当前已有当前url" + url + ", 将会覆盖掉!"),
            warnings.end());
  ASSERT_TRUE(RunUntilReports(1));
  EXPECT_EQ(Reports()[0], "script OnTextDownload " + url + " 2 hello there");
  ASSERT_TRUE(WWWFileUtil::Instance()->IsDownloading(url));
  LuaModule::instance()->lua()->DoString("WWWFileUtil.Instance:RemoveDownloadCoroutine('" + url +
                                         "', true); stopped_at = ticks");
  EXPECT_FALSE(WWWFileUtil::Instance()->IsDownloading(url));
  Frames(3);
  EXPECT_EQ(testing::LuaEval<int>(*LuaModule::instance()->lua(), "ticks - stopped_at"), 0);
}

TEST_F(DownloadsTest, AStoppedDownloadNeverReports) {
  const std::string url = server.Url("/hello");
  WWWFileUtil::DownloadText(url);
  WWWFileUtil::Instance()->RemoveDownloadCoroutine(url, true);
  Frames(10);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(DownloadsTest, ScriptsRegisterTheirOwnCoroutinesAndStopThem) {
  LuaModule::instance()->lua()->DoString(R"(
    ticks = 0
    local co = coroutine.start(function() while true do ticks = ticks + 1; coroutine.step() end end)
    WWWFileUtil.Instance:AddDownloadCoroutine("mine", co)
    WWWFileUtil.Instance:AddDownloadCoroutine("nothing", nil)
  )");
  Frames(3);
  LuaModule::instance()->lua()->DoString(R"(
    WWWFileUtil.Instance:RemoveDownloadCoroutine("nothing", true)
    WWWFileUtil.Instance:RemoveDownloadCoroutine("mine", true)
    stopped_at = ticks
  )");
  Frames(3);
  EXPECT_EQ(testing::LuaEval<int>(*LuaModule::instance()->lua(), "ticks - stopped_at"), 0);
  EXPECT_GT(testing::LuaEval<int>(*LuaModule::instance()->lua(), "stopped_at"), 2);
}

TEST_F(DownloadsTest, ACacheFileBecomesTheMainTextureOfATextureWidget) {
  auto* widget = engine::GameObject::Create("Picture")->AddComponent<engine::ui::UITexture>();
  const std::string good = (env.dir / "cache/good.png").string(), bad = (env.dir / "cache/bad.png").string();
  testing::WriteFile(good, png.file);
  testing::WriteFile(bad, "no image at all");
  EXPECT_FALSE(WWWFileUtil::SetTextureFromCache(widget, (env.dir / "cache/none.png").string()));
  EXPECT_TRUE(Errors().empty());
  EXPECT_FALSE(WWWFileUtil::SetTextureFromCache(widget, bad));
  EXPECT_FALSE(WWWFileUtil::SetTextureFromCache(nullptr, good));
  EXPECT_EQ(Errors().size(), 2u);
  EXPECT_EQ(widget->mainTexture(), nullptr);
  ASSERT_TRUE(WWWFileUtil::SetTextureFromCache(widget, good));
  auto* texture = dynamic_cast<engine::Texture2D*>(widget->mainTexture().get());
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), png.width);
  EXPECT_EQ(texture->height(), png.height);
}

TEST(ChangeURLToNativeTest, Table) {
  const struct {
    std::string url;
    bool result;
    std::string native;  // "unchanged" when left as it was
  } cases[] = {{"http://h/a/b.png?x", true, "ab.pngx"}, {"abc", false, "unchanged"},
               {"abcdefgh", false, "abcdefgh"},         {"x//b", false, "unchanged"},
               {"ab/c.png", true, "abc.png"},           {"/abcdefgh", false, "unchanged"},
               {"http://cdn/img/", true, "img"}};
  for (const auto& c : cases) {
    std::string native = "unchanged";
    EXPECT_EQ(WWWFileUtil::ChangeURLToNative(c.url, &native), c.result) << c.url;
    EXPECT_EQ(native, c.native) << c.url;
  }
}

}  // namespace
}  // namespace tabla
