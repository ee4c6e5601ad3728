#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/lib/game_app.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/engine.hpp"
#include "engine/files.hpp"
#include "engine/find.hpp"
#include "engine/frame_profile.hpp"
#include "engine/log.hpp"
#include "engine/prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/world_text.hpp"
#include "engine/scene_build.hpp"
#include "engine/scene_manager.hpp"
#include "engine/platform.hpp"
#include "engine/sdl/blend.hpp"
#include "engine/sdl/sdl_backend.hpp"
#include "engine/trace.hpp"
#include "engine/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/persistence/data_manager.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "tests/support/png_image.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using Image = PngImage;

constexpr Uint32 kBackground = 0x204080;

// The main camera every scene here draws through, clearing to kBackground.
engine::Camera& AddMainCamera(engine::Engine& scene) {
  auto& cam = scene.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  auto& camera = cam.AddComponent<engine::Camera>(5.0f);
  camera.SetBackgroundColor(engine::Color{0x20 / 255.0f, 0x40 / 255.0f, 0x80 / 255.0f, 1});
  return camera;
}

// A small scene drawn with SDL's offscreen video driver and software renderer: no display needed.
class SdlRenderTest : public ::testing::Test {
 protected:
  TempDir dir;
  engine::Engine world;

  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Counts of log lines must see only this test's lines.
    engine::Log::Clear();
  }

  void BuildScene(const std::string& letter) {
    world.BuildBatch([&] {
      AddMainCamera(world);
      auto& hero = world.CreateObject("Hero");
      hero.GetTransform().SetPosition({-4, 0, 0});
      hero.AddComponent<engine::SpriteRenderer>("ombrel_fly_0", engine::Vec2{3, 3});
      auto& text = world.CreateObject("Letter");
      text.GetTransform().SetPosition({4, 0, 0});
      text.AddComponent<engine::WorldText>(letter, 3.0f).SetColor(engine::Color::White());
    });
  }

  Image Shoot(engine::SdlBackend& backend, const std::string& name) {
    const auto path = dir.Path() / name;
    EXPECT_TRUE(backend.SaveScreenshot(path));
    return ReadPng(path);
  }

  static engine::SdlOptions Offscreen(int w = 1280, int h = 720) {
    engine::SdlOptions o;
    o.offscreen = true;
    o.audio = false;
    o.width = w;
    o.height = h;
    o.fixedFrameSeconds = 1.0 / 60.0;
    return o;
  }
};

TEST_F(SdlRenderTest, DrawsSpritesAndTextOverTheCameraBackground) {
  BuildScene("A");
  engine::SdlBackend backend(world);
  std::string error;
  ASSERT_TRUE(backend.Open(Offscreen(), &error)) << error;
  backend.Run(2);
  const Image image = Shoot(backend, "frame.png");
  ASSERT_EQ(image.w, 1280);
  ASSERT_EQ(image.h, 720);
  EXPECT_EQ(image.At(5, 5), kBackground);
  EXPECT_GT(image.DistinctColours(), 20u) << "the sprite's art was not drawn";
  // The sprite sits left of centre (x = -4 units of a 17.8-unit view), the letter right of it.
  EXPECT_NE(image.TopmostRowUnlike(kBackground, 300, 480), -1);
  EXPECT_NE(image.TopmostRowUnlike(kBackground, 880, 1040), -1);
  EXPECT_EQ(image.TopmostRowUnlike(kBackground, 600, 680), -1) << "nothing lies at the centre";
}

TEST_F(SdlRenderTest, TexturesAreCachedAcrossFrames) {
  BuildScene("A");
  engine::SdlBackend backend(world);
  ASSERT_TRUE(backend.Open(Offscreen()));
  backend.Run(1);
  const size_t art = backend.CachedArtTextures();
  const size_t text = backend.CachedTextTextures();
  EXPECT_EQ(art, 1u);
  EXPECT_EQ(text, 1u);
  backend.Run(5);
  EXPECT_EQ(backend.CachedArtTextures(), art);
  EXPECT_EQ(backend.CachedTextTextures(), text);
}

// The accent of a capital must show: the É reaches higher than the E.
TEST_F(SdlRenderTest, AccentedCapitalsDrawTheirAccents) {
  int top[2] = {};
  const char* letters[2] = {"E", "\xC3\x89"};
  for (int i = 0; i < 2; ++i) {
    engine::Engine local;
    auto& cam = local.CreateObject("Main Camera");
    cam.AddComponent<engine::Camera>(5.0f);
    auto& text = local.CreateObject("Letter");
    text.AddComponent<engine::WorldText>(letters[i], 3.0f);
    engine::SdlBackend backend(local);
    ASSERT_TRUE(backend.Open(Offscreen()));
    backend.Run(1);
    const Image image = Shoot(backend, std::string("letter") + std::to_string(i) + ".png");
    ASSERT_FALSE(image.px.empty());
    top[i] = image.TopmostRowUnlike(0x000000, 0, image.w);
    ASSERT_NE(top[i], -1) << letters[i] << " drew nothing";
  }
  EXPECT_LT(top[1], top[0] - 5);
}

// Where the art's pixels are, on average: the centre of what differs from the background.
engine::Vec2 Centroid(const Image& image, Uint32 background) {
  double sx = 0;
  double sy = 0;
  long n = 0;
  for (int y = 0; y < image.h; ++y) {
    for (int x = 0; x < image.w; ++x) {
      if (image.At(x, y) == background) continue;
      sx += x;
      sy += y;
      ++n;
    }
  }
  return n == 0 ? engine::Vec2{-1, -1} : engine::Vec2{static_cast<float>(sx / n), static_cast<float>(sy / n)};
}

// Mirrored and turned art is drawn about the centre of the whole art, even though only its
// visible part is kept as a texture.
TEST_F(SdlRenderTest, MirroredAndTurnedArtStaysAboutItsCentre) {
  struct Case {
    bool flip;
    float rotation;
    bool mirrorX;
    bool mirrorY;
  };
  const Case cases[] = {{true, 0, true, false}, {false, 180, true, true}, {true, 180, false, true}};
  engine::Object* hero = nullptr;
  world.BuildBatch([&] {
    world.CreateObject("Main Camera").AddComponent<engine::Camera>(5.0f).SetBackgroundColor(engine::Color::Black());
    hero = &world.CreateObject("Hero");
    hero->AddComponent<engine::SpriteRenderer>("ombrel_fly_0", engine::Vec2{6, 6});
  });
  auto& sprite = *hero->GetComponent<engine::SpriteRenderer>();
  engine::SdlBackend backend(world);
  ASSERT_TRUE(backend.Open(Offscreen()));
  backend.Run(1);
  const engine::Vec2 plain = Centroid(Shoot(backend, "plain.png"), 0x000000);
  ASSERT_GT(plain.x, 0);
  // The art is not symmetric, or the checks below would prove nothing.
  ASSERT_GT(std::abs(plain.x - 639.5f), 4.0f);
  for (const Case& c : cases) {
    sprite.SetFlipX(c.flip);
    hero->GetTransform().SetLocalRotation(c.rotation);
    backend.Run(1);
    const engine::Vec2 got = Centroid(Shoot(backend, "turned.png"), 0x000000);
    const float wantX = c.mirrorX ? 1279 - plain.x : plain.x;
    const float wantY = c.mirrorY ? 719 - plain.y : plain.y;
    EXPECT_NEAR(got.x, wantX, 2.0f) << "flip " << c.flip << " rotation " << c.rotation;
    EXPECT_NEAR(got.y, wantY, 2.0f) << "flip " << c.flip << " rotation " << c.rotation;
  }
}

// Art is stretched to the size it is given, whatever its own shape: a square drawn 8 x 2 fills
// all of that, not a 2 x 2 corner of it.
TEST_F(SdlRenderTest, ArtOfAnotherShapeIsStretchedToItsSize) {
  world.BuildBatch([&] {
    world.CreateObject("Main Camera").AddComponent<engine::Camera>(5.0f).SetBackgroundColor(engine::Color::Black());
    world.CreateObject("Bar").AddComponent<engine::SpriteRenderer>("white", engine::Vec2{8, 2});
  });
  engine::SdlBackend backend(world);
  ASSERT_TRUE(backend.Open(Offscreen()));
  backend.Run(1);
  const Image shot = Shoot(backend, "bar.png");
  ASSERT_EQ(shot.w, 1280);
  int x0 = shot.w, x1 = -1, y0 = shot.h, y1 = -1;
  for (int y = 0; y < shot.h; ++y) {
    for (int x = 0; x < shot.w; ++x) {
      if (shot.At(x, y) == 0x000000) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  // 72 pixels a unit at 1280 x 720: 576 x 144, centred.
  EXPECT_NEAR(x1 - x0 + 1, 576, 3);
  EXPECT_NEAR(y1 - y0 + 1, 144, 3);
  EXPECT_NEAR((x0 + x1) / 2.0, 639.5, 3);
  EXPECT_NEAR((y0 + y1) / 2.0, 359.5, 3);
}

// Buildings stand edge to edge; at 72 pixels a unit a 2.1-wide one covers 151.2 pixels. Drawn at
// 151 from a rounded left edge, every few buildings the rounding leaves a column of sky between
// two of them: the hairline seam along the row. At 2.1 x 3.375 the art is also a little wider for
// its height than the file: scaled keeping the file's aspect, its last column comes out half
// covered and the sky shows through it.
TEST_F(SdlRenderTest, ArtLaidEdgeToEdgeLeavesNoSeam) {
  for (const bool flip : {false, true}) {
    engine::Engine scene;
    scene.BuildBatch([&] {
      auto& cam = scene.CreateObject("Main Camera");
      cam.SetTag("MainCamera");
      cam.AddComponent<engine::Camera>(5.0f).SetBackgroundColor(engine::Color{0, 1, 0, 1});
      for (int i = 0; i < 8; ++i) {
        auto& b = scene.CreateObject("Building");
        b.GetTransform().SetPosition({-8.4f + 2.1f * static_cast<float>(i) + 1.05f, 0, 0});
        b.AddComponent<engine::SpriteRenderer>("building_paris_low_215_a", engine::Vec2{2.1f, 3.375f}).SetFlipX(flip);
      }
    });
    engine::SdlBackend backend(scene);
    ASSERT_TRUE(backend.Open(Offscreen()));
    backend.Run(1);
    const Image shot = Shoot(backend, "row.png");
    ASSERT_EQ(shot.w, 1280);
    // Rows through the walls, well under the roof line: the art is opaque there.
    for (const int y : {330, 360, 420}) {
      int first = -1, last = -1, sky = 0;
      for (int x = 0; x < shot.w; ++x) {
        if (shot.At(x, y) == 0x00ff00) continue;
        if (first < 0) first = x;
        last = x;
      }
      // Paris's art has no green in it: green showing is the background, whole or through a
      // half-covered pixel.
      for (int x = first; x <= last; ++x) {
        const Uint32 c = shot.At(x, y);
        const int r = static_cast<int>(c >> 16), g = static_cast<int>((c >> 8) & 0xff), b = static_cast<int>(c & 0xff);
        sky += g > std::max(r, b) + 24 ? 1 : 0;
      }
      EXPECT_NEAR(first, 35, 1) << "row " << y;
      EXPECT_NEAR(last, 1244, 2) << "row " << y;
      EXPECT_EQ(sky, 0) << "row " << y << (flip ? ", mirrored" : "");
    }
  }
}

// A window that is not 16:9 shows the view letterboxed, with black bars.
TEST_F(SdlRenderTest, TallWindowsGetBarsAboveAndBelow) {
  BuildScene("A");
  engine::SdlBackend backend(world);
  ASSERT_TRUE(backend.Open(Offscreen(1280, 960)));
  backend.Run(1);
  const Image image = Shoot(backend, "tall.png");
  ASSERT_EQ(image.h, 960);
  EXPECT_EQ(image.At(640, 10), 0x000000u);
  EXPECT_EQ(image.At(640, 950), 0x000000u);
  EXPECT_EQ(image.At(5, 480), kBackground);
}

// A canvas image laid wider and taller than the reference screen (the menus' skyline is) is cut
// at the picture's edge: the bars of a window of another shape stay black.
TEST_F(SdlRenderTest, CanvasArtBeyondTheScreenStaysOutOfTheBars) {
  struct Case {
    int w, h;
    int barX, barY;      // a point in a bar
    int insideX, insideY;  // a point of the picture near that bar
  };
  const Case cases[] = {
      {2560, 1080, 2540, 540, 2230, 540},  // 21:9: bars left and right
      {2560, 1080, 20, 540, 330, 540},
      {1280, 960, 640, 30, 640, 130},      // 4:3: bars above and below
      {1280, 960, 640, 930, 640, 830},
  };
  BuildScene("A");
  world.BuildBatch([&] {
    auto& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& wide = engine::CreateUiObject("Wide", &canvas.GetTransform(), {640, 360}, {3840, 2160});
    wide.AddComponent<engine::UiImage>("white", engine::Color{1, 0, 0, 1});
  });
  for (const Case& c : cases) {
    engine::SdlBackend backend(world);
    ASSERT_TRUE(backend.Open(Offscreen(c.w, c.h)));
    backend.Run(1);
    const Image image = Shoot(backend, "bars.png");
    ASSERT_EQ(image.w, c.w);
    EXPECT_EQ(image.At(c.barX, c.barY), 0x000000u) << c.w << "x" << c.h << " at " << c.barX << "," << c.barY;
    EXPECT_EQ(image.At(c.insideX, c.insideY), 0xff0000u) << c.w << "x" << c.h << " at " << c.insideX << "," << c.insideY;
  }
}

// A sound device that goes away while the game runs (headphones pulled out) is let go: the mixer
// advances the sources itself again, and the screens that show the sound can say none is heard.
TEST_F(SdlRenderTest, ASoundDeviceThatGoesAwayIsLetGo) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  struct DriverGuard {
    ~DriverGuard() { ::unsetenv("SDL_AUDIODRIVER"); }
  } driverGuard;
  BuildScene("A");
  engine::SdlOptions options = Offscreen(320, 180);
  options.audio = true;
  engine::SdlBackend backend(world);
  ASSERT_TRUE(backend.Open(options));
  backend.Run(2);  // the device opens once the first frame is shown
  if (!engine::AudioMixer::Global().DeviceAttached()) GTEST_SKIP() << "SDL's dummy sound driver did not open";
  // It pulls the mix, but no one hears it: the screens say the game is silent.
  EXPECT_FALSE(engine::AudioMixer::Global().DeviceHeard());
  // SDL numbers the devices it opens from 2; a removal of another device, or of an input, changes nothing.
  SDL_Event input{};
  input.type = SDL_AUDIODEVICEREMOVED;
  input.adevice.which = 2;
  input.adevice.iscapture = 1;
  SDL_PushEvent(&input);
  backend.Run(1);
  ASSERT_TRUE(engine::AudioMixer::Global().DeviceAttached());
  for (Uint32 id = 1; id < 16; ++id) {
    SDL_Event e{};
    e.type = SDL_AUDIODEVICEREMOVED;
    e.adevice.which = id;
    e.adevice.iscapture = 0;
    SDL_PushEvent(&e);
  }
  backend.Run(1);
  EXPECT_FALSE(engine::AudioMixer::Global().DeviceAttached());
  EXPECT_TRUE(engine::Log::Contains("The sound device went away"));
}

// The game's own Quit (the main menu's Yes) closes the window as its close button does: the
// frame it was asked in ends, and no other begins.
TEST_F(SdlRenderTest, TheGamesQuitEndsTheRunAfterThatFrame) {
  BuildScene("A");
  engine::SdlBackend backend(world);
  ASSERT_TRUE(backend.Open(Offscreen(320, 180)));
  backend.Run(2);
  const std::uint64_t before = world.FrameCount();
  int frames = 0;
  backend.SetBeforeFrame([&frames] {
    if (++frames == 3) engine::Platform::Quit();
  });
  backend.Run(50);
  EXPECT_EQ(world.FrameCount(), before + 3);
  EXPECT_TRUE(backend.QuitRequested());
  backend.Run(5);
  EXPECT_EQ(world.FrameCount(), before + 3);
}

TEST_F(SdlRenderTest, MissingArtIsReportedOnceAndDrawsNothing) {
  world.BuildBatch([&] {
    world.CreateObject("Main Camera").AddComponent<engine::Camera>(5.0f);
    world.CreateObject("Ghost").AddComponent<engine::SpriteRenderer>("no_such_art", engine::Vec2{2, 2});
  });
  engine::SdlBackend backend(world);
  ASSERT_TRUE(backend.Open(Offscreen()));
  backend.Run(3);
  int warnings = 0;
  for (const auto& line : engine::Log::Lines()) {
    if (line.text.find("no_such_art") != std::string::npos) ++warnings;
  }
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(Shoot(backend, "ghost.png").DistinctColours(), 1u);
}

// The whole program: a level frame with the autopilot, drawn offscreen from a headless run.
TEST(SdlProgramTest, LevelScreenshotFromTheCommandLineIsNotEmpty) {
  TempDir dir;
  Singleton<DataManager>::ResetForTests();
  Singleton<PlayerStatsManager>::ResetForTests();
  const auto png = dir.Path() / "level.png";
  std::vector<std::string> args = {"ombrel", "--headless", "--data-dir", dir.Path().string(), "--scene",
                                   "LevelParis", "--autoplay", "--frames", "120", "--screenshot", png.string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  engine::Prefs::Reload();
  EXPECT_EQ(RunOmbrel(static_cast<int>(argv.size()), argv.data()), 0);
  Singleton<DataManager>::ResetForTests();
  Singleton<PlayerStatsManager>::ResetForTests();
  engine::Files::ResetDataFolder();
  engine::Prefs::Reload();
  const Image image = ReadPng(png);
  ASSERT_EQ(image.w, 1280);
  EXPECT_GT(image.DistinctColours(), 50u);
}

}  // namespace

namespace {

// A click whose press and release reach the game in the same frame still clicks.
TEST_F(SdlRenderTest, AQuickClickWithinOneFramePressesTheButton) {
  int clicks = 0;
  world.BuildBatch([&] {
    auto& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& button = engine::CreateUiObject("Button", &canvas.GetTransform(), {640, 360}, {200, 100});
    button.AddComponent<engine::UiButton>().AddOnClick([&] { ++clicks; });
  });
  engine::SdlBackend backend(world);
  std::string error;
  ASSERT_TRUE(backend.Open(Offscreen(), &error)) << error;
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = 640;
    e.button.y = 360;
    SDL_PushEvent(&e);
  }
  backend.Run(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(engine::Input::PrimaryHeld());
}

// A new scene's art is rasterised before its first frame is drawn: the sprites of inactive
// (pooled) objects and the frames an animator switches to are in the cache at once.
TEST_F(SdlRenderTest, ANewSceneHasItsArtReadyBeforeItsFirstFrame) {
  engine::SceneManager::Register("Test.PreparedArt", [this] {
    BuildScene("A");
    auto& pooled = world.CreateObject("Pooled");
    pooled.AddComponent<engine::SpriteRenderer>("ink_bottle", engine::Vec2{1, 1});
    pooled.SetActive(false);
  });
  ASSERT_TRUE(world.LoadSceneNow("Test.PreparedArt"));
  engine::SdlBackend backend(world);
  ASSERT_TRUE(backend.Open(Offscreen()));
  backend.Run(1);
  // The hero's art and the pooled bottle's, though only the hero is drawn.
  EXPECT_EQ(backend.CachedArtTextures(), 2u);
  backend.Run(5);
  EXPECT_EQ(backend.CachedArtTextures(), 2u) << "nothing rasterised again";
}

// A pooled effect that grows as it plays has every size it passes through rasterised with the
// scene: shown during play, it draws from the cache alone, whatever scale it waits at.
TEST_F(SdlRenderTest, AGrowingEffectShownDuringPlayIsRasterisedWithItsScene) {
  struct Case {
    const char* what;
    engine::Vec3 ownScale;  // of the animated object, apart from the animation
    const char* target;     // the animated object, from the effect's root
    float rootScale;
  };
  const Case cases[] = {
      {"the root grows", {1, 1, 1}, "", 1},
      {"the root grows from a scale of its own", {2, 1.5f, 1}, "", 1},
      {"a child grows under a shrunk root", {1, 1, 1}, "Burst", 0.5f},
  };
  for (const Case& c : cases) {
    engine::Engine scene;
    auto controller = std::make_shared<engine::AnimatorController>("Burst");
    controller->AddState("Play", 0.5f).Scale({{0, {0.6f, 0.6f}}, {0.5f, {1.8f, 1.8f}}}, c.target);
    engine::Object* effect = nullptr;
    engine::SceneManager::Register("Test.GrowingEffect", [&] {
      auto& cam = scene.CreateObject("Main Camera");
      cam.SetTag("MainCamera");
      cam.AddComponent<engine::Camera>(5.0f);
      effect = &scene.CreateObject("Effect");
      effect->GetTransform().SetLocalScale({c.rootScale, c.rootScale, 1});
      engine::Object* grown = effect;
      if (*c.target != 0) grown = &scene.CreateObject(c.target, &effect->GetTransform());
      grown->GetTransform().SetLocalScale(c.ownScale);
      grown->AddComponent<engine::SpriteRenderer>("ink_splash", engine::Vec2{1.2f, 1.0f});
      effect->AddComponent<engine::Animator>(controller);
    });
    ASSERT_TRUE(scene.LoadSceneNow("Test.GrowingEffect"));
    // Into its pool once awake, as a pool's clones are: it waits there at its entry pose.
    effect->SetActive(false);
    engine::SdlBackend backend(scene);
    ASSERT_TRUE(backend.Open(Offscreen()));
    backend.Run(1);
    const std::size_t prepared = backend.CachedArtTextures();
    EXPECT_GT(prepared, 2u) << c.what << ": more than one size was rasterised";
    effect->SetActive(true);
    backend.Run(40);
    EXPECT_EQ(backend.ArtRasterisedOnDraw(), 0u) << c.what;
    EXPECT_EQ(backend.CachedArtTextures(), prepared) << c.what;
  }
}

// What a new scene's Starts make (a pool filled in Start) is rasterised with the scene, however the
// scene came: loaded before the first frame, or at a frame's end as the loading screen does.
class PoolInStart : public engine::Component {
 public:
  void Start() override {
    engine::Object& clone = engine::Object::Create("Clone");
    clone.AddComponent<engine::SpriteRenderer>("ink_bottle", engine::Vec2{1, 1});
    clone.SetActive(false);
    pooled = &clone;
  }
  engine::Object* pooled = nullptr;
};

TEST_F(SdlRenderTest, WhatANewScenesStartsMakeIsRasterisedWithTheScene) {
  for (const bool loadedDuringAFrame : {false, true}) {
    engine::Engine scene;
    PoolInStart* pool = nullptr;
    engine::SceneManager::Register("Test.Empty", [&] {
      auto& cam = scene.CreateObject("Main Camera");
      cam.SetTag("MainCamera");
      cam.AddComponent<engine::Camera>(5.0f);
    });
    engine::SceneManager::Register("Test.PoolInStart", [&] {
      auto& cam = scene.CreateObject("Main Camera");
      cam.SetTag("MainCamera");
      cam.AddComponent<engine::Camera>(5.0f);
      pool = &scene.CreateObject("Pool").AddComponent<PoolInStart>();
    });
    ASSERT_TRUE(scene.LoadSceneNow(loadedDuringAFrame ? "Test.Empty" : "Test.PoolInStart"));
    engine::SdlBackend backend(scene);
    ASSERT_TRUE(backend.Open(Offscreen()));
    backend.Run(2);
    if (loadedDuringAFrame) {
      engine::SceneManager::LoadScene("Test.PoolInStart");
      backend.Run(1);
    }
    ASSERT_NE(pool, nullptr);
    ASSERT_NE(pool->pooled, nullptr) << loadedDuringAFrame;
    const std::size_t before = backend.ArtRasterisedOnDraw();
    pool->pooled->SetActive(true);
    backend.Run(3);
    EXPECT_EQ(backend.ArtRasterisedOnDraw(), before) << "loaded during a frame: " << loadedDuringAFrame;
  }
}

// A word spelt on lines: every place has a line at one height, found or open, the lines evenly
// apart, and a found letter stands on its line (its foot just above it, as a written word on a
// ruled line), whatever letters come later; those the word announces are rendered before they show.
TEST_F(SdlRenderTest, AWordOnLinesStandsItsLettersOnEvenlySpacedLines) {
  engine::UiText* word = nullptr;
  engine::SceneManager::Register("Test.WordOnLines", [&] {
    AddMainCamera(world);
    auto& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& o = engine::CreateUiObject("Word", &canvas.GetTransform(), {640, 360}, {600, 120});
    word = &o.AddComponent<engine::UiText>("H\u00A0_\u00A0_", 60);
    word->SetLettersOnLines(true);
    word->SetTextsAhead({"H\u00A0E\u00A0_", "H\u00A0_\u00A0L"});
  });
  ASSERT_TRUE(world.LoadSceneNow("Test.WordOnLines"));
  engine::SdlBackend backend(world);
  ASSERT_TRUE(backend.Open(Offscreen()));
  backend.Run(1);
  word->SetText("H\u00A0E\u00A0_");
  backend.Run(1);
  EXPECT_EQ(backend.TextsRenderedOnDraw(), 0u) << "a letter the word announced was rendered as it showed";
  word->SetText("H\u00A0_\u00A0_");
  backend.Run(1);
  const Image shot = Shoot(backend, "word.png");
  ASSERT_EQ(shot.w, 1280);
  const auto lit = [&](int x, int y) { return shot.Luma(x, y) > 160; };

  // The lines: the lowest lit row, and its runs of lit pixels.
  int lineRow = -1;
  for (int y = shot.h - 1; y >= 0 && lineRow < 0; --y) {
    for (int x = 0; x < shot.w; ++x) {
      if (lit(x, y)) {
        lineRow = y;
        break;
      }
    }
  }
  ASSERT_GT(lineRow, 300);
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < shot.w; ++x) {
    if (!lit(x, lineRow)) continue;
    if (runs.empty() || runs.back().second != x - 1) runs.push_back({x, x});
    runs.back().second = x;
  }
  ASSERT_EQ(runs.size(), 3u) << "one line a place";
  const int width = runs[0].second - runs[0].first;
  for (const auto& r : runs) EXPECT_NEAR(r.second - r.first, width, 1) << "lines of one width";
  EXPECT_NEAR(runs[1].first - runs[0].second, runs[2].first - runs[1].second, 1) << "evenly apart";
  const int mid = (runs[1].first + runs[1].second) / 2;
  int lineTop = lineRow;
  while (lineTop > 0 && lit(mid, lineTop - 1)) --lineTop;
  int overOpenLine = 0;
  for (int y = lineTop - 1; y > lineTop - 60; --y) {
    for (int x = runs[1].first; x <= runs[1].second; ++x) overOpenLine += lit(x, y);
  }
  EXPECT_EQ(overOpenLine, 0) << "an open place shows its line alone";

  // The H: its lowest row sits a few pixels over the line, inside its own place.
  int foot = -1;
  for (int y = lineTop - 1; y >= 0 && foot < 0; --y) {
    for (int x = runs[0].first; x <= runs[0].second; ++x) {
      if (lit(x, y)) {
        foot = y;
        break;
      }
    }
  }
  ASSERT_GT(foot, 0) << "the H drew nothing";
  EXPECT_GE(lineTop - foot, 2) << "the letter touches its line";
  EXPECT_LE(lineTop - foot, 8) << "the letter floats above its line";
}

// Counts the frames it runs in.
class CountsUpdates : public engine::Component {
 public:
  explicit CountsUpdates(int& updates) : updates_(updates) {}
  void Update() override { ++updates_; }

 private:
  int& updates_;
};

// A level loaded from a loading screen marked as its cover has its art readied behind the screen,
// a few pictures a frame: the screen keeps being drawn and keeps running, the level neither runs
// nor shows until all of its art is made, and its first frame of play draws from ready textures.
TEST_F(SdlRenderTest, ALevelsArtIsReadiedBehindItsLoadingScreenWhichKeepsRunning) {
  int screenUpdates = 0;
  int levelUpdates = 0;
  engine::SceneManager::Register("Test.LoadingScreen", [&] {
    auto& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& backdrop = engine::CreateUiObject("Backdrop", &canvas.GetTransform(), {640, 360}, {1280, 720});
    backdrop.AddComponent<engine::UiImage>("white", engine::Color{1, 0, 0, 1});
    auto& figure = engine::CreateUiObject("Figure", &canvas.GetTransform(), {640, 300}, {160, 160});
    figure.AddComponent<engine::UiImage>("ombrel_fly_0");
    canvas.AddComponent<CountsUpdates>(screenUpdates);
    canvas.MarkLoadingCover();
  });
  const char* const arts[] = {"sky_sea", "skyline_sea_far", "skyline_sea_near", "panel_parchment", "ink_bottle"};
  engine::SceneManager::Register("Test.Level", [&] {
    AddMainCamera(world);
    for (const char* art : arts) world.CreateObject(art).AddComponent<engine::SpriteRenderer>(art, engine::Vec2{16, 9});
    world.CreateObject("Pilot").AddComponent<CountsUpdates>(levelUpdates);
  });
  ASSERT_TRUE(world.LoadSceneNow("Test.LoadingScreen"));
  engine::SdlBackend backend(world);
  ASSERT_TRUE(backend.Open(Offscreen()));
  backend.Run(1);
  world.LoadScene("Test.Level");  // at this frame's end, as the loading screen's own load
  backend.Run(1);
  ASSERT_EQ(world.ActiveSceneName(), "Test.Level");
  ASSERT_TRUE(world.NewSceneHeld());
  int held = 0;
  while (world.NewSceneHeld() && held < 100) {
    const Image image = Shoot(backend, "held.png");
    EXPECT_EQ(image.At(20, 20), 0xff0000u) << "the loading screen is what shows, frame " << held;
    EXPECT_EQ(levelUpdates, 0) << "the level waits for its art";
    const int before = screenUpdates;
    backend.Run(1);
    ++held;
    if (world.NewSceneHeld()) {
      EXPECT_EQ(screenUpdates, before + 1) << "the loading screen runs on";
    }
  }
  EXPECT_GE(held, 3) << "the art is made over several frames, not in one";
  EXPECT_LT(held, 100);
  EXPECT_EQ(levelUpdates, 1) << "the frame that finished the art was the level's first";
  EXPECT_EQ(backend.ArtRasterisedOnDraw(), 0u);
  EXPECT_EQ(engine::Find::ByName("Backdrop"), nullptr) << "the loading screen is gone";
  backend.Run(3);
  EXPECT_EQ(backend.ArtRasterisedOnDraw(), 0u) << "the level drew from ready art";
  const Image played = Shoot(backend, "played.png");
  EXPECT_NE(played.At(20, 20), 0xff0000u);
}

// A level built in steps, a sprite a step: what a scene builder in steps looks like to the window.
engine::SceneBuild BuildLevelInSteps(engine::Engine* world, int* levelUpdates) {
  AddMainCamera(*world);
  for (const char* art : {"sky_sea", "skyline_sea_far", "skyline_sea_near", "panel_parchment", "ink_bottle"}) {
    co_yield engine::kBuildStep;
    world->CreateObject(art).AddComponent<engine::SpriteRenderer>(art, engine::Vec2{16, 9});
  }
  world->CreateObject("Pilot").AddComponent<CountsUpdates>(*levelUpdates);
}

// A level built in steps behind its loading screen: the screen is drawn and runs in every frame
// of the build, the level is neither drawn nor run until it is whole and its art is ready, and
// its first frame of play draws from ready textures.
TEST_F(SdlRenderTest, ALevelBuiltInStepsIsBuiltBehindItsLoadingScreenAndStartsWhole) {
  int screenUpdates = 0;
  int levelUpdates = 0;
  engine::SceneManager::Register("Test.LoadingScreen", [&] {
    auto& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& backdrop = engine::CreateUiObject("Backdrop", &canvas.GetTransform(), {640, 360}, {1280, 720});
    backdrop.AddComponent<engine::UiImage>("white", engine::Color{1, 0, 0, 1});
    canvas.AddComponent<CountsUpdates>(screenUpdates);
    canvas.MarkLoadingCover();
  });
  engine::SceneManager::RegisterInSteps("Test.Level", [&] { return BuildLevelInSteps(&world, &levelUpdates); });
  ASSERT_TRUE(world.LoadSceneNow("Test.LoadingScreen"));
  engine::SdlBackend backend(world);
  ASSERT_TRUE(backend.Open(Offscreen()));
  backend.Run(1);
  const size_t artBefore = backend.CachedArtTextures();
  world.LoadScene("Test.Level");
  backend.Run(1);
  ASSERT_TRUE(world.BuildingScene());
  int building = 0;
  int held = 0;
  while (world.NewSceneHeld() && held < 100) {
    const Image image = Shoot(backend, "held.png");
    EXPECT_EQ(image.At(20, 20), 0xff0000u) << "the loading screen is what shows, frame " << held;
    EXPECT_EQ(levelUpdates, 0) << "the level waits until it is whole and its art is ready";
    if (world.BuildingScene()) {
      ++building;
      EXPECT_EQ(backend.CachedArtTextures(), artBefore) << "no art is readied for a scene still being built";
    }
    const int before = screenUpdates;
    backend.Run(1);
    ++held;
    if (world.NewSceneHeld()) {
      EXPECT_EQ(screenUpdates, before + 1) << "the loading screen runs on";
    }
  }
  EXPECT_GE(building, 6) << "a step a frame: the builder's six, then waking and starting";
  EXPECT_LT(held, 100);
  EXPECT_EQ(levelUpdates, 1) << "the frame that finished the art was the level's first";
  backend.Run(3);
  EXPECT_EQ(backend.ArtRasterisedOnDraw(), 0u) << "the level drew from ready art";
  EXPECT_NE(Shoot(backend, "played.png").At(20, 20), 0xff0000u);
}

// Texts a scene will show later (a countdown's digits, the letters a pooled letter will carry,
// the word display's next state) are rendered with the scene or a frame at a time after they are
// announced, never in the frame that first shows them, and they look the same as rendered then.
TEST_F(SdlRenderTest, TextsShownLaterAreRenderedBeforeTheyShowAndLookTheSame) {
  engine::UiText* countdown = nullptr;
  engine::WorldText* letter = nullptr;
  auto build = [&](engine::Engine& scene, bool ahead) {
    const std::string name = ahead ? "Test.TextsAhead" : "Test.TextsAsShown";
    engine::SceneManager::Register(name, [&scene, &countdown, &letter, ahead] {
      auto& cam = scene.CreateObject("Main Camera");
      cam.SetTag("MainCamera");
      cam.AddComponent<engine::Camera>(5.0f);
      auto& canvas = scene.CreateObject("Canvas");
      canvas.AddComponent<engine::Canvas>();
      auto& digits = engine::CreateUiObject("Countdown", &canvas.GetTransform(), {640, 200}, {300, 200});
      countdown = &digits.AddComponent<engine::UiText>("3", 120);
      if (ahead) countdown->SetTextsAhead({"3", "2", "1"});
      auto& pooled = scene.CreateObject("Letter");
      letter = &pooled.AddComponent<engine::WorldText>("A", 1.5f);
      if (ahead) letter->SetTextsAhead({"Q", "É"});
      pooled.SetActive(false);
    });
    ASSERT_TRUE(scene.LoadSceneNow(name));
  };
  // A frame, then the countdown's next digit and the pooled letter brought in with its new face.
  auto showTheNextMoment = [&](engine::SdlBackend& backend) {
    backend.Run(1);
    countdown->SetText("2");
    letter->GetObject().SetActive(true);
    letter->SetText("É");
    backend.Run(1);
  };
  Image shown;
  {
    engine::Engine scene;
    build(scene, true);
    engine::SdlBackend backend(scene);
    ASSERT_TRUE(backend.Open(Offscreen()));
    showTheNextMoment(backend);
    EXPECT_EQ(backend.TextsRenderedOnDraw(), 0u) << "announced with the scene";
    shown = Shoot(backend, "ahead.png");

    // Announced during play: rendered within a frame or two, before it shows.
    countdown->SetTextsAhead({"GO"});
    backend.Run(2);
    countdown->SetText("GO");
    backend.Run(1);
    EXPECT_EQ(backend.TextsRenderedOnDraw(), 0u) << "announced during play";
  }

  // The same moment with nothing announced: the texts are rendered as they first show.
  engine::Engine plain;
  build(plain, false);
  engine::SdlBackend other(plain);
  ASSERT_TRUE(other.Open(Offscreen()));
  showTheNextMoment(other);
  EXPECT_EQ(other.TextsRenderedOnDraw(), 2u);
  const Image late = Shoot(other, "late.png");
  ASSERT_EQ(shown.w, late.w);
  int differ = 0;
  for (int y = 0; y < shown.h; ++y) {
    for (int x = 0; x < shown.w; ++x) differ += shown.At(x, y) != late.At(x, y);
  }
  EXPECT_EQ(differ, 0) << "a text rendered ahead looks other than one rendered when shown";
}

// Plain white art is drawn as a filled rectangle in its tint: the same pixels as the rasterised
// art, without a texture of the whole size.
TEST_F(SdlRenderTest, PlainColourArtIsFilledInItsTint) {
  struct Case {
    const char* what;
    engine::Color tint;
    float rotation;
    Uint32 centre;
    size_t artTextures;
  };
  const Case cases[] = {
      {"opaque", engine::Color{1, 0, 0, 1}, 0, 0xff0000, 0},
      {"half transparent over the background", engine::Color{1, 1, 1, 0.5f}, 0, 0x8fa0bf, 0},
      {"turned: drawn as art", engine::Color{0, 1, 0, 1}, 30, 0x00ff00, 1},
  };
  for (const Case& c : cases) {
    engine::Engine scene;
    scene.BuildBatch([&] {
      AddMainCamera(scene);
      auto& flash = scene.CreateObject("Flash");
      flash.GetTransform().SetRotation(c.rotation);
      flash.AddComponent<engine::SpriteRenderer>("white", engine::Vec2{4, 4}).SetTint(c.tint);
    });
    engine::SdlBackend backend(scene);
    ASSERT_TRUE(backend.Open(Offscreen()));
    backend.Run(1);
    const Image image = Shoot(backend, "flash.png");
    const Uint32 got = image.At(640, 360);
    for (int shift : {16, 8, 0}) {
      EXPECT_NEAR(static_cast<int>((got >> shift) & 0xff), static_cast<int>((c.centre >> shift) & 0xff), 2) << c.what;
    }
    EXPECT_EQ(image.At(5, 5), kBackground) << c.what;
    EXPECT_EQ(backend.CachedArtTextures(), c.artTextures) << c.what;
  }
}

// A translucent plain colour wider and taller than the tiles it is drawn with: one even blend
// over exactly its rectangle, with no seam, gap or doubled blend where the tiles meet.
TEST_F(SdlRenderTest, ATranslucentFillIsOneEvenBlendOverItsRectangle) {
  struct Case {
    const char* what;
    const char* art;  // "white": plain-colour art in a tint; "": the image's own colour
  };
  const Case cases[] = {{"plain-colour art", "white"}, {"an image without art", ""}};
  for (const Case& c : cases) {
    engine::Engine scene;
    scene.BuildBatch([&] {
      AddMainCamera(scene);
      auto& canvas = scene.CreateObject("Canvas");
      canvas.AddComponent<engine::Canvas>();
      // 301..900 across and 101..620 down: more than two tiles each way.
      auto& dim = engine::CreateUiObject("Dim", &canvas.GetTransform(), {601, 361}, {600, 520});
      dim.AddComponent<engine::UiImage>(c.art, engine::Color{1, 1, 1, 0.5f});
    });
    engine::SdlBackend backend(scene);
    ASSERT_TRUE(backend.Open(Offscreen()));
    backend.Run(1);
    const Image image = Shoot(backend, "dim.png");
    const Uint32 blended = image.At(601, 361);
    for (int shift : {16, 8, 0}) {
      EXPECT_NEAR(static_cast<int>((blended >> shift) & 0xff), static_cast<int>((0x8fa0bfu >> shift) & 0xff), 2) << c.what;
    }
    int unlike = 0;
    for (int x = 301; x <= 900; ++x) unlike += image.At(x, 101) != blended || image.At(x, 620) != blended;
    for (int y = 101; y <= 620; ++y) unlike += image.At(301, y) != blended || image.At(900, y) != blended;
    for (int i = 0; i < 520; ++i) unlike += image.At(301 + i, 101 + i) != blended;
    EXPECT_EQ(unlike, 0) << c.what << ": the blend is not even over the rectangle";
    for (const auto& [x, y] : {std::pair{300, 361}, {901, 361}, {601, 100}, {601, 621}}) {
      EXPECT_EQ(image.At(x, y), kBackground) << c.what << ": blended outside the rectangle at " << x << "," << y;
    }
    EXPECT_EQ(backend.CachedArtTextures(), 0u) << c.what;
  }
}

// A faded or tinted picture is blended with the same arithmetic as SDL's software blitter, to the
// pixel, whatever the tint, the picture's alpha and a width that leaves a tail of single pixels.
TEST(SdlBlendTest, TintedBlendGivesSdlsOwnPixels) {
  struct Tint {
    Uint8 r, g, b, a;
  };
  const Tint tints[] = {{255, 255, 255, 153}, {200, 100, 50, 255}, {13, 240, 128, 77}, {255, 255, 255, 1}, {0, 0, 0, 254}};
  const int w = 37;
  const int h = 5;
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(src, nullptr);
  Uint32 seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(src->pixels) + y * src->pitch);
    // Alphas of every kind: none, full, and between; a row of four transparent pixels too.
    for (int x = 0; x < w; ++x) row[x] = x % 7 == 0 ? next() & 0xffffff : x % 7 == 1 ? next() | 0xff000000u : next();
    if (y == 2) std::fill(row, row + 8, 0x00ffffffu);
  }
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
  for (const Tint& t : tints) {
    SDL_Surface* bySdl = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(bySdl != nullptr && ours != nullptr);
    for (int i = 0; i < w * h; ++i) {
      const Uint32 under = next() & 0xffffff;
      static_cast<Uint32*>(bySdl->pixels)[i] = under;
      static_cast<Uint32*>(ours->pixels)[i] = under;
    }
    SDL_SetSurfaceColorMod(src, t.r, t.g, t.b);
    SDL_SetSurfaceAlphaMod(src, t.a);
    ASSERT_EQ(SDL_BlitSurface(src, nullptr, bySdl, nullptr), 0);
    engine::BlendTinted(static_cast<const Uint32*>(src->pixels), src->pitch, static_cast<Uint32*>(ours->pixels), ours->pitch,
                        w, h, t.r, t.g, t.b, t.a);
    int differ = 0;
    for (int i = 0; i < w * h; ++i) {
      differ += (static_cast<Uint32*>(bySdl->pixels)[i] & 0xffffff) != (static_cast<Uint32*>(ours->pixels)[i] & 0xffffff);
    }
    EXPECT_EQ(differ, 0) << "tint " << int(t.r) << "," << int(t.g) << "," << int(t.b) << "," << int(t.a);
    SDL_FreeSurface(bySdl);
    SDL_FreeSurface(ours);
  }
  SDL_FreeSurface(src);
}

// A vignette (translucent edges, an empty middle with a few faint specks) gives SDL's own pixels,
// at its own size and stretched, whole and cut to a part (as by the clip or the screen's edge),
// whatever the tint: the blend steps over wholly transparent pixels, and only those.
TEST(SdlBlendTest, AVignetteWithAnEmptyMiddleGivesSdlsOwnPixels) {
  const int w = 301;
  const int h = 203;
  const int edge = 40;
  SDL_Surface* vignette = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(vignette, nullptr);
  Uint32 seed = 777;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(vignette->pixels) + y * vignette->pitch);
    for (int x = 0; x < w; ++x) {
      const int inside = std::min({x, y, w - 1 - x, h - 1 - y});
      // The middle keeps colour under its zero alpha: only the alpha may decide what is skipped.
      const Uint32 colour = next() & 0xffffff;
      row[x] = inside >= edge ? colour : colour | static_cast<Uint32>(255 - inside * 6) << 24;
    }
  }
  // Specks in the empty middle: a single faint pixel, two a short gap apart, one against an edge.
  auto put = [&](int x, int y, Uint32 p) { reinterpret_cast<Uint32*>(static_cast<Uint8*>(vignette->pixels) + y * vignette->pitch)[x] = p; };
  put(150, 100, 0x01ff00ffu);
  put(120, 60, 0x80102030u);
  put(127, 60, 0x40302010u);
  put(edge, 150, 0x20ffffffu);
  put(w - 1 - edge, 30, 0xff00ff00u);

  struct Tint {
    Uint8 r, g, b, a;
  };
  const Tint tints[] = {{255, 255, 255, 204}, {230, 40, 40, 255}, {13, 240, 128, 77}};
  struct Case {
    const char* what;
    int stretchW, stretchH;  // 0: at its own size
    SDL_Rect part;           // of the (stretched) picture; w 0: the whole of it
  };
  const Case cases[] = {
      {"own size, whole", 0, 0, {0, 0, 0, 0}},
      {"own size, cut on every side", 0, 0, {17, 9, 250, 170}},
      {"own size, cut inside its middle", 0, 0, {60, 50, 170, 90}},
      {"stretched larger, whole", 337, 228, {0, 0, 0, 0}},
      {"stretched larger, cut", 337, 228, {5, 33, 300, 150}},
      {"stretched smaller, cut", 250, 140, {30, 0, 219, 139}},
  };
  for (const Case& c : cases) {
    SDL_Surface* source = vignette;
    if (c.stretchW != 0) {
      source = SDL_CreateRGBSurfaceWithFormat(0, c.stretchW, c.stretchH, 32, SDL_PIXELFORMAT_ARGB8888);
      ASSERT_NE(source, nullptr);
      ASSERT_EQ(SDL_SoftStretchLinear(vignette, nullptr, source, nullptr), 0) << SDL_GetError();
    }
    const SDL_Rect part = c.part.w != 0 ? c.part : SDL_Rect{0, 0, source->w, source->h};
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
    for (const Tint& t : tints) {
      SDL_Surface* bySdl = SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, SDL_PIXELFORMAT_RGB888);
      SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, SDL_PIXELFORMAT_RGB888);
      ASSERT_TRUE(bySdl != nullptr && ours != nullptr);
      for (int i = 0; i < part.w * part.h; ++i) {
        const Uint32 under = next() & 0xffffff;
        static_cast<Uint32*>(bySdl->pixels)[i] = under;
        static_cast<Uint32*>(ours->pixels)[i] = under;
      }
      SDL_SetSurfaceColorMod(source, t.r, t.g, t.b);
      SDL_SetSurfaceAlphaMod(source, t.a);
      SDL_Rect from = part;
      ASSERT_EQ(SDL_BlitSurface(source, &from, bySdl, nullptr), 0);
      const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source->pixels) + part.y * source->pitch + part.x * 4);
      engine::BlendTinted(src, source->pitch, static_cast<Uint32*>(ours->pixels), ours->pitch, part.w, part.h, t.r, t.g, t.b,
                          t.a);
      int differ = 0;
      std::string first;
      for (int y = 0; y < part.h; ++y) {
        for (int x = 0; x < part.w; ++x) {
          const Uint32 a = static_cast<Uint32*>(bySdl->pixels)[y * part.w + x] & 0xffffff;
          const Uint32 b = static_cast<Uint32*>(ours->pixels)[y * part.w + x] & 0xffffff;
          if (a != b && differ++ == 0) first = std::to_string(x) + "," + std::to_string(y);
        }
      }
      EXPECT_EQ(differ, 0) << c.what << ", tint " << int(t.r) << "," << int(t.g) << "," << int(t.b) << "," << int(t.a)
                           << ": the first unlike SDL's at " << first;
      SDL_FreeSurface(bySdl);
      SDL_FreeSurface(ours);
    }
    if (source != vignette) SDL_FreeSurface(source);
  }
  SDL_FreeSurface(vignette);
}

// A translucent colour blended over a picture gives SDL's own fill's pixels, to the pixel, on an
// XRGB and an ARGB picture, whatever the colour and alpha and a width with a tail of single pixels.
TEST(SdlBlendTest, FillBlendGivesSdlsOwnPixels) {
  struct Fill {
    Uint8 r, g, b, a;
  };
  const Fill fills[] = {{255, 255, 255, 31}, {0, 0, 0, 153}, {255, 241, 224, 200}, {13, 240, 128, 1}, {200, 100, 50, 254}};
  const int w = 37;
  const int h = 5;
  Uint32 seed = 777;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
    for (const Fill& f : fills) {
      SDL_Surface* bySdl = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
      SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
      ASSERT_TRUE(bySdl != nullptr && ours != nullptr);
      for (int i = 0; i < w * h; ++i) {
        const Uint32 under = format == SDL_PIXELFORMAT_RGB888 ? next() & 0xffffff : next();
        static_cast<Uint32*>(bySdl->pixels)[i] = under;
        static_cast<Uint32*>(ours->pixels)[i] = under;
      }
      SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(bySdl);
      ASSERT_NE(sdl, nullptr) << SDL_GetError();
      SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(sdl, f.r, f.g, f.b, f.a);
      ASSERT_EQ(SDL_RenderFillRect(sdl, nullptr), 0);
      SDL_RenderPresent(sdl);
      engine::BlendFill(static_cast<Uint32*>(ours->pixels), ours->pitch, w, h, f.r, f.g, f.b, f.a,
                        format == SDL_PIXELFORMAT_ARGB8888);
      const Uint32 compared = format == SDL_PIXELFORMAT_ARGB8888 ? 0xffffffffu : 0xffffffu;
      int differ = 0;
      for (int i = 0; i < w * h; ++i) {
        differ += (static_cast<Uint32*>(bySdl->pixels)[i] & compared) != (static_cast<Uint32*>(ours->pixels)[i] & compared);
      }
      EXPECT_EQ(differ, 0) << SDL_GetPixelFormatName(format) << " fill " << int(f.r) << "," << int(f.g) << ","
                           << int(f.b) << "," << int(f.a);
      SDL_DestroyRenderer(sdl);
      SDL_FreeSurface(bySdl);
      SDL_FreeSurface(ours);
    }
  }
}

// A large translucent rectangle drawn by the window covers the pixels SDL's own fill covers (each
// edge cut to a whole pixel, the part off the screen left out) with SDL's colours: the window's
// picture equals SDL's software renderer filling the same rectangles on a surface of its own.
TEST_F(SdlRenderTest, ATranslucentFillCoversThePixelsSdlsOwnFillWould) {
  struct Box {
    engine::Vec2 centre, size;
    engine::Color color;
  };
  const Box boxes[] = {
      {{400.25f, 300.75f}, {501.5f, 233.5f}, engine::Color{0.8f, 0.2f, 0.4f, 0.45f}},  // half pixels on every edge
      {{0, 700}, {300.5f, 100}, engine::Color{1, 1, 1, 0.12f}},                       // over the left and bottom edges
      {{640, 360}, {1280, 720}, engine::Color{0, 0, 0, 0.6f}},                         // the whole screen, over the others
  };
  engine::Engine scene;
  scene.BuildBatch([&] {
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    for (const Box& b : boxes) {
      auto& o = engine::CreateUiObject("Box", &canvas.GetTransform(), b.centre, b.size);
      o.AddComponent<engine::UiImage>("", b.color);
    }
  });
  engine::SdlBackend backend(scene);
  ASSERT_TRUE(backend.Open(Offscreen()));
  backend.Run(1);
  const Image image = Shoot(backend, "fills.png");

  SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGB888);
  ASSERT_NE(expected, nullptr);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(expected);
  ASSERT_NE(sdl, nullptr) << SDL_GetError();
  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
  SDL_RenderClear(sdl);
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  for (const Box& b : boxes) {
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    SDL_SetRenderDrawColor(sdl, channel(b.color.r), channel(b.color.g), channel(b.color.b), channel(b.color.a));
    const SDL_FRect rect{b.centre.x - b.size.x / 2, b.centre.y - b.size.y / 2, b.size.x, b.size.y};
    SDL_RenderFillRectF(sdl, &rect);
  }
  SDL_RenderPresent(sdl);
  int differ = 0;
  std::string first;
  for (int y = 0; y < 720; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(expected->pixels) + y * expected->pitch);
    for (int x = 0; x < 1280; ++x) {
      if ((row[x] & 0xffffff) == image.At(x, y)) continue;
      if (differ++ == 0) first = std::to_string(x) + "," + std::to_string(y);
    }
  }
  EXPECT_EQ(differ, 0) << "pixels unlike SDL's own fill, the first at " << first;
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(expected);
}

// The game's own blending (translucent fills, faded pictures at their own size, a small picture
// blinking on the canvas, and pictures drawn scaled as a boss grows in its attack, faded or not) draws the same picture as SDL's
// renderer, to the pixel, through the scaling, with the boss whole on the screen and cut by its edge.
TEST_F(SdlRenderTest, TheGamesOwnBlendingDrawsWhatSdlDraws) {
  struct Case {
    const char* what;
    engine::Vec2 bossAt;
    float alpha;
  };
  const Case cases[] = {
      {"faded, inside the screen", {4.0f, 0.5f}, 0.9f},
      {"faded, cut by the screen's edge", {8.2f, -3.5f}, 0.9f},
      {"untinted, inside the screen", {4.0f, 0.5f}, 1.0f},
  };
  for (const Case& c : cases) {
    // As a boss's attack: it grows and shrinks, and its tint track leaves it untinted.
    auto controller = std::make_shared<engine::AnimatorController>("Grow");
    auto& grow = controller->AddState("Grow", 0.5f, /*loop=*/true).Scale({{0, {1, 1}}, {0.25f, {1.12f, 1.12f}}, {0.5f, {1, 1}}});
    if (c.alpha == 1) grow.Tint({{0, engine::Color::White()}, {0.5f, engine::Color::White()}});
    auto blink = std::make_shared<engine::AnimatorController>("Blink");
    blink->AddState("Blink", 0.4f, /*loop=*/true).Alpha({{0, 1}, {0.2f, 0.3f}, {0.4f, 1}});
    std::vector<std::vector<Image>> shots(2);
    for (const bool own : {true, false}) {
      engine::Engine scene;
      engine::SceneManager::Register("Test.OwnBlends", [&] {
        AddMainCamera(scene);
        auto& boss = scene.CreateObject("Boss");
        boss.GetTransform().SetPosition({c.bossAt.x, c.bossAt.y, 0});
        boss.AddComponent<engine::SpriteRenderer>("boss_annabel", engine::Vec2{5.5f, 5.5f}).SetTint({1, 1, 1, c.alpha});
        boss.AddComponent<engine::Animator>(controller);
        auto& flash = scene.CreateObject("Flash");
        flash.AddComponent<engine::SpriteRenderer>("white", engine::Vec2{22, 12.5f}).SetTint({1, 1, 1, 0.12f});
        auto& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& red = engine::CreateUiObject("Red", &canvas.GetTransform(), {640, 360}, {1280, 720});
        red.AddComponent<engine::UiImage>("screen_red", engine::Color{1, 1, 1, 0.8f});
        // A small warning that blinks on the canvas.
        auto& warning = engine::CreateUiObject("Warning", &canvas.GetTransform(), {1000, 200}, {300, 100});
        warning.AddComponent<engine::UiImage>("lane_warning");
        warning.AddComponent<engine::Animator>(blink);
      });
      ASSERT_TRUE(scene.LoadSceneNow("Test.OwnBlends"));
      engine::SdlBackend backend(scene);
      engine::SdlOptions options = Offscreen();
      options.ownBlends = own;
      ASSERT_TRUE(backend.Open(options));
      // The frame profile says which way each picture went.
      engine::Trace::KeepInMemory(true);
      engine::Trace::ClearEvents();
      engine::FrameProfile::Enable(true);
      for (int frame = 0; frame < 4; ++frame) {
        backend.Run(4);
        shots[own ? 0 : 1].push_back(Shoot(backend, std::string(own ? "own" : "sdl") + std::to_string(frame) + ".png"));
      }
      engine::FrameProfile::Enable(false);
      std::set<std::string> ways;
      for (const auto& e : engine::Trace::Events()) {
        if (e["event"] != "frame_cpu") continue;
        for (const auto& d : e["slowest_draws"]) ways.insert(d["art"].get<std::string>() + ": " + d["how"].get<std::string>());
      }
      engine::Trace::KeepInMemory(false);
      engine::Trace::ClearEvents();
      if (own) {
        EXPECT_TRUE(ways.contains("boss_annabel: own scaled blend")) << c.what << ": the scaled boss took another way: " << testing::PrintToString(ways);
        EXPECT_TRUE(ways.contains("screen_red: own blend")) << c.what;
        EXPECT_TRUE(ways.contains("lane_warning: own blend")) << c.what << ": " << testing::PrintToString(ways);
      }
      if (!own) {
        EXPECT_TRUE(ways.contains("boss_annabel: scaled copy")) << c.what;
      }
    }
    for (size_t frame = 0; frame < shots[0].size(); ++frame) {
      const Image& ours = shots[0][frame];
      const Image& bySdl = shots[1][frame];
      ASSERT_EQ(ours.w, bySdl.w);
      ASSERT_EQ(ours.h, bySdl.h);
      int differ = 0;
      std::string first;
      for (int y = 0; y < ours.h; ++y) {
        for (int x = 0; x < ours.w; ++x) {
          if (ours.At(x, y) == bySdl.At(x, y)) continue;
          if (differ++ == 0) first = std::to_string(x) + "," + std::to_string(y);
        }
      }
      EXPECT_EQ(differ, 0) << c.what << ", shot " << frame << ": pixels unlike SDL's, the first at " << first;
    }
  }
}

// A faded picture as large as the screen (the bosses' red edge) is blended where SDL's copy would
// put it, to the pixel: a clear window in it stays clear, the rest is blended once, nothing
// lands in the bars.
TEST_F(SdlRenderTest, AFadedPictureOverTheWholeScreenIsBlendedInPlace) {
  const auto art = dir.Path() / "art";
  std::filesystem::create_directories(art);
  {
    std::ofstream svg(art / "veil.svg");
    svg << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1280 720" width="1280" height="720">)"
        << R"(<path fill-rule="evenodd" fill="#ff0000" fill-opacity="0.5" d="M0 0H1280V720H0Z M100 50H200V150H100Z"/></svg>)";
  }
  struct Case {
    int w, h;
  };
  const Case cases[] = {{1280, 720}, {1280, 960}};  // the second with bars above and below
  for (const Case& c : cases) {
    engine::Engine scene;
    engine::SceneManager::Register("Test.Veil", [&scene] {
      AddMainCamera(scene);
      auto& canvas = scene.CreateObject("Canvas");
      canvas.AddComponent<engine::Canvas>();
      auto& veil = engine::CreateUiObject("Veil", &canvas.GetTransform(), {640, 360}, {1280, 720});
      veil.AddComponent<engine::UiImage>("veil", engine::Color{1, 1, 1, 0.6f});
    });
    ASSERT_TRUE(scene.LoadSceneNow("Test.Veil"));
    engine::SdlBackend backend(scene);
    engine::SdlOptions options = Offscreen(c.w, c.h);
    options.artFolder = art;
    ASSERT_TRUE(backend.Open(options));
    backend.Run(1);
    const Image image = Shoot(backend, "veil.png");
    const int top = (c.h - 720) / 2;
    // Half red at 0.6: 30 % red over the background.
    const Uint32 veiled = image.At(640, top + 360);
    EXPECT_NEAR(static_cast<int>(veiled >> 16), 0x20 + (255 - 0x20) * 3 / 10, 2) << c.h;
    EXPECT_NEAR(static_cast<int>((veiled >> 8) & 0xff), 0x40 * 7 / 10, 2) << c.h;
    for (const auto& [x, y] : {std::pair{100, 50}, {199, 149}, {150, 100}}) {
      EXPECT_EQ(image.At(x, top + y), kBackground) << c.h << ": the clear window at " << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{99, 100}, {200, 100}, {150, 49}, {150, 150}, {0, 0}, {1279, 719}}) {
      EXPECT_EQ(image.At(x, top + y), veiled) << c.h << ": not blended once at " << x << "," << y;
    }
    if (top > 0) {
      EXPECT_EQ(image.At(640, top - 1), 0x000000u) << "blended into the bar above";
      EXPECT_EQ(image.At(640, top + 720), 0x000000u) << "blended into the bar below";
    }
  }
}

// The software renderer named in the environment gets the window's own surface, as the
// engine's own option does, instead of a GL texture behind it.
TEST_F(SdlRenderTest, TheSoftwareRendererFromTheEnvironmentDrawsWithoutGl) {
  // (Without the variable the offscreen driver would bring up a GL stack, which this test does
  // not need to start.)
  for (const char* renderDriver : {"software", "SOFTWARE"}) {
    SDL_ResetHints();
    ::setenv("SDL_RENDER_DRIVER", renderDriver, 1);
    engine::SdlOptions options = Offscreen(320, 180);
    options.offscreen = false;  // the driver comes from SDL_VIDEODRIVER, as a player would set it
    {
      engine::SdlBackend backend(world);
      std::string error;
      ASSERT_TRUE(backend.Open(options, &error)) << error;
      const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
      ASSERT_NE(hint, nullptr) << renderDriver;
      EXPECT_STREQ(hint, "0") << renderDriver;
    }
    ::unsetenv("SDL_RENDER_DRIVER");
  }
  SDL_ResetHints();
}

}  // namespace

namespace {

// A controller plugged in while the game runs: SDL's virtual controller stands in for a real
// one. Its face buttons hold the pointer, Start presses the back control, and pulling it out lets
// go.
TEST_F(SdlRenderTest, AControllerPluggedInDuringPlayHoldsThePointerAndStartGoesBack) {
  int backs = 0;
  world.BuildBatch([&] {
    auto& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& pause = engine::CreateUiObject("Pause", &canvas.GetTransform(), {1220, 60}, {80, 80});
    auto& button = pause.AddComponent<engine::UiButton>();
    button.SetBackControl(true);
    button.AddOnClick([&] { ++backs; });
  });
  // The offscreen window never has the focus, and SDL drops a controller's input without it.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  struct HintGuard {
    ~HintGuard() { SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS); }
  } hintGuard;
  engine::SdlBackend backend(world);
  std::string error;
  ASSERT_TRUE(backend.Open(Offscreen(), &error)) << error;
  // Controllers are started once the first frame is presented.
  backend.Run(1);
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) GTEST_SKIP() << "SDL has no game controller support here";
  EXPECT_EQ(engine::Input::ConnectedControllers(), 0);

  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  SDL_Joystick* stick = SDL_JoystickOpen(device);
  ASSERT_NE(stick, nullptr) << SDL_GetError();
  backend.Run(2);
  ASSERT_EQ(engine::Input::ConnectedControllers(), 1) << "the added event opens the controller";

  const auto press = [&](SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(stick, b, down ? 1 : 0);
    backend.Run(1);
  };
  press(SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_TRUE(engine::Input::PrimaryHeld());
  EXPECT_EQ(engine::Input::LastDevice(), engine::InputDevice::Controller);
  press(SDL_CONTROLLER_BUTTON_B, false);
  EXPECT_FALSE(engine::Input::PrimaryHeld());
  press(SDL_CONTROLLER_BUTTON_START, true);
  press(SDL_CONTROLLER_BUTTON_START, false);
  EXPECT_EQ(backs, 1);
  press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
  EXPECT_FALSE(engine::Input::PrimaryHeld());

  press(SDL_CONTROLLER_BUTTON_Y, true);
  ASSERT_TRUE(engine::Input::PrimaryHeld());
  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(device);
  backend.Run(2);
  EXPECT_EQ(engine::Input::ConnectedControllers(), 0);
  EXPECT_FALSE(engine::Input::PrimaryHeld()) << "an unplugged controller holds nothing";
}

TEST(SdlControllerButtonTest, SdlButtonsMapToTheirPlaceOnThePad) {
  struct Case {
    int sdl;
    engine::ControllerButton button;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, engine::ControllerButton::South},
      {SDL_CONTROLLER_BUTTON_B, engine::ControllerButton::East},
      {SDL_CONTROLLER_BUTTON_X, engine::ControllerButton::West},
      {SDL_CONTROLLER_BUTTON_Y, engine::ControllerButton::North},
      {SDL_CONTROLLER_BUTTON_START, engine::ControllerButton::Start},
      {SDL_CONTROLLER_BUTTON_BACK, engine::ControllerButton::Back},
      {SDL_CONTROLLER_BUTTON_GUIDE, engine::ControllerButton::Guide},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, engine::ControllerButton::DpadDown},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, engine::ControllerButton::RightShoulder},
      {SDL_CONTROLLER_BUTTON_MISC1, engine::ControllerButton::Other},
      {SDL_CONTROLLER_BUTTON_INVALID, engine::ControllerButton::Other},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::ControllerButtonOf(c.sdl), c.button) << c.sdl;
}

// The tutorial names the control last used: each kind of event tells which one that is.
TEST_F(SdlRenderTest, TheLastControlUsedIsTheLastThatPressed) {
  engine::SdlBackend backend(world);
  ASSERT_TRUE(backend.Open(Offscreen()));
  const auto push = [&](SDL_Event e) {
    SDL_PushEvent(&e);
    backend.Run(1);
  };
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_SPACE;
  push(key);
  EXPECT_EQ(engine::Input::LastDevice(), engine::InputDevice::Keyboard);
  key.type = SDL_KEYUP;
  push(key);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.5f;
  push(finger);
  EXPECT_EQ(engine::Input::LastDevice(), engine::InputDevice::Touch);
  finger.type = SDL_FINGERUP;
  push(finger);
  SDL_Event mouse{};
  mouse.type = SDL_MOUSEBUTTONDOWN;
  mouse.button.button = SDL_BUTTON_LEFT;
  push(mouse);
  EXPECT_EQ(engine::Input::LastDevice(), engine::InputDevice::Mouse);
  mouse.type = SDL_MOUSEBUTTONUP;
  push(mouse);
}

// Two fingers on a phone: one holds Ombrel up while the other taps the pause control; each
// finger's own touch presses what it came down and lifted on, whichever lifts first, and the
// pointer stays held until the last one lifts.
TEST_F(SdlRenderTest, EachFingerPressesWhatItTapsWhileAnotherHoldsThePointer) {
  std::map<std::string, int> clicks;
  world.BuildBatch([&] {
    auto& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    for (const auto& [name, at] : {std::pair{std::string("Pause"), engine::Vec2{1200, 80}},
                                   std::pair{std::string("Other"), engine::Vec2{200, 600}}}) {
      auto& o = engine::CreateUiObject(name, &canvas.GetTransform(), at, {100, 100});
      o.AddComponent<engine::UiButton>().AddOnClick([&clicks, n = name] { ++clicks[n]; });
    }
  });
  engine::SdlBackend backend(world);
  ASSERT_TRUE(backend.Open(Offscreen()));
  struct Step {
    Uint32 type;
    SDL_FingerID finger;
    engine::Vec2 at;  // in the window's pixels (the window is the 1280x720 reference)
  };
  struct Case {
    std::string name;
    std::vector<Step> steps;
    int pause;
    int other;
    bool heldAtEnd;
  };
  const engine::Vec2 sky{640, 300};
  const engine::Vec2 pause{1200, 80};
  const engine::Vec2 other{200, 600};
  const Uint32 down = SDL_FINGERDOWN;
  const Uint32 up = SDL_FINGERUP;
  const Uint32 move = SDL_FINGERMOTION;
  const std::vector<Case> cases = {
      {"a second finger taps pause while the first holds",
       {{down, 1, sky}, {down, 2, pause}, {up, 2, pause}}, 1, 0, true},
      {"the holding finger lifts after the tap: nothing more is pressed",
       {{down, 1, sky}, {down, 2, pause}, {up, 2, pause}, {up, 1, sky}}, 1, 0, false},
      {"the holding finger lifts before the tapping one: the tap still presses",
       {{down, 1, sky}, {down, 2, pause}, {up, 1, sky}, {up, 2, pause}}, 1, 0, false},
      {"the holding finger lifts first and the other holds on: still held",
       {{down, 1, sky}, {down, 2, pause}, {up, 1, sky}}, 0, 0, true},
      {"the first finger taps a button while a later one holds",
       {{down, 1, other}, {down, 2, sky}, {up, 1, other}}, 0, 1, true},
      {"a first finger's press lifted while another holds is not pressed again by the last lift",
       {{down, 1, other}, {down, 2, other}, {up, 1, other}, {up, 2, other}}, 0, 2, false},
      {"a second finger that slides off the button presses nothing",
       {{down, 1, sky}, {down, 2, pause}, {move, 2, sky}, {up, 2, sky}}, 0, 0, true},
      {"a second finger landing beside the buttons presses nothing",
       {{down, 1, sky}, {down, 2, {640, 500}}, {up, 2, {640, 500}}}, 0, 0, true},
      {"one finger alone taps as before", {{down, 1, pause}, {up, 1, pause}}, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks.clear();
    for (const Step& step : c.steps) {
      SDL_Event e{};
      e.type = step.type;
      e.tfinger.fingerId = step.finger;
      e.tfinger.x = step.at.x / 1280.0f;
      e.tfinger.y = step.at.y / 720.0f;
      SDL_PushEvent(&e);
      backend.Run(1);
    }
    EXPECT_EQ(clicks["Pause"], c.pause);
    EXPECT_EQ(clicks["Other"], c.other);
    EXPECT_EQ(engine::Input::PrimaryHeld(), c.heldAtEnd);
    // Every finger up before the next case.
    for (SDL_FingerID f : {1, 2}) {
      SDL_Event e{};
      e.type = SDL_FINGERUP;
      e.tfinger.fingerId = f;
      e.tfinger.x = 0.5f;
      e.tfinger.y = 0.4f;
      SDL_PushEvent(&e);
    }
    backend.Run(1);
    ASSERT_FALSE(engine::Input::PrimaryHeld());
  }
}

// A phone's back gesture arrives as its own key and goes back as Escape does.
TEST_F(SdlRenderTest, EscapeAndThePhonesBackKeyPressTheBackControl) {
  int backs = 0;
  world.BuildBatch([&] {
    auto& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& back = engine::CreateUiObject("Back", &canvas.GetTransform(), {60, 60}, {80, 80});
    auto& button = back.AddComponent<engine::UiButton>();
    button.SetBackControl(true);
    button.AddOnClick([&] { ++backs; });
  });
  engine::SdlBackend backend(world);
  ASSERT_TRUE(backend.Open(Offscreen()));
  for (const SDL_Keycode sym : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    backend.Run(1);
  }
  EXPECT_EQ(backs, 2);
}

}  // namespace
