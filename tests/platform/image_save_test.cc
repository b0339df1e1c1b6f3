// Tovenkit's image saves, with the files read back by independent decoders (Python's zlib and
// struct, djpeg).
#include <gtest/gtest.h>

#include "engine/assets/texture.h"
#include "engine/device/screen_buffer.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/ui/input/ui_camera.h"
#include "platform/native/sdk_mgr.h"
#include "platform/platform_env.h"
#include "platform/tovenkit/tovenkit.h"
#include "support/media_image_peers.h"

namespace tabla {
namespace {

using testing::PlatformEnv;

class ImageSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetResolution(64, 32);
    engine::ScreenBuffer::Main().Clear();
    Tovenkit::Instance();
    // Events reach the log as the "not intit SDKMoudle" warning: there is no native module here.
  }
  std::vector<std::string> Raised() const { return env.Raised(); }
  // Steps frames until `n` events were raised (at most 200).
  void RunUntilRaised(size_t n) {
    // Gives up after 200 frames without failing, so callers check the events or files themselves.
    for (int i = 0; i < 200 && Raised().size() < n; ++i) {
      env.sim.Frames(1);
    }
  }
  std::string Data(const std::string& relative) const { return (env.sim.dir / "data" / relative).string(); }

  PlatformEnv env;
};

TEST_F(ImageSaveTest, AScreenshotRectangleIsReadFromTheBottomLeftAndSavedAsPng) {
  // The rectangle covers columns 8 to 23 and, counted from the bottom, rows 4 to 11.
  Tovenkit::SaveScreenshot("shot", "Album", "png", engine::Rect(8, 4, 16, 8));
  RunUntilRaised(1);
  ASSERT_EQ(Raised(), (std::vector<std::string>{R"({"Method":"OnScreenShot","res":true,"path":")" +
                                                Data("Album/shot.png") + "\"}"}));
  int w, h, type;
  std::string rgba, error;
  ASSERT_TRUE(testing::PythonReadPng(testing::ReadFile(Data("Album/shot.png")), &w, &h, &type, &rgba, &error))
      << error;
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 8);
  EXPECT_EQ(type, 2);  // RGB
  // The gradient: red from x, green from y counted from the bottom. The file's first row is the
  // rectangle's top row, screen row 11.
  auto pixel = [&](int x, int row) {
    // The decoder hands back four bytes per pixel even for an RGB file. The cast keeps values
    // above 127 from turning negative where char is signed.
    return std::vector<int>{(uint8_t)rgba[(row * w + x) * 4], (uint8_t)rgba[(row * w + x) * 4 + 1]};
  };
  // Integer division gives red 32 and green 90 at the top left, and red 93 and green 32 at the
  // bottom right. A flipped image would swap the two greens.
  EXPECT_EQ(pixel(0, 0), (std::vector<int>{8 * 255 / 63, 11 * 255 / 31}));
  EXPECT_EQ(pixel(15, 7), (std::vector<int>{23 * 255 / 63, 4 * 255 / 31}));
}

TEST_F(ImageSaveTest, OnlyLowerCasePngIsPngAndTheZeroRectangleIsTheWholeScreen) {
  // The type is compared with its case, so "PNG" falls through to JPEG and the file becomes
  // full.jpg.
  Tovenkit::SaveScreenshot("full", "", "PNG", engine::Rect());
  RunUntilRaised(1);
  std::string jpeg = testing::ReadFile(Data("full.jpg"));
  int w, h;
  std::string rgb;
  ASSERT_TRUE(testing::DjpegToRgb(jpeg, &w, &h, &rgb));
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 32);
}

TEST_F(ImageSaveTest, AFailedWriteRaisesImageSaveErrorThenResFalse) {
  auto texture = engine::Texture2D::Create(4, 4);
  // A file where the folder should be stops any writer, root included.
  testing::WriteFile(Data("blocked"), "a file");
  // The first save fails in the writing, the second is refused for its name before that. Both
  // still complete with res false.
  Tovenkit::SaveImage(texture.get(), "blocked/picture", "png");
  Tovenkit::SaveImage(texture.get(), "../outside", "png");
  // Each save raises two events. Both errors come ahead of both completions, because a completion
  // is held back for half a second.
  RunUntilRaised(4);
  auto raised = Raised();
  ASSERT_EQ(raised.size(), 4u);
  // Only the start is compared, as the rest of the text depends on how the write failed.
  EXPECT_EQ(raised[0].rfind(R"({"Method":"ImageSaveError","error":")", 0), 0u) << raised[0];
  EXPECT_EQ(
      raised[1],
      R"({"Method":"ImageSaveError","error":"the image file name \"../outside.png\" is refused: it holds a \"..\" part"})");
  EXPECT_EQ(raised[2],
            R"({"Method":"OnImageSave","res":false,"path":")" + Data("blocked/picture.png") + "\"}");
  EXPECT_EQ(raised[3].rfind(R"({"Method":"OnImageSave","res":false,)", 0), 0u);
  // Relative to the data folder, "../outside.png" would have landed here.
  EXPECT_FALSE(std::filesystem::exists(env.sim.dir / "outside.png"));
  EXPECT_EQ(testing::ReadFile(Data("blocked")), "a file");
}

TEST_F(ImageSaveTest, TheCompletionWaitsHalfASecondOfRealTimeEvenWhenTimeStands) {
  // With a time scale of 0 scaled time stands still, so a wait counted in it would never end.
  engine::World::Current()->frame_time().time_scale = 0;
  auto texture = engine::Texture2D::Create(2, 2);
  Tovenkit::SaveImage(texture.get(), "still", "jpg");
  // 14 frames make 0.467 s and the two further ones 0.533 s, so the half second falls between the
  // checks.
  env.sim.Frames(14);  // 14 virtual frames of 1/30 s: under half a second
  EXPECT_TRUE(Raised().empty());
  env.sim.Frames(2);
  EXPECT_EQ(Raised().size(), 1u);
}

TEST_F(ImageSaveTest, CameraScreenshotsRenderTheCameraIntoAScreenSizedTargetAndRestoreIt) {
  engine::InstallCameraRaster();
  auto* camera = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
  // A target of the camera's own, recognisable by pointer, to show that it is put back after the
  // capture.
  auto own_target = std::make_shared<engine::RenderTexture>(4, 4, 0);
  camera->targetTexture = own_target;
  Tovenkit::SaveCameraScreenshot(camera, "cam", "", "png", engine::Rect(0, 0, 2, 2));
  Tovenkit::CreateScreenShotCamera();
  Tovenkit::CreateScreenShotCamera();  // once
  Tovenkit::ScreenShotCameraSaveImage("shotcam", "", "png", engine::Rect());
  RunUntilRaised(2);
  EXPECT_EQ(camera->targetTexture, own_target);
  int w, h, type;
  std::string rgba, error;
  ASSERT_TRUE(testing::PythonReadPng(testing::ReadFile(Data("cam.png")), &w, &h, &type, &rgba, &error))
      << error;
  EXPECT_EQ(w, 2);
  // Row 1 of the 2x2 image is its bottom row, so the offset is one row of w pixels at four bytes
  // each.
  EXPECT_EQ((std::vector<int>{uint8_t(rgba[(1 * w) * 4]), uint8_t(rgba[(1 * w) * 4 + 1])}),
            (std::vector<int>{0, 0}));  // the bottom-left pixel of the screen's gradient
  ASSERT_TRUE(testing::PythonReadPng(testing::ReadFile(Data("shotcam.png")), &w, &h, &type, &rgba, &error))
      << error;
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 32);
  engine::GameObject* made = engine::GameObject::Find("ScreenShotCamera");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->layer(), 8);
  auto* shot = made->GetComponent<engine::Camera>();
  ASSERT_NE(shot, nullptr);
  // 256 is 1 << 8, the mask for layer 8 alone, which is the layer the object itself is on.
  EXPECT_EQ(shot->cullingMask, 256);
  EXPECT_TRUE(shot->orthographic);
  EXPECT_EQ(shot->depth, -1);
  EXPECT_EQ(shot->nearClipPlane, -5);
  EXPECT_EQ(made->GetComponent<engine::ui::UICamera>()->eventReceiverMask, 256);
  int cameras = 0;
  for (auto* root : engine::World::Current()->roots()) cameras += root->name() == "ScreenShotCamera";
  // The second CreateScreenShotCamera call must find the first camera and add no other root.
  EXPECT_EQ(cameras, 1);
}

TEST(ImageSaveOffAndroidTest, TheFileIsWrittenWithoutTheAlbumAndTheCompletionComesAtOnce) {
  PlatformEnv env(engine::Platform::Desktop);
  engine::Screen::SetResolution(8, 8);
  // Off Android the album name does not become a folder: the file lies directly in the data
  // folder, and a single frame is enough for the completion.
  Tovenkit::SaveScreenshot("desk", "Album", "png", engine::Rect());
  env.sim.Frames(1);
  const std::string path = (env.sim.dir / "data/desk.png").string();
  EXPECT_EQ(env.Raised(),
            (std::vector<std::string>{R"({"Method":"OnScreenShot","res":true,"path":")" + path + "\"}"}));
  EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace tabla
