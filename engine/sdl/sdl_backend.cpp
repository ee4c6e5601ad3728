#include "engine/sdl/sdl_backend.hpp"

#include "engine/sdl/blend.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/files.hpp"
#include "engine/frame_profile.hpp"
#include "engine/find.hpp"
#include "engine/input.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/platform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/drawn_poses.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/world_text.hpp"
#include "engine/trace.hpp"
#include "engine/touches.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"
#include "engine/work_clock.hpp"

namespace engine {

#if defined(__SANITIZE_ADDRESS__)
// The leak checker of the sanitized build: SDL's session-bus connection (for the screensaver and
// input methods) keeps a buffer libdbus never frees, which is not ours to mend.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

namespace {

// Sizes for an art whose size keeps changing (a pulse, a pop-up): rounded up to these steps, so
// it reuses a few textures instead of making one per frame.
int PixelBucket(float pixels) {
  const int p = std::max(1, static_cast<int>(std::ceil(pixels)));
  const int step = p <= 64 ? 8 : p <= 256 ? 16 : 64;
  return std::min(4096, (p + step - 1) / step * step);
}

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The whole pixels an art of this size is drawn at: never fewer than it covers, so two sprites
// laid edge to edge (the building row) overlap by a pixel instead of leaving a hairline of sky
// between them where both positions round away from each other.
int ArtPixels(float pixels) { return std::clamp(static_cast<int>(std::ceil(pixels - 0.01f)), 1, 4096); }

constexpr std::size_t kMaxArtTextures = 768;
// An art rasterised at more sizes than this within one second counts as animated in size.
constexpr int kExactSizesPerSecond = 6;

struct ArtTexture {
  SDL_Texture* texture = nullptr;
  int w = 0;  // the art's pixel size
  int h = 0;
  SDL_Rect crop{};  // the part that is not wholly transparent: the texture holds only this
  bool opaque = false;
  std::uint64_t lastUsed = 0;
  // The texture's pixels, kept for a large translucent art under the software renderer: drawn
  // tinted or faded, it is blended by BlendTinted instead of SDL's much slower loop.
  SDL_Surface* pixels = nullptr;
  // Those pixels stretched to the size last drawn at, when drawn scaled: a boss at rest is
  // stretched once, not every frame. The surface lies over `stretchedPixels`, which only grows,
  // so a boss growing and shrinking in its attack allocates (and faults in) no new memory.
  mutable SDL_Surface* stretched = nullptr;
  mutable std::vector<std::uint32_t> stretchedPixels;
};

void FreeArt(ArtTexture& t) {
  SDL_DestroyTexture(t.texture);
  SDL_FreeSurface(t.pixels);
  SDL_FreeSurface(t.stretched);
}
// Translucent art at least this large keeps its pixels (about a third of the screen at 1280x720).
constexpr long kOwnBlendPixels = 256 * 1024;
// Or this large, when the scene draws it tinted or faded (a boss drawn a little transparent, an
// animated flash, a blinking warning): SDL's own tinted copy takes about five times as long
// (0.1 ms for a 300x100 warning).
constexpr long kOwnBlendTintedPixels = 8 * 1024;
// A translucent filled rectangle at least this large is blended by BlendFill.
constexpr long kOwnFillPixels = 32 * 1024;
// What a frame installs of a new scene held behind its loading cover: about half a millisecond of
// texture making (most of it the fresh memory's page faults), so the cover keeps moving at an
// even pace.
constexpr long kReadyingPixelsPerFrame = 256 * 1024;
constexpr int kReadyingTextsPerFrame = 2;
constexpr std::size_t kMaxTextTextures = 1024;

struct TextTexture {
  SDL_Texture* texture = nullptr;
  int w = 0;
  int h = 0;
};

// The game's two-letter codes of the preferred locales, mapped to the localization's names.
std::string LanguageOfLocale(std::string_view code) {
  if (code.rfind("es", 0) == 0) return "Spanish";
  if (code.rfind("en", 0) == 0) return "English";
  return {};
}

void AudioCallback(void* /*user*/, Uint8* stream, int len) {
  const std::size_t frames = static_cast<std::size_t>(len) / (sizeof(float) * AudioMixer::kChannels);
  AudioMixer::Global().Mix(reinterpret_cast<float*>(stream), frames);
}

#ifdef __EMSCRIPTEN__
// The page's one game window, for the functions the page calls.
SdlBackend* webBackend = nullptr;

bool PageHidden() {
  EmscriptenVisibilityChangeEvent status{};
  return emscripten_get_visibility_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.hidden;
}
#endif

}  // namespace

struct SdlBackend::Impl {
  struct Measurer : TextMeasurer {
    Impl* impl = nullptr;
    Vec2 Measure(const std::string& text, float fontSize, float wrapWidth) const override {
      const int px = static_cast<int>(std::lround(fontSize * 1.164f));
      const int wrap = wrapWidth > 0 ? std::max(1, static_cast<int>(wrapWidth)) : 0;
      const TextTexture* t = impl->Text(text, px, false, wrap, 1);
      return t != nullptr ? Vec2{static_cast<float>(t->w), static_cast<float>(t->h)} : Vec2{0, 0};
    }
    // Asked for many trial lines while a text is broken: measured in the font, with no texture.
    float LineWidth(const std::string& text, float fontSize) const override {
      const int px = static_cast<int>(std::lround(fontSize * 1.164f));
      TTF_Font* font = impl->Font(px, false);
      int w = 0, h = 0;
      if (font == nullptr || text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return Measure(text, fontSize, 0).x;
      return static_cast<float>(w);
    }
  };

  Engine* engine = nullptr;
  Measurer measurer;
  SdlOptions options;
  bool sdlStarted = false;
  bool ttfStarted = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_AudioDeviceID audio = 0;
  bool vsync = false;
  std::filesystem::path artFolder;

  std::unordered_map<std::string, std::string> svgData;  // art name -> file bytes ("" when missing)
  // Art that is one opaque colour all over (a plain rectangle): drawn as a filled rectangle, which
  // costs nothing to rasterise and little to blend however large it is.
  std::unordered_map<std::string, std::optional<Color>> solidArts;
  std::unordered_map<std::string, ArtTexture> artTextures;
  bool software = false;  // drawn by SDL's software renderer
  std::unordered_map<std::string, int> recentRasters;  // art -> rasterisations this second
  std::unordered_set<std::string> sizeAnimated;  // art an animator scales: drawn at size steps
  std::unordered_set<std::string> tintedArts;    // art drawn tinted or faded (a tint, a tint track)
  std::size_t rasterisedOnDraw = 0;
  std::size_t textRenderedOnDraw = 0;
  std::uint64_t preparedLoads = 0;  // the engine's scene loads whose art is rasterised
  std::uint64_t frame = 0;
  std::unordered_map<int, TTF_Font*> fonts;  // pixel height (bold flag in the sign) -> font
  std::unordered_map<std::string, TextTexture> textTextures;
  std::unordered_map<std::string, FittedText> fits;
  std::string fitKey;
  // Texts a text on screen will show later, rendered a frame at a time (see UiText::TextsAhead).
  struct AheadText {
    std::string text;
    bool world = false;  // a world text (bold, on one line) or a canvas one
    bool letter = false;  // one letter of a word drawn on lines (regular, on one line)
    int pixelHeight = 0;  // a world text's, or a letter's
    float fontSize = 0;  // a canvas text's, in reference pixels, the window's scale and its rect
    float scale = 1;
    SDL_FRect rect{};
    int alignment = 1;
  };
  std::deque<AheadText> textsAhead;
  std::unordered_map<const Component*, unsigned> aheadSeen;  // text -> the AheadVersion queued
  std::vector<std::string> missingLogged;

  std::vector<RenderItem> world;
  std::vector<UiDrawItem> ui;
  std::string key;  // scratch
  std::vector<std::string> slots;  // scratch: the positions of a word drawn on lines

  bool mouseHeld = false;
  bool spaceHeld = false;
  Touches fingers;
  Vec2 pointerWindow{};
  std::uint64_t lastTicks = 0;
  // The game controllers opened, by joystick instance id.
  std::map<SDL_JoystickID, SDL_GameController*> controllers;
  bool presented = false;

  ~Impl() {
    if (aheadThread.joinable()) aheadThread.join();
    readying.reset();
    for (Ahead& a : ahead) {
      if (a.raster.surface != nullptr) SDL_FreeSurface(a.raster.surface);
    }
    for (auto& [id, pad] : controllers) SDL_GameControllerClose(pad);
    for (auto& [k, t] : artTextures) FreeArt(t);
    for (auto& [k, t] : textTextures) SDL_DestroyTexture(t.texture);
    for (auto& [k, f] : fonts) TTF_CloseFont(f);
    if (audio != 0) {
      SDL_CloseAudioDevice(audio);
      AudioMixer::Global().SetDeviceAttached(false);
    }
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    if (ttfStarted) TTF_Quit();
    if (sdlStarted) {
      IMG_Quit();
      SDL_Quit();
    }
  }

  const std::string& Svg(const std::string& art) {
    auto it = svgData.find(art);
    if (it != svgData.end()) return it->second;
    auto bytes = Files::ReadAll(artFolder / (art + ".svg"));
    if (!bytes) Log::Warning("Art '" + art + "' not found in " + artFolder.string());
    return svgData.emplace(art, bytes ? std::move(*bytes) : std::string()).first->second;
  }

  // The colour of an art that is a single opaque colour, else null. Only tiny files can be.
  const Color* Solid(const std::string& art) {
    auto it = solidArts.find(art);
    if (it == solidArts.end()) {
      std::optional<Color> colour;
      const std::string& svg = Svg(art);
      if (!svg.empty() && svg.size() < 512) colour = UniformColour(svg);
      it = solidArts.emplace(art, colour).first;
    }
    return it->second ? &*it->second : nullptr;
  }

  static std::optional<Color> UniformColour(const std::string& svg) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, 8, 8);
    SDL_RWclose(rw);
    if (loaded == nullptr) return std::nullopt;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (surface == nullptr) return std::nullopt;
    std::optional<Color> colour;
    if (surface->w == 8 && surface->h == 8) {
      const auto* first = static_cast<const Uint32*>(surface->pixels);
      const Uint32 argb = first[0];
      bool uniform = (argb >> 24) == 0xff;
      for (int y = 0; y < surface->h && uniform; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) uniform = uniform && row[x] == argb;
      }
      if (uniform) {
        colour = Color{static_cast<float>((argb >> 16) & 0xff) / 255.0f, static_cast<float>((argb >> 8) & 0xff) / 255.0f,
                       static_cast<float>(argb & 0xff) / 255.0f, 1.0f};
      }
    }
    SDL_FreeSurface(surface);
    return colour;
  }

  void FillSolid(const Color& solid, const Color& tint, const SDL_FRect& dst) {
    FillColour(Color{solid.r * tint.r, solid.g * tint.g, solid.b * tint.b, tint.a}, dst);
  }

  // A rectangle of one colour.
  void FillColour(const Color& c, const SDL_FRect& dst) {
    const Uint8 alpha = Channel(c.a);
    if (alpha == 0) return;
    if (alpha != 255 && software && options.ownBlends && FillOwn(Channel(c.r), Channel(c.g), Channel(c.b), alpha, dst)) return;
    SDL_SetRenderDrawBlendMode(renderer, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, Channel(c.r), Channel(c.g), Channel(c.b), alpha);
    SDL_RenderFillRectF(renderer, &dst);
  }

  // Art drawn at its exact pixel size, so the software renderer copies it without scaling;
  // null when the art is missing or broken (remembered, so it is not read again every frame).
  // `mirrored` art is flipped left to right once here: a flipped copy costs the software
  // renderer a temporary surface every time.
  // The pixel size an art is drawn at, and its cache key (left in `key`): its exact size, or a
  // step of a few sizes for art whose size keeps changing.
  void Sizing(const std::string& art, float pixelW, float pixelH, bool mirrored, int& w, int& h) {
    w = ArtPixels(pixelW);
    h = ArtPixels(pixelH);
    auto recent = recentRasters.find(art);
    if (sizeAnimated.contains(art) || (recent != recentRasters.end() && recent->second >= kExactSizesPerSecond)) {
      w = PixelBucket(pixelW);
      h = PixelBucket(pixelH);
    }
    key.assign(art);
    key += '@';
    key += std::to_string(w);
    key += 'x';
    key += std::to_string(h);
    if (mirrored) key += 'm';
  }

  struct Raster {
    SDL_Surface* surface = nullptr;
    SDL_Rect crop{};
    bool opaque = false;
  };

  // The first screen's art, rasterised while the window opens (see SdlOptions::firstScreenArt).
  struct Ahead {
    std::string art;
    std::string svg;
    int w = 0;
    int h = 0;
    std::optional<Color> solid;
    Raster raster;
  };
  std::vector<Ahead> ahead;
  std::thread aheadThread;

  // One art of a new scene to rasterise at one size.
  struct ArtJob {
    std::string art;
    std::string key;
    int w;
    int h;
    bool mirrored;
    const std::string* svg;  // in svgData, whose entries stay put
  };
  // A new scene's art and texts being readied (see PrepareSceneArt): the workers take the jobs in
  // turn and mark each done; the main thread installs them in order.
  struct Readying {
    std::vector<ArtJob> jobs;
    std::vector<Raster> done;
    std::unique_ptr<std::atomic<bool>[]> ready;
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    std::size_t installed = 0;
    std::vector<AheadText> texts;
    std::size_t textsDone = 0;

    void Work() {
      for (std::size_t i = next++; i < jobs.size(); i = next++) {
        done[i] = Rasterise(*jobs[i].svg, jobs[i].w, jobs[i].h, jobs[i].mirrored);
        ready[i].store(true, std::memory_order_release);
      }
    }
    void Join() {
      for (std::thread& t : threads) t.join();
      threads.clear();
    }
    ~Readying() {
      // Given up halfway (the window closes): what the workers made is freed, not installed.
      next = jobs.size();
      Join();
      for (std::size_t i = installed; i < done.size(); ++i) {
        if (done[i].surface != nullptr) SDL_FreeSurface(done[i].surface);
      }
    }
  };
  std::unique_ptr<Readying> readying;

  // The art's pixels at w x h, ready to become a texture. Touches nothing shared, so the art of a
  // new scene can be rasterised on several threads at once.
  // The SVG's text with its root asking for exactly w x h pixels, its view box stretched to fill
  // them. SDL_image keeps the art's own aspect when it scales, which leaves the last column (or row)
  // of a building half covered at most sizes: a faint seam against its neighbour. Art without a
  // view box is left as it is, since its content would be cut instead of scaled.
  static std::string FitToSize(const std::string& svg, int w, int h) {
    const std::size_t open = svg.find("<svg");
    const std::size_t close = open == std::string::npos ? open : svg.find('>', open);
    if (close == std::string::npos) return svg;
    std::string root = svg.substr(open, close - open);
    if (root.find("viewBox=") == std::string::npos || root.find("preserveAspectRatio") != std::string::npos) return svg;
    for (const char* attr : {" width=\"", " height=\""}) {
      const std::size_t at = root.find(attr);
      if (at == std::string::npos) continue;
      const std::size_t end = root.find('"', at + std::strlen(attr));
      if (end == std::string::npos) return svg;
      root.erase(at, end + 1 - at);
    }
    if (!root.empty() && root.back() == '/') root.pop_back();  // a root with no content, kept empty
    root += " width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" preserveAspectRatio=\"none\"";
    if (svg[close - 1] == '/') root += '/';
    return svg.substr(0, open) + root + svg.substr(close);
  }

  static Raster Rasterise(const std::string& source, int w, int h, bool mirrored) {
    Raster r;
    if (source.empty()) return r;
    const std::string svg = FitToSize(source, w, h);
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    // In the window's own layout, so copies take SDL's fast blitters instead of converting
    // every pixel on every frame.
    SDL_Surface* surface = loaded != nullptr ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (loaded != nullptr) SDL_FreeSurface(loaded);
    if (surface != nullptr && (surface->w != w || surface->h != h)) Stretch(surface, w, h);
    if (surface != nullptr) {
      if (mirrored) Mirror(surface);
      r.crop = Crop(surface);
      r.opaque = Opaque(surface);
    }
    r.surface = surface;
    return r;
  }

  // Reads and rasterises the first screen's art on a thread of its own, at the sizes a window of
  // the asked size shows it. Touches nothing the main thread does until TakeAheadArt.
  void StartAheadArt() {
    if (options.firstScreenArt.empty()) return;
    const Letterbox box = Letterbox::Fit(options.width, options.height);
    for (const auto& [art, size] : options.firstScreenArt) {
      Ahead a;
      a.art = art;
      a.w = ArtPixels(size.x * box.scale);
      a.h = ArtPixels(size.y * box.scale);
      ahead.push_back(std::move(a));
    }
    try {
      aheadThread = std::thread([this, folder = artFolder] {
        for (Ahead& a : ahead) {
          a.svg = Files::ReadAll(folder / (a.art + ".svg")).value_or("");
          // As Solid() decides: only tiny files can be one colour.
          if (!a.svg.empty() && a.svg.size() < 512) a.solid = UniformColour(a.svg);
          if (!a.solid && !a.svg.empty()) a.raster = Rasterise(a.svg, a.w, a.h, false);
        }
      });
    } catch (const std::system_error&) {
      // No thread (the browser build): the art is rasterised when first drawn.
      ahead.clear();
    }
  }

  // Once the renderer exists: the art made ahead becomes textures, under the keys Art() looks for.
  void TakeAheadArt() {
    if (!aheadThread.joinable()) return;
    aheadThread.join();
    for (Ahead& a : ahead) {
      if (a.svg.empty()) continue;  // missing: Svg() warns about it when it is drawn
      svgData.emplace(a.art, a.svg);
      solidArts.emplace(a.art, a.solid);
      if (a.solid) continue;
      int w = 0;
      int h = 0;
      Sizing(a.art, static_cast<float>(a.w), static_cast<float>(a.h), false, w, h);
      if (artTextures.contains(key)) continue;
      const std::string cacheKey = key;
      Install(cacheKey, a.art, w, h, a.raster);
      a.raster.surface = nullptr;
    }
    for (Ahead& a : ahead) {
      if (a.raster.surface != nullptr) SDL_FreeSurface(a.raster.surface);
    }
    ahead.clear();
  }

  ArtTexture& Install(const std::string& cacheKey, const std::string& art, int w, int h, Raster r) {
    if (artTextures.size() >= kMaxArtTextures) EvictArt();
    ArtTexture entry;
    entry.w = w;
    entry.h = h;
    entry.lastUsed = frame;
    if (r.surface != nullptr) {
      entry.crop = r.crop;
      entry.opaque = r.opaque;
      entry.texture = SDL_CreateTextureFromSurface(renderer, r.surface);
      FrameProfile::Count(FrameProfile::Made::kTextures);
      const long keptFrom = tintedArts.contains(art) ? kOwnBlendTintedPixels : kOwnBlendPixels;
      if (software && !r.opaque && static_cast<long>(r.surface->w) * r.surface->h >= keptFrom &&
          r.surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        entry.pixels = r.surface;
        // Art an animator scales is drawn stretched: its room for that is made (and faulted in)
        // now, behind the loading screen, not in the frame of a boss's first attack.
        if (sizeAnimated.contains(art)) {
          const std::size_t area = static_cast<std::size_t>(r.surface->w) * static_cast<std::size_t>(r.surface->h);
          entry.stretchedPixels.resize(area + area / 2);
        }
      } else {
        SDL_FreeSurface(r.surface);
      }
    } else if (!Svg(art).empty()) {
      Log::Warning("Art '" + art + "' could not be rasterised");
    }
    return artTextures.emplace(cacheKey, entry).first->second;
  }

  // Art drawn at its exact pixel size, so the software renderer copies it without scaling;
  // null when the art is missing or broken (remembered, so it is not read again every frame).
  // `mirrored` art is flipped left to right once here: a flipped copy costs the software
  // renderer a temporary surface every time.
  const ArtTexture* Art(const std::string& art, float pixelW, float pixelH, bool mirrored = false) {
    int w = 0;
    int h = 0;
    Sizing(art, pixelW, pixelH, mirrored, w, h);
    auto it = artTextures.find(key);
    if (it != artTextures.end()) {
      it->second.lastUsed = frame;
      return it->second.texture != nullptr ? &it->second : nullptr;
    }
    ++recentRasters[art];
    ++rasterisedOnDraw;
    FrameProfile::Count(FrameProfile::Made::kRasters);
    const std::string cacheKey = key;
    ArtTexture& stored = Install(cacheKey, art, w, h, Rasterise(Svg(art), w, h, mirrored));
    return stored.texture != nullptr ? &stored : nullptr;
  }

  // Finds, before the new scene's first frame, the art its world sprites will draw: every
  // sprite's art (those of pooled, inactive objects too), the frames its animators switch to,
  // and for art an animator grows or shrinks, each size step it passes through; and the texts it
  // shows or will show. With `overFrames`, the art is rasterised on worker threads and made into
  // textures and the texts rendered a few at a time by ContinueReadying, frame by frame, while
  // the leaving scene's cover is drawn; else all of it now, the rasterising shared between a few
  // threads. True when work is left for ContinueReadying.
  bool PrepareSceneArt(bool overFrames) {
    if (renderer == nullptr) return false;
    const Camera* camera = Camera::Main();
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    const Letterbox box = Letterbox::Fit(outW, outH);
    // Without a camera no world is drawn (a loading screen): its canvases' art is made all the same.
    const float ppu =
        camera != nullptr ? Canvas::kReferenceHeight * box.scale / std::max(1e-6f, camera->ViewRect().Size().y) : 0.0f;

    std::vector<ArtJob> jobs;
    std::unordered_set<std::string> queued;
    auto add = [&](const std::string& art, float pixelW, float pixelH, bool mirrored) {
      if (art.empty() || pixelW < 0.5f || pixelH < 0.5f || Solid(art) != nullptr) return;
      int w = 0;
      int h = 0;
      Sizing(art, pixelW, pixelH, mirrored, w, h);
      if (artTextures.contains(key) || !queued.insert(key).second) return;
      jobs.push_back({art, key, w, h, mirrored, &Svg(art)});
    };
    struct Drawn {
      const SpriteRenderer* sprite;
      float w;  // pixels at the object's present scale
      float h;
      bool mirrored;
    };
    auto drawn = [ppu](const SpriteRenderer& sprite) {
      const Vec3 scale = sprite.GetTransform().LossyScale();
      const bool mirrored = (sprite.FlipX() != (scale.x < 0)) != (sprite.Size().x < 0);
      return Drawn{&sprite, std::fabs(sprite.Size().x * scale.x) * ppu, std::fabs(sprite.Size().y * scale.y) * ppu,
                   mirrored};
    };
    auto resolve = [](Object& from, const std::string& path) -> Object* {
      Object* at = &from;
      std::size_t start = 0;
      while (at != nullptr && start < path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part(path.data() + start, (slash == std::string::npos ? path.size() : slash) - start);
        Transform* child = at->GetTransform().Find(part);
        at = child != nullptr ? &child->GetObject() : nullptr;
        start = slash == std::string::npos ? path.size() : slash + 1;
      }
      return at;
    };

    // The canvases' pictures, shown or not yet (a flash, a warning, the word's plate), at the size
    // of their rectangles.
    auto picture = [&](Object& o, const std::string& art) {
      const RectTransform* rt = o.GetComponentInParent<RectTransform>();
      if (rt == nullptr) return;
      const Rect r = rt->ScreenRect();
      const Vec2 a = box.ToWindow(r.min);
      const Vec2 b = box.ToWindow(r.max);
      add(art, b.x - a.x, b.y - a.y, false);
    };
    std::vector<SpriteRenderer*> sprites;
    std::vector<Animator*> animators;
    std::vector<const UiText*> uiTexts;
    std::vector<const WorldText*> worldTexts;
    for (const auto& o : engine->Objects()) {
      if (o->IsDestroyed()) continue;
      for (const auto& c : o->Components()) {
        if (const auto* text = dynamic_cast<const UiText*>(c.get())) uiTexts.push_back(text);
        if (const auto* text = dynamic_cast<const WorldText*>(c.get())) worldTexts.push_back(text);
        if (const auto* image = dynamic_cast<const UiImage*>(c.get())) picture(*o, image->Art());
        if (const auto* button = dynamic_cast<const UiButton*>(c.get())) picture(*o, button->Art());
        if (auto* sprite = dynamic_cast<SpriteRenderer*>(c.get())) sprites.push_back(sprite);
        if (auto* animator = dynamic_cast<Animator*>(c.get()); animator != nullptr && animator->Controller() != nullptr) {
          animators.push_back(animator);
        }
      }
    }
    // An animator's frames for the sprite of each object it drives, and the scale paths over each
    // subtree it scales. A scale track multiplies its target's own scale (the one it has apart
    // from the track) by each key, whatever scale the track left it at (an effect waits in its
    // pool at its entry pose): the sizes drawn are the sprite's size at its scale without the
    // target's, times each scale the target passes through.
    struct Scaled {
      const SpriteRenderer* sprite;
      std::vector<Vec2> keys;  // the target's scale now, then its scale at each key
      Vec2 base;               // pixels of the sprite with the target's scale left out
    };
    auto unscaled = [ppu](const SpriteRenderer& sprite, const Transform& target) {
      Vec2 scale{1, 1};
      for (const Transform* t = &sprite.GetTransform(); t != nullptr; t = t->Parent()) {
        if (t == &target) continue;
        scale.x *= t->LocalScale().x;
        scale.y *= t->LocalScale().y;
      }
      return Vec2{std::fabs(sprite.Size().x * scale.x) * ppu, std::fabs(sprite.Size().y * scale.y) * ppu};
    };
    std::vector<Scaled> scaled;
    std::vector<const SpriteRenderer*> tinted;
    std::vector<std::pair<const SpriteRenderer*, const std::string*>> frames;
    std::vector<SpriteRenderer*> subtree;
    for (Animator* animator : animators) {
      for (const AnimationState& state : animator->Controller()->States()) {
        for (const PropertyTrack& track : state.tracks) {
          Object* target = resolve(animator->GetObject(), track.target);
          if (target == nullptr || track.keys.empty()) continue;
          if (track.property == AnimatedProperty::Frame) {
            if (const auto* sprite = target->GetComponent<SpriteRenderer>()) {
              for (const TrackKey& k : track.keys) frames.emplace_back(sprite, &k.art);
            }
            if (target->GetComponent<UiImage>() != nullptr || target->GetComponent<UiButton>() != nullptr) {
              for (const TrackKey& k : track.keys) picture(*target, k.art);
            }
          } else if (track.property == AnimatedProperty::Tint) {
            if (const auto* sprite = target->GetComponent<SpriteRenderer>()) tinted.push_back(sprite);
            // A canvas picture that blinks or fades (a lane's warning in a boss fight).
            if (const auto* image = target->GetComponent<UiImage>()) tintedArts.insert(image->Art());
          } else if (track.property == AnimatedProperty::Scale) {
            const Vec3 now = target->GetTransform().LocalScale();
            const Vec3 own = animator->UnanimatedScale(*target);
            std::vector<Vec2> keys{{now.x, now.y}};
            for (const TrackKey& k : track.keys) keys.push_back({own.x * k.x, own.y * k.y});
            subtree.clear();
            target->GetComponentsInChildren<SpriteRenderer>(subtree, true);
            for (SpriteRenderer* sprite : subtree) scaled.push_back({sprite, keys, unscaled(*sprite, target->GetTransform())});
          }
        }
      }
    }
    for (const SpriteRenderer* sprite : sprites) {
      const Color t = sprite->Tint();
      if (t.r < 1 || t.g < 1 || t.b < 1 || t.a < 1) tinted.push_back(sprite);
    }
    for (const SpriteRenderer* sprite : tinted) {
      tintedArts.insert(sprite->Art());
      for (const auto& [framed, art] : frames) {
        if (framed == sprite) tintedArts.insert(*art);
      }
    }
    for (const Scaled& s : scaled) {
      sizeAnimated.insert(s.sprite->Art());
      for (const auto& [sprite, art] : frames) {
        if (sprite == s.sprite) sizeAnimated.insert(*art);
      }
    }
    for (const SpriteRenderer* sprite : sprites) {
      const Drawn d = drawn(*sprite);
      add(sprite->Art(), d.w, d.h, d.mirrored);
    }
    for (const auto& [sprite, art] : frames) {
      const Drawn d = drawn(*sprite);
      add(*art, d.w, d.h, d.mirrored);
    }
    for (const Scaled& s : scaled) {
      const Drawn d = drawn(*s.sprite);
      auto addAt = [&](Vec2 f) {
        const float w = s.base.x * std::fabs(f.x);
        const float h = s.base.y * std::fabs(f.y);
        add(s.sprite->Art(), w, h, d.mirrored);
        for (const auto& [sprite, art] : frames) {
          if (sprite == s.sprite) add(*art, w, h, d.mirrored);
        }
      };
      addAt(s.keys[0]);
      // Between two keys, steps of under a pixel, so no pair of width and height size steps is
      // passed over (the two change steps at different scales).
      for (std::size_t i = 1; i < s.keys.size(); ++i) {
        const Vec2 a = s.keys[i];
        const Vec2 b = i + 1 < s.keys.size() ? s.keys[i + 1] : a;
        const float pixels = std::max(std::fabs(b.x - a.x) * s.base.x, std::fabs(b.y - a.y) * s.base.y);
        const int steps = std::clamp(static_cast<int>(std::ceil(pixels * 2)), 1, 2048);
        for (int step = 0; step <= steps; ++step) addAt(a + (b - a) * (static_cast<float>(step) / static_cast<float>(steps)));
      }
    }

    // The texts, shown or not yet, and those they will show: a text rendered during play is a
    // slow frame.
    textsAhead.clear();
    aheadSeen.clear();
    std::vector<AheadText> texts;
    for (const UiText* text : uiTexts) {
      AheadText at;
      if (!CanvasTextPlace(*text, box, at) || text->Text().empty()) continue;
      if (text->LettersOnLines()) {
        for (const std::string& letter : LettersOf(*text, at)) {
          AheadText one = at;
          one.letter = true;
          one.text = letter;
          texts.push_back(one);
        }
        aheadSeen[text] = text->AheadVersion();
        continue;
      }
      at.text = text->Text();
      texts.push_back(at);
      for (const std::string& later : text->TextsAhead()) {
        if (later.empty()) continue;
        at.text = later;
        texts.push_back(at);
      }
      aheadSeen[text] = text->AheadVersion();
    }
    for (const WorldText* text : worldTexts) {
      const int px = static_cast<int>(std::lround(std::fabs(text->Size() * text->GetTransform().LossyScale().y) * ppu));
      if (px < 2) continue;
      AheadText at;
      at.world = true;
      at.pixelHeight = px;
      at.text = text->Text();
      texts.push_back(at);
      for (const std::string& later : text->TextsAhead()) {
        at.text = later;
        texts.push_back(at);
      }
      aheadSeen[text] = text->AheadVersion();
    }

    auto pending = std::make_unique<Readying>();
    pending->jobs = std::move(jobs);
    pending->texts = std::move(texts);
    pending->done.resize(pending->jobs.size());
    pending->ready = std::make_unique<std::atomic<bool>[]>(pending->jobs.size());
    if (overFrames && !pending->jobs.empty()) {
      // The main thread keeps a core of its own for drawing the cover meanwhile.
      const unsigned threads = std::min<unsigned>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u) - 1,
                                                  static_cast<unsigned>((pending->jobs.size() + 7) / 8));
      Readying* r = pending.get();
      try {
        for (unsigned t = 0; t < threads; ++t) {
          r->threads.emplace_back([r] { r->Work(); });
        }
      } catch (const std::system_error&) {
        // No thread (the browser build): the main thread does it all now.
      }
      if (!r->threads.empty()) {
        readying = std::move(pending);
        return true;
      }
    }
    Readying& r = *pending;
    const unsigned threads = std::min<unsigned>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u),
                                                static_cast<unsigned>((r.jobs.size() + 7) / 8));
    for (unsigned t = 1; t < threads; ++t) {
      try {
        r.threads.emplace_back([&r] { r.Work(); });
      } catch (const std::system_error&) {
        break;
      }
    }
    r.Work();
    r.Join();
    readying = std::move(pending);
    ContinueReadying(/*all=*/true);
    return false;
  }

  // What installing a piece of art writes, in pixels: its texture, and for art an animator
  // scales, the room kept for drawing it stretched (one and a half times its pixels, filled now).
  long InstallCost(const ArtJob& job) const {
    const long area = std::max(1L, static_cast<long>(job.w) * job.h);
    return sizeAnimated.contains(job.art) ? area + area + area / 2 : area;
  }

  // Installs the rasterised art of the scene being readied, in order, and then renders its texts:
  // about kReadyingPixelsPerFrame of art and kReadyingTextsPerFrame texts (at least one piece of
  // work), or all of it with `all`. Art a worker has not finished yet waits for the next call,
  // except in a run of fixed frame times, which waits for it: the same frames then show the same
  // moment on any machine. True once everything is done.
  bool ContinueReadying(bool all) {
    if (!readying) return true;
    Readying& r = *readying;
    const bool wait = all || options.fixedFrameSeconds > 0;
    long pixels = 0;
    while (r.installed < r.jobs.size()) {
      // A piece that would take the frame past its share waits for the next frame, unless it is
      // the frame's first: a large picture is made whole in a frame of its own.
      const long cost = InstallCost(r.jobs[r.installed]);
      if (!all && pixels > 0 && pixels + cost > kReadyingPixelsPerFrame) break;
      std::atomic<bool>& ready = r.ready[r.installed];
      if (!ready.load(std::memory_order_acquire)) {
        if (!wait) return false;
        while (!ready.load(std::memory_order_acquire)) std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      const ArtJob& job = r.jobs[r.installed];
      Raster& raster = r.done[r.installed];
      if (!artTextures.contains(job.key)) {
        Install(job.key, job.art, job.w, job.h, raster);
      } else if (raster.surface != nullptr) {
        SDL_FreeSurface(raster.surface);
      }
      raster.surface = nullptr;
      ++r.installed;
      pixels += cost;
    }
    if (r.installed < r.jobs.size()) return false;
    for (int n = 0; r.textsDone < r.texts.size() && (all || n < kReadyingTextsPerFrame || pixels == 0); ++n) {
      const AheadText& at = r.texts[r.textsDone++];
      if (at.world || at.letter) {
        Text(at.text, at.pixelHeight, at.world, 0, 1);
      } else {
        CanvasText(at.text, at.fontSize, at.scale, at.rect, at.alignment);
      }
      pixels = 1;
    }
    if (r.textsDone < r.texts.size()) return false;
    r.Join();
    readying.reset();
    return true;
  }

  // The size and rect a canvas text is drawn at; false when it shows no text (too small, or
  // outside a canvas).
  static bool CanvasTextPlace(const UiText& text, const Letterbox& box, AheadText& at) {
    const RectTransform* rt = text.GetObject().GetComponentInParent<RectTransform>();
    if (rt == nullptr) return false;
    const Rect r = rt->ScreenRect();
    const Vec2 a = box.ToWindow(r.min);
    const Vec2 b = box.ToWindow(r.max);
    at.rect = SDL_FRect{a.x, a.y, b.x - a.x, b.y - a.y};
    at.fontSize = text.FontSize() * std::fabs(text.GetTransform().LossyScale().y);
    at.scale = box.scale;
    at.alignment = static_cast<int>(text.Alignment());
    at.world = false;
    return at.fontSize * box.scale * 1.164f >= 2;
  }

  // A canvas text's texture as it is drawn: set to fit its rect.
  const TextTexture* CanvasText(const std::string& text, float fontSize, float scale, const SDL_FRect& rect, int alignment) {
    const FittedText& fit = Fitted(text, fontSize, scale, rect);
    const int px = static_cast<int>(std::lround(fit.fontSize * 1.164f));
    // Broken into its lines by the fit where it could be: SDL_ttf's own wrap counts the space
    // at a line's end, which set every wrapped centred line a little left of the centre.
    if (!fit.lines.empty()) return Text(fit.lines, px, false, 0, alignment);
    return Text(text, px, false, static_cast<int>(fit.wrapWidth), alignment);
  }

  // The positions of a word drawn on lines: split at plain and no-break spaces.
  static void SplitSlots(const std::string& text, std::vector<std::string>& out) {
    out.clear();
    std::size_t start = 0;
    const auto flush = [&](std::size_t end) {
      if (end > start) out.emplace_back(text, start, end - start);
    };
    for (std::size_t i = 0; i < text.size();) {
      const std::size_t space = text[i] == ' ' ? 1 : text.compare(i, 2, "\xC2\xA0") == 0 ? 2 : 0;
      if (space == 0) {
        ++i;
        continue;
      }
      flush(i);
      i += space;
      start = i;
    }
    flush(text.size());
  }

  // A word on lines: slots of 0.8 em a third of an em apart, the whole row smaller when it would
  // not fit its rect. The pixel height depends only on the number of slots, so every state of
  // the word is set alike and its letters can be rendered ahead.
  static constexpr float kSlotEm = 0.8f;
  static constexpr float kSlotGapEm = 0.34f;
  static int SlotPixels(float fontSize, float scale, std::size_t count, float width) {
    float px = fontSize * scale * 1.164f;
    const float n = static_cast<float>(std::max<std::size_t>(count, 1));
    const float row = px * (n * kSlotEm + (n - 1) * kSlotGapEm);
    if (row > width && row > 0) px *= width / row;
    return std::max(2, static_cast<int>(std::floor(px)));
  }

  // Every letter a word on lines shows now or later, with the pixel height it is drawn at.
  std::vector<std::string> LettersOf(const UiText& text, AheadText& at) {
    std::vector<std::string> letters;
    const auto add = [&](const std::string& shown) {
      SplitSlots(shown, slots);
      for (const std::string& s : slots) {
        if (s != "_" && std::find(letters.begin(), letters.end(), s) == letters.end()) letters.push_back(s);
      }
    };
    add(text.Text());
    SplitSlots(text.Text(), slots);
    at.pixelHeight = SlotPixels(at.fontSize, at.scale, slots.size(), at.rect.w);
    at.letter = true;
    for (const std::string& later : text.TextsAhead()) add(later);
    return letters;
  }

  // Draws a word on lines (UiText::LettersOnLines) centred in `dst`: a line under every slot at
  // one height, each found letter centred in its slot with its baseline on the line.
  void DrawLettersOnLines(const std::string& text, float fontSize, float scale, const Color& color, const SDL_FRect& dst) {
    SplitSlots(text, slots);
    if (slots.empty()) return;
    const int px = SlotPixels(fontSize, scale, slots.size(), dst.w);
    TTF_Font* font = Font(px, false);
    if (font == nullptr) return;
    const float n = static_cast<float>(slots.size());
    const float slot = px * kSlotEm;
    const float gap = px * kSlotGapEm;
    // The row from a capital's top to the lines' foot is centred in the rect; a capital stands
    // about 0.73 em tall in the game's serif.
    const float capital = 0.73f * static_cast<float>(px) / 1.164f;
    const float thickness = std::max(2.0f, std::round(px * 0.05f));
    const float lift = std::max(2.0f, std::round(px * 0.06f));
    const float baseline = std::round(dst.y + (dst.h - (capital + lift + thickness)) / 2 + capital);
    const float top = baseline - static_cast<float>(TTF_FontAscent(font));
    const float lineY = baseline + lift;
    float x = dst.x + (dst.w - (n * slot + (n - 1) * gap)) / 2;
    for (const std::string& s : slots) {
      FillColour(color, SDL_FRect{x, lineY, slot, thickness});
      if (s != "_") {
        const std::size_t known = textTextures.size();
        if (const TextTexture* t = Text(s, px, false, 0, 1)) {
          Tint(t->texture, color);
          const SDL_FRect out{std::round(x + (slot - static_cast<float>(t->w)) / 2), std::round(top), static_cast<float>(t->w),
                              static_cast<float>(t->h)};
          SDL_RenderCopyF(renderer, t->texture, nullptr, &out);
        }
        if (textTextures.size() != known) ++textRenderedOnDraw;
      }
      x += slot + gap;
    }
  }

  // Queues the texts `source` will show later, once for each list it is given.
  void QueueAhead(const Component* source, const std::vector<std::string>& later, unsigned version, AheadText at) {
    auto [seen, added] = aheadSeen.try_emplace(source, version);
    if (!added && seen->second == version) return;
    seen->second = version;
    for (const std::string& text : later) {
      at.text = text;
      textsAhead.push_back(at);
    }
    // A text whose list keeps changing must not grow the queue without end.
    while (textsAhead.size() > 64) textsAhead.pop_front();
  }

  // Renders the first queued text not rendered yet: at most one a frame.
  void RenderOneAhead() {
    while (!textsAhead.empty()) {
      const AheadText at = std::move(textsAhead.front());
      textsAhead.pop_front();
      const std::size_t before = textTextures.size();
      if (at.text.empty()) continue;
      if (at.world || at.letter) {
        Text(at.text, at.pixelHeight, at.world, 0, 1);
      } else {
        CanvasText(at.text, at.fontSize, at.scale, at.rect, at.alignment);
      }
      if (textTextures.size() != before) return;
    }
  }

  // Drops what was not drawn in the last second; everything when all of it was.
  void EvictArt() {
    for (auto it = artTextures.begin(); it != artTextures.end();) {
      if (it->second.lastUsed + 60 < frame) {
        FreeArt(it->second);
        it = artTextures.erase(it);
      } else {
        ++it;
      }
    }
    if (artTextures.size() < kMaxArtTextures) return;
    for (auto& [k, t] : artTextures) FreeArt(t);
    artTextures.clear();
  }

  // The rasteriser keeps the art's proportions, but art is drawn stretched to its rect (a white
  // square over the whole screen, a stamp on a wider button): scaled here to the size asked for.
  static void Stretch(SDL_Surface*& surface, int w, int h) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out == nullptr) return;
    if (SDL_SoftStretchLinear(surface, nullptr, out, nullptr) != 0) {
      SDL_FreeSurface(out);
      return;
    }
    SDL_FreeSurface(surface);
    surface = out;
  }

  static void Mirror(SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
      std::reverse(row, row + surface->w);
    }
  }

  // Cuts `surface` down to its pixels that are not wholly transparent (skylines and buildings
  // carry a lot of empty sky, which the software renderer would blend pixel by pixel); returns
  // where the kept part sat.
  static SDL_Rect Crop(SDL_Surface*& surface) {
    const Uint32 amask = surface->format->Amask;
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    for (int y = 0; y < surface->h; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < surface->w; ++x) {
        if ((row[x] & amask) == 0) continue;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
    SDL_Rect full{0, 0, surface->w, surface->h};
    if (x1 < 0) return SDL_Rect{0, 0, 0, 0};  // nothing shows
    SDL_Rect kept{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    if (static_cast<long>(kept.w) * kept.h > static_cast<long>(full.w) * full.h * 9 / 10) return full;
    SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, kept.w, kept.h, 32, surface->format->format);
    if (cut == nullptr) return full;
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(surface, &kept, cut, nullptr);
    SDL_FreeSurface(surface);
    surface = cut;
    return kept;
  }

  // Opaque inside its outermost ring of pixels, which the rasteriser may leave half covered.
  static bool Opaque(SDL_Surface* surface) {
    if (surface->format->Amask == 0) return true;
    if (surface->w < 3 || surface->h < 3) return false;
    for (int y = 1; y + 1 < surface->h; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
      for (int x = 1; x + 1 < surface->w; ++x) {
        if ((row[x] & surface->format->Amask) != surface->format->Amask) return false;
      }
    }
    return true;
  }

  // Tints the art and copies it into `dst`; at its own size when `dst` is that size to the pixel.
  // Says which way it was drawn, for the frame profile.
  const char* CopyArt(const ArtTexture& t, Color color, SDL_FRect dst, double angle, SDL_RendererFlip flip) {
    if (t.crop.w == 0) return "empty";
    Tint(t.texture, color);
    // Opaque art drawn fully opaque needs no blending: a plain copy is much cheaper.
    SDL_SetTextureBlendMode(t.texture, t.opaque && color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    float sx = dst.w / static_cast<float>(t.w);
    float sy = dst.h / static_cast<float>(t.h);
    if (ArtPixels(dst.w) == t.w && ArtPixels(dst.h) == t.h) {
      dst.x = std::round(dst.x);
      dst.y = std::round(dst.y);
      sx = 1;
      sy = 1;
    }
    const int cropY = (flip & SDL_FLIP_VERTICAL) != 0 ? t.h - t.crop.y - t.crop.h : t.crop.y;
    const SDL_FRect part{dst.x + static_cast<float>(t.crop.x) * sx, dst.y + static_cast<float>(cropY) * sy,
                         static_cast<float>(t.crop.w) * sx, static_cast<float>(t.crop.h) * sy};
    // The plain copy where it will do: the software renderer's rotating copy goes through a
    // temporary surface.
    if (angle == 0 && flip == SDL_FLIP_NONE && t.pixels != nullptr && options.ownBlends) {
      if (sx == 1 && sy == 1 && BlendOwn(t, color, part)) return "own blend";
      if ((sx != 1 || sy != 1) && BlendOwnScaled(t, color, part)) return "own scaled blend";
    }
    if (angle == 0 && flip == SDL_FLIP_NONE) {
      SDL_RenderCopyF(renderer, t.texture, nullptr, &part);
      return sx == 1 && sy == 1 ? "copy" : "scaled copy";
    }
    // Turned about the centre of the whole art, not of the part kept.
    const SDL_FPoint centre{static_cast<float>(t.w) * sx / 2 - (part.x - dst.x),
                            static_cast<float>(t.h) * sy / 2 - (part.y - dst.y)};
    SDL_RenderCopyExF(renderer, t.texture, nullptr, &part, angle, &centre, flip);
    return "turned copy";
  }

  // The window's surface, which the software renderer draws into, when the game's own loops can
  // blend into it (32-bit, XRGB or ARGB, no lock); else null.
  SDL_Surface* OwnTarget() const {
    SDL_Surface* target = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (target == nullptr || target->format->BytesPerPixel != 4 || target->format->Rmask != 0xff0000u ||
        target->format->Gmask != 0xff00u || target->format->Bmask != 0xffu || SDL_MUSTLOCK(target)) {
      return nullptr;
    }
    return target;
  }

  // The window's surface cut to the renderer's clip, where our own blends may draw; false when
  // the clip leaves nothing of it.
  bool DrawableBounds(const SDL_Surface& target, SDL_Rect& bounds) const {
    bounds = {0, 0, target.w, target.h};
    if (!SDL_RenderIsClipEnabled(renderer)) return true;
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer, &clip);
    return SDL_IntersectRect(&bounds, &clip, &bounds) == SDL_TRUE;
  }

  // Art drawn scaled, as SDL's software renderer draws it with the linear filtering the window
  // asks for: stretched into a picture of the drawn size, which is then blended (and, where the
  // picture goes past the window's edge, cut). Here the stretched picture is kept from frame to
  // frame instead of made and freed on every draw (a boss at rest is stretched once) and, tinted
  // or faded, blended by BlendTinted; untinted, by SDL's own blitter, as its copy would. SDL cuts
  // the source of a picture inside the window but past the clip with its own rounding: that one,
  // and any the game cannot blend, is left to SDL (false, nothing drawn).
  bool BlendOwnScaled(const ArtTexture& t, Color color, const SDL_FRect& part) {
    const Uint8 r = Channel(color.r);
    const Uint8 g = Channel(color.g);
    const Uint8 b = Channel(color.b);
    const Uint8 a = Channel(color.a);
    SDL_Surface* target = OwnTarget();
    if (target == nullptr) return false;
    // Where SDL's copy would go: each of the rect's numbers cut to a whole pixel.
    const SDL_Rect to{static_cast<int>(part.x), static_cast<int>(part.y), static_cast<int>(part.w), static_cast<int>(part.h)};
    if (to.w <= 0 || to.h <= 0 || to.w > 4096 || to.h > 4096) return false;
    auto inside = [](const SDL_Rect& in, const SDL_Rect& of) {
      return in.x >= of.x && in.y >= of.y && in.x + in.w <= of.x + of.w && in.y + in.h <= of.y + of.h;
    };
    const SDL_Rect surface{0, 0, target->w, target->h};
    SDL_Rect bounds{};
    if (!DrawableBounds(*target, bounds)) return true;
    if (inside(to, surface) && !inside(to, bounds)) return false;
    SDL_Rect drawn{};
    if (!SDL_IntersectRect(&to, &bounds, &drawn)) return true;
    // Cut to the same size as the art's own pixels, SDL copies them unscaled.
    SDL_Surface* source = t.pixels;
    if (to.w != t.pixels->w || to.h != t.pixels->h) {
      if (t.stretched == nullptr || t.stretched->w != to.w || t.stretched->h != to.h) {
        SDL_FreeSurface(t.stretched);
        t.stretched = nullptr;
        const std::size_t area = static_cast<std::size_t>(to.w) * static_cast<std::size_t>(to.h);
        // Room for a boss's attack at once: it grows up to a third larger than at rest.
        if (t.stretchedPixels.size() < area) t.stretchedPixels.resize(area + area / 2);
        t.stretched = SDL_CreateRGBSurfaceWithFormatFrom(t.stretchedPixels.data(), to.w, to.h, 32, to.w * 4,
                                                          t.pixels->format->format);
        if (t.stretched == nullptr) return false;
        if (SDL_SoftStretchLinear(t.pixels, nullptr, t.stretched, nullptr) != 0) {
          SDL_FreeSurface(t.stretched);
          t.stretched = nullptr;
          return false;
        }
      }
      source = t.stretched;
    }
    SDL_RenderFlush(renderer);
    if ((r & g & b & a) == 255) {
      SDL_SetSurfaceColorMod(source, 255, 255, 255);
      SDL_SetSurfaceAlphaMod(source, 255);
      SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
      SDL_Rect from{drawn.x - to.x, drawn.y - to.y, drawn.w, drawn.h};
      // Already cut to the clip: the lower blit, which cuts nothing, leaves the window surface's
      // clip (the renderer's to set) alone.
      return SDL_LowerBlit(source, &from, target, &drawn) == 0;
    }
    const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(source->pixels) +
                                                             (drawn.y - to.y) * source->pitch + (drawn.x - to.x) * 4);
    auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(target->pixels) + drawn.y * target->pitch + drawn.x * 4);
    BlendTinted(src, source->pitch, dst, target->pitch, drawn.w, drawn.h, r, g, b, a);
    FrameProfile::Count(FrameProfile::Made::kOwnBlends);
    return true;
  }

  // Blends a tinted or faded art straight into the window's surface, which the software renderer
  // draws into; false (nothing drawn) when SDL's own copy must do it.
  bool BlendOwn(const ArtTexture& t, Color color, const SDL_FRect& part) {
    const Uint8 r = Channel(color.r);
    const Uint8 g = Channel(color.g);
    const Uint8 b = Channel(color.b);
    const Uint8 a = Channel(color.a);
    // Untinted, SDL's copy is quick already (and its pixels are its own).
    if ((r & g & b & a) == 255) return false;
    SDL_Surface* target = OwnTarget();
    if (target == nullptr) return false;
    // Where SDL's copy would go: its whole pixels, inside the clip and the surface.
    SDL_Rect to{static_cast<int>(part.x), static_cast<int>(part.y), t.pixels->w, t.pixels->h};
    SDL_Rect bounds{};
    if (!DrawableBounds(*target, bounds)) return true;
    SDL_Rect drawn{};
    if (!SDL_IntersectRect(&to, &bounds, &drawn)) return true;
    // What SDL still holds back is drawn first, so the order of the pictures stays.
    SDL_RenderFlush(renderer);
    const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(t.pixels->pixels) +
                                                             (drawn.y - to.y) * t.pixels->pitch + (drawn.x - to.x) * 4);
    auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(target->pixels) + drawn.y * target->pitch + drawn.x * 4);
    BlendTinted(src, t.pixels->pitch, dst, target->pitch, drawn.w, drawn.h, r, g, b, a);
    FrameProfile::Count(FrameProfile::Made::kOwnBlends);
    return true;
  }

  // Blends a large translucent rectangle straight into the window's surface, on the pixels SDL's
  // fill would cover; false (nothing drawn) when SDL's own fill must do it.
  bool FillOwn(Uint8 r, Uint8 g, Uint8 b, Uint8 a, const SDL_FRect& rect) {
    // SDL's software renderer places a filled rectangle so: each of its edges cut to whole pixels.
    SDL_Rect to{static_cast<int>(rect.x), static_cast<int>(rect.y), std::max(static_cast<int>(rect.w), 1),
                std::max(static_cast<int>(rect.h), 1)};
    if (static_cast<long>(to.w) * to.h < kOwnFillPixels) return false;
    SDL_Surface* target = OwnTarget();
    if (target == nullptr) return false;
    SDL_Rect bounds{};
    if (!DrawableBounds(*target, bounds)) return true;
    SDL_Rect drawn{};
    if (!SDL_IntersectRect(&to, &bounds, &drawn)) return true;
    SDL_RenderFlush(renderer);
    auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(target->pixels) + drawn.y * target->pitch + drawn.x * 4);
    BlendFill(dst, target->pitch, drawn.w, drawn.h, r, g, b, a, target->format->Amask != 0);
    FrameProfile::Count(FrameProfile::Made::kOwnBlends);
    return true;
  }

  TTF_Font* Font(int pixelHeight, bool bold) {
    pixelHeight = std::clamp(pixelHeight, 4, 512);
    const int k = bold ? -pixelHeight : pixelHeight;
    auto it = fonts.find(k);
    if (it != fonts.end()) return it->second;
    const auto& path = bold ? options.boldFont : options.regularFont;
    // DejaVu's line height is about 1.164 em; ask for the point size that gives this height.
    TTF_Font* font = TTF_OpenFont(path.c_str(), std::max(1, static_cast<int>(std::lround(pixelHeight / 1.164))));
    if (font == nullptr) Log::Error("Font " + path.string() + " could not be opened: " + TTF_GetError());
    fonts.emplace(k, font);
    return font;
  }

  // White text, tinted at draw time, so one texture serves every colour of a string.
  const TextTexture* Text(const std::string& text, int pixelHeight, bool bold, int wrapWidth, int alignment) {
    if (text.empty()) return nullptr;
    key.assign(text);
    key += '\x1f';
    key += std::to_string(pixelHeight);
    key += bold ? 'b' : 'r';
    key += std::to_string(wrapWidth);
    key += static_cast<char>('0' + alignment);
    auto it = textTextures.find(key);
    if (it != textTextures.end()) return it->second.texture ? &it->second : nullptr;
    if (textTextures.size() >= kMaxTextTextures) {
      for (auto& [k, t] : textTextures) SDL_DestroyTexture(t.texture);
      textTextures.clear();
    }
    TextTexture entry;
    FrameProfile::Count(FrameProfile::Made::kTexts);
    if (TTF_Font* font = Font(pixelHeight, bold)) {
      const SDL_Color white{255, 255, 255, 255};
      SDL_Surface* surface = nullptr;
      // Lines broken in the text are set by the wrapping renderer too (a width of 0 breaks at
      // them only); the plain one draws no line break.
      if (wrapWidth > 0 || text.find('\n') != std::string::npos) {
        TTF_SetFontWrappedAlign(font, alignment == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : alignment == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                       : TTF_WRAPPED_ALIGN_CENTER);
        surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth));
      } else {
        surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
      }
      if (surface != nullptr) {
        entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
        entry.w = surface->w;
        entry.h = surface->h;
        SDL_FreeSurface(surface);
        if (entry.texture != nullptr) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
      }
    }
    auto& stored = textTextures.emplace(key, entry).first->second;
    return stored.texture ? &stored : nullptr;
  }

  // How each canvas text is set in its rect, kept while the text, its size and its rect stay.
  const FittedText& Fitted(const std::string& text, float fontSize, float scale, const SDL_FRect& rect) {
    fitKey.assign(text);
    fitKey += '\x1f';
    fitKey += std::to_string(fontSize * scale);
    fitKey += 'x';
    fitKey += std::to_string(static_cast<int>(rect.w));
    fitKey += 'x';
    fitKey += std::to_string(static_cast<int>(rect.h));
    auto it = fits.find(fitKey);
    if (it != fits.end()) return it->second;
    if (fits.size() >= kMaxTextTextures) fits.clear();
    const Vec2 inside{static_cast<float>(static_cast<int>(rect.w)), rect.h};
    return fits.emplace(fitKey, FitText(text, fontSize * scale, inside, kSmallestFontSize * scale, measurer))
        .first->second;
  }

  static void Tint(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(t, Channel(c.a));
  }

  void DrawWorld(const Camera& camera, const SDL_FRect& viewport) {
    const Rect view = camera.ViewRect();
    const float ppu = viewport.h / std::max(1e-6f, view.Size().y);
    const double collectStart = FrameProfile::Enabled() ? FrameProfile::Now() : -1;
    RenderSystem::Of(*engine).CollectWorld(world, view);
    if (collectStart >= 0) FrameProfile::Drawn("(collecting the world)", 0, 0, "", FrameProfile::Now() - collectStart);
    for (const RenderItem& item : world) {
      const float cx = viewport.x + (item.position.x - view.min.x) * ppu;
      const float cy = viewport.y + (view.max.y - item.position.y) * ppu;
      if (item.kind == RenderItem::Kind::Sprite) {
        if (item.art == nullptr || item.art->empty()) continue;
        const float w = std::abs(item.size.x) * ppu;
        const float h = std::abs(item.size.y) * ppu;
        if (w < 0.5f || h < 0.5f) continue;
        if (item.rotation == 0) {
          if (const Color* solid = Solid(*item.art)) {
            const double fillStart = FrameProfile::Enabled() ? FrameProfile::Now() : -1;
            FillSolid(*solid, item.color, SDL_FRect{cx - w / 2, cy - h / 2, w, h});
            if (fillStart >= 0) {
              FrameProfile::Drawn(*item.art, static_cast<int>(w), static_cast<int>(h), "fill", FrameProfile::Now() - fillStart);
            }
            continue;
          }
        }
        const double drawStart = FrameProfile::Enabled() ? FrameProfile::Now() : -1;
        const bool mirrored = item.flipX != (item.size.x < 0);
        const ArtTexture* t = Art(*item.art, w, h, mirrored);
        if (t == nullptr) continue;
        int flip = SDL_FLIP_NONE;
        if (item.size.y < 0) flip |= SDL_FLIP_VERTICAL;
        const char* how = CopyArt(*t, item.color, SDL_FRect{cx - w / 2, cy - h / 2, w, h}, -item.rotation,
                                  static_cast<SDL_RendererFlip>(flip));
        if (drawStart >= 0) FrameProfile::Drawn(*item.art, t->w, t->h, how, FrameProfile::Now() - drawStart);
      } else {
        if (item.text == nullptr) continue;
        const int px = static_cast<int>(std::lround(std::abs(item.size.y) * ppu));
        if (px < 2) continue;
        const double drawStart = FrameProfile::Enabled() ? FrameProfile::Now() : -1;
        if (const auto* source = dynamic_cast<const WorldText*>(item.source); source != nullptr && !source->TextsAhead().empty()) {
          AheadText at;
          at.world = true;
          at.pixelHeight = px;
          QueueAhead(source, source->TextsAhead(), source->AheadVersion(), at);
        }
        const std::size_t known = textTextures.size();
        const TextTexture* t = Text(*item.text, px, true, 0, 1);
        if (textTextures.size() != known) ++textRenderedOnDraw;
        if (t == nullptr) continue;
        Tint(t->texture, item.color);
        const SDL_FRect dst{cx - t->w / 2.0f, cy - t->h / 2.0f, static_cast<float>(t->w), static_cast<float>(t->h)};
        if (item.rotation == 0) {
          SDL_RenderCopyF(renderer, t->texture, nullptr, &dst);
        } else {
          SDL_RenderCopyExF(renderer, t->texture, nullptr, &dst, -item.rotation, nullptr, SDL_FLIP_NONE);
        }
        if (drawStart >= 0) {
          FrameProfile::Drawn("text " + *item.text, t->w, t->h, item.rotation == 0 ? "copy" : "turned copy",
                              FrameProfile::Now() - drawStart);
        }
      }
    }
  }

  void DrawCanvas(const Letterbox& box) {
    UiSystem::Of(*engine).CollectDraws(ui);
    // A held scene shows only the cover kept over it.
    const bool coverOnly = engine->NewSceneHeld();
    for (const UiDrawItem& item : ui) {
      if (coverOnly && (item.source == nullptr || !item.source->GetObject().IsCovering())) continue;
      const Vec2 a = box.ToWindow(item.rect.min);
      const Vec2 b = box.ToWindow(item.rect.max);
      const SDL_FRect dst{a.x, a.y, b.x - a.x, b.y - a.y};
      if (item.kind == UiDrawItem::Kind::Image) {
        if (dst.w <= 0 || dst.h <= 0) continue;
        if (item.art != nullptr && !item.art->empty()) {
          if (const Color* solid = Solid(*item.art)) {
            FillSolid(*solid, item.color, dst);
          } else {
            const double drawStart = FrameProfile::Enabled() ? FrameProfile::Now() : -1;
            if (const ArtTexture* t = Art(*item.art, dst.w, dst.h)) {
              const char* how = CopyArt(*t, item.color, dst, 0, SDL_FLIP_NONE);
              if (drawStart >= 0) FrameProfile::Drawn(*item.art, t->w, t->h, how, FrameProfile::Now() - drawStart);
            }
          }
        } else {
          FillColour(item.color, dst);
        }
        continue;
      }
      if (item.text == nullptr || item.text->empty()) continue;
      if (item.fontSize * box.scale * 1.164f < 2) continue;
      const auto* source = dynamic_cast<const UiText*>(item.source);
      if (source != nullptr && source->LettersOnLines()) {
        // The letters are gathered only when the list is new: a frame without a change allocates nothing.
        const auto seen = aheadSeen.find(source);
        if (!source->TextsAhead().empty() && (seen == aheadSeen.end() || seen->second != source->AheadVersion())) {
          AheadText at;
          at.fontSize = item.fontSize;
          at.scale = box.scale;
          at.rect = dst;
          const std::vector<std::string> letters = LettersOf(*source, at);
          QueueAhead(source, letters, source->AheadVersion(), at);
        }
        DrawLettersOnLines(*item.text, item.fontSize, box.scale, item.color, dst);
        continue;
      }
      if (source != nullptr && !source->TextsAhead().empty()) {
        AheadText at;
        at.fontSize = item.fontSize;
        at.scale = box.scale;
        at.rect = dst;
        at.alignment = item.alignment;
        QueueAhead(source, source->TextsAhead(), source->AheadVersion(), at);
      }
      const std::size_t known = textTextures.size();
      // Set to fit its rect in this window's pixels: wrapped inside it, then smaller if need be.
      const TextTexture* t = CanvasText(*item.text, item.fontSize, box.scale, dst, item.alignment);
      if (textTextures.size() != known) ++textRenderedOnDraw;
      if (t == nullptr) continue;
      Tint(t->texture, item.color);
      float x = dst.x + (dst.w - t->w) / 2;
      if (item.alignment == 0) x = dst.x;
      if (item.alignment == 2) x = dst.x + dst.w - t->w;
      const SDL_FRect out{x, dst.y + (dst.h - t->h) / 2, static_cast<float>(t->w), static_cast<float>(t->h)};
      SDL_RenderCopyF(renderer, t->texture, nullptr, &out);
    }
  }
};

ControllerButton ControllerButtonOf(int sdlButton) {
  switch (static_cast<SDL_GameControllerButton>(sdlButton)) {
    case SDL_CONTROLLER_BUTTON_A: return ControllerButton::South;
    case SDL_CONTROLLER_BUTTON_B: return ControllerButton::East;
    case SDL_CONTROLLER_BUTTON_X: return ControllerButton::West;
    case SDL_CONTROLLER_BUTTON_Y: return ControllerButton::North;
    case SDL_CONTROLLER_BUTTON_BACK: return ControllerButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE: return ControllerButton::Guide;
    case SDL_CONTROLLER_BUTTON_START: return ControllerButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return ControllerButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return ControllerButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return ControllerButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return ControllerButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return ControllerButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return ControllerButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return ControllerButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return ControllerButton::DpadRight;
    default: return ControllerButton::Other;
  }
}

SdlBackend::SdlBackend(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
  impl_->engine = &engine;
  impl_->measurer.impl = impl_.get();
}

const TextMeasurer& SdlBackend::Texts() const { return impl_->measurer; }

SdlBackend::~SdlBackend() {
#ifdef __EMSCRIPTEN__
  if (webBackend == this) webBackend = nullptr;
#endif
  if (impl_ && impl_->sdlStarted) {
    Platform::SetUrlOpener(nullptr);
#ifdef __EMSCRIPTEN__
    Files::SetAfterWrite(nullptr);
#endif
  }
}

bool SdlBackend::GpuFound() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
  // Each GPU the kernel drives has a render node; without one, the system's GL is the processor
  // pretending to be a GPU.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
#else
  return true;
#endif
}

bool SdlBackend::DrawsInSoftware(const SdlOptions& options) {
  if (options.softwareRenderer || options.offscreen) return true;
  // A renderer named through SDL_RENDER_DRIVER is the player's choice.
  if (const char* asked = SDL_getenv("SDL_RENDER_DRIVER"); asked != nullptr && *asked != '\0') {
    return SDL_strcasecmp(asked, "software") == 0;
  }
  // GL emulated on the processor costs several times the software renderer's work for the same
  // frame, and its start alone would hold up the first frame longer than the rest of the game's.
  return !GpuFound();
}

bool SdlBackend::IsOpen() const { return impl_->renderer != nullptr; }

bool SdlBackend::Open(const SdlOptions& options, std::string* error) {
  Impl& s = *impl_;
  s.options = options;
  auto fail = [&](const std::string& what) {
    const std::string message = what + ": " + SDL_GetError();
    Log::Error(message);
    if (error != nullptr) *error = message;
    return false;
  };
  s.artFolder = options.artFolder.empty() ? Files::ContentFolder() / "art" : options.artFolder;
  // Connecting to the display and opening the window is mostly waiting: the first screen's art is
  // made meanwhile.
  s.StartAheadArt();
  if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  const bool software = DrawsInSoftware(options);
  if (software) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // The software renderer draws into the window's own surface; without this SDL would put a
    // GL texture behind it and load the system's GL stack for nothing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // Touches are handled as touches; without this each one would also arrive as a mouse click.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  Uint32 systems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
  noDisplay_ = false;
  if (SDL_Init(systems) != 0) {
    if (!options.requireDisplay) return fail("SDL could not start its video");
    // The caller says so in its own words.
    noDisplay_ = true;
    if (error != nullptr) *error = SDL_GetError();
    return false;
  }
  s.sdlStarted = true;
  if (options.requireDisplay && !options.offscreen) {
    // SDL falls back to its offscreen driver when no display answers; that counts as a display
    // only when it was asked for by name. Checked on this one start of the video: a second
    // start just to ask would cost the first frame as much again.
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
      noDisplay_ = true;
      const std::string message = "no X11 or Wayland display answered";
      if (error != nullptr) *error = message;
      return false;
    }
  }
#ifndef __EMSCRIPTEN__
  // PNG is for screenshots; the browser build reads and writes none.
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) Log::Warning(std::string("SDL_image PNG: ") + IMG_GetError());
#endif
  if (TTF_Init() != 0) return fail("SDL_ttf could not start");
  s.ttfStarted = true;

  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.width, options.height, flags);
  if (s.window == nullptr) return fail("The window could not be opened");
  SDL_SetWindowMinimumSize(s.window, 320, 180);

  Uint32 rflags = software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
  if (options.vsync && !options.offscreen) rflags |= SDL_RENDERER_PRESENTVSYNC;
  s.renderer = SDL_CreateRenderer(s.window, -1, rflags);
  if (s.renderer == nullptr) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
  if (s.renderer == nullptr) return fail("No renderer could draw into the window");
  SDL_RendererInfo info{};
  // The software renderer says it waits for vsync without doing it (at least on X11): our frame
  // cap paces it. A present that did wait leaves the cap nothing to wait for.
  if (SDL_GetRendererInfo(s.renderer, &info) == 0) {
    s.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
  }
  s.software = SDL_GetRendererInfo(s.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;

  s.TakeAheadArt();

  // Until the player presses something, a phone is played by touch and anything else by mouse.
  const std::string_view platform = SDL_GetPlatform();
  if (platform == "Android" || platform == "iOS") Input::SetLastDevice(InputDevice::Touch);
  Platform::SetUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
#ifdef __EMSCRIPTEN__
  webBackend = this;
  // The data folder is a copy in memory of the browser's storage: the page stores it again
  // after each save.
  Files::SetAfterWrite([](const std::filesystem::path&) {
    EM_ASM({
      if (Module.onFileWritten) Module.onFileWritten();
    });
  });
#endif
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    for (SDL_Locale* l = locales; l->language != nullptr; ++l) {
      const std::string language = LanguageOfLocale(l->language);
      if (!language.empty()) {
        Platform::SetDeviceLanguage(language);
        break;
      }
    }
    SDL_free(locales);
  }
  s.lastTicks = SDL_GetPerformanceCounter();
  // A loading screen stays on while the next scene's art is readied behind it.
  engine_.SetKeepsLoadingCovers(true);
  // The loading screen keeps moving while a level's music is made; a run of fixed frame times
  // waits for it instead, and shows the same frames on any machine.
  engine_.SetLoadsWaitOverFrames(options.fixedFrameSeconds <= 0);
  return true;
}

// What the first screen does without, done once it is presented: the sound device can take a
// while to answer, and the icon is art to rasterise.
void SdlBackend::FinishOpening() {
  Impl& s = *impl_;
  // Controllers are a bonus: without them the game still plays. Those already plugged in
  // arrive as added events on the next poll, like the ones plugged in later.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning(std::string("No game controllers: ") + SDL_GetError());
  }
  if (!s.options.offscreen) {
    if (auto icon = s.Svg("ombrel_icon"); !icon.empty()) {
      SDL_RWops* rw = SDL_RWFromConstMem(icon.data(), static_cast<int>(icon.size()));
      if (SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, 128, 128)) {
        SDL_SetWindowIcon(s.window, surface);
        SDL_FreeSurface(surface);
      }
      SDL_RWclose(rw);
    }
  }
  if (!s.options.audio) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No sound: ") + SDL_GetError());
    return;
  }
  SDL_AudioSpec want{};
  want.freq = AudioMixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(AudioMixer::kChannels);
#ifdef __EMSCRIPTEN__
  // A browser mixes on the page's own thread, between the game's frames: a buffer shorter than a
  // slow frame or two runs dry and crackles on a phone. 2048 frames is 43 ms at 48 kHz.
  want.samples = 2048;
#else
  want.samples = 1024;
#endif
  want.callback = AudioCallback;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts our 48 kHz stereo float to whatever the device takes.
  s.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (s.audio == 0) {
    Log::Warning(std::string("No sound device: ") + SDL_GetError());
    return;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  const bool heard = AudioMixer::DriverIsHeard(driver != nullptr ? driver : "");
  if (!heard) Log::Info(std::string("The sound driver '") + driver + "' plays to no one: the game is silent");
  AudioMixer::Global().SetDeviceAttached(true, heard);
  SDL_PauseAudioDevice(s.audio, 0);
}

void SdlBackend::OutputSize(int& width, int& height) const {
  width = 0;
  height = 0;
  if (impl_->renderer != nullptr) SDL_GetRendererOutputSize(impl_->renderer, &width, &height);
}

void SdlBackend::WindowSize(int& width, int& height) const {
  width = 0;
  height = 0;
  if (impl_->window != nullptr) SDL_GetWindowSize(impl_->window, &width, &height);
}

std::size_t SdlBackend::CachedArtTextures() const { return impl_->artTextures.size(); }
std::size_t SdlBackend::CachedTextTextures() const { return impl_->textTextures.size(); }
std::size_t SdlBackend::ArtRasterisedOnDraw() const { return impl_->rasterisedOnDraw; }
std::size_t SdlBackend::TextsRenderedOnDraw() const { return impl_->textRenderedOnDraw; }

void SdlBackend::ToggleFullscreen() {
  if (impl_->window == nullptr) return;
  const bool full = (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(impl_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlBackend::PollEvents() {
  Impl& s = *impl_;
  bool changed = false;
  // Each press and release is passed on as it comes, so a quick click or tap whose down and up
  // arrive in one frame still presses and releases (and clicks a button).
  auto pushPointer = [&s]() {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(s.window, &w, &h);
    const Vec2 canvas = Letterbox::Fit(w, h).ToCanvas(s.pointerWindow);
    Input::SetPrimary(s.mouseHeld || s.spaceHeld || s.fingers.Held(), canvas);
  };
  {
    // A fingertip covers about 48 of the screen's points (7 to 8 mm on a phone), however small
    // the picture is drawn: on a 740x360 phone a 64-unit-high button is 32 points tall.
    constexpr float kFingerPoints = 48;
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(s.window, &w, &h);
    const Letterbox box = Letterbox::Fit(w, h);
    if (box.scale > 0) Input::SetFingerSize(kFingerPoints / box.scale);
  }
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
#ifdef __EMSCRIPTEN__
      case SDL_WINDOWEVENT:
        // The page was hidden (another tab, the phone's home screen): a level pauses, as a phone
        // game does when it loses the screen, and no finger or key is left held down. SDL also
        // hides and shows the window once while it opens; the page's own state tells them apart.
        if (e.window.event == SDL_WINDOWEVENT_HIDDEN && PageHidden()) {
          s.fingers.Clear();
          s.mouseHeld = false;
          s.spaceHeld = false;
          pushPointer();
          Input::PressPause();
        }
        break;
#endif
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          s.mouseHeld = e.type == SDL_MOUSEBUTTONDOWN;
          if (s.mouseHeld) Input::SetLastDevice(InputDevice::Mouse);
          s.pointerWindow = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
          pushPointer();
        }
        break;
      case SDL_MOUSEWHEEL:
        Input::TurnWheel(static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
          s.pointerWindow = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
          changed = true;
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(s.window, &w, &h);
        const Vec2 p{e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h)};
        const bool wasHeld = s.fingers.Held();
        const bool primary = s.fingers.IsPrimary(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) s.fingers.Down(e.tfinger.fingerId, p);
        if (e.type == SDL_FINGERMOTION) s.fingers.Move(e.tfinger.fingerId, p);
        if (e.type == SDL_FINGERUP) {
          // A finger beside the one holding the pointer presses a button by its own tap.
          const Touches::Lift lift = s.fingers.Up(e.tfinger.fingerId, p);
          const Letterbox box = Letterbox::Fit(w, h);
          if (lift.endsPointerPress) Input::EndPointerPress();
          if (lift.tap) Input::TapFinger(box.ToCanvas(lift.downAt), box.ToCanvas(lift.upAt));
        }
        if (e.type == SDL_FINGERDOWN) Input::SetLastDevice(InputDevice::Touch);
        // Only the first finger down steers; the others just keep the pointer held.
        if (!primary && !s.fingers.IsPrimary(e.tfinger.fingerId) && wasHeld == s.fingers.Held()) break;
        s.pointerWindow = s.fingers.Position();
        if (e.type == SDL_FINGERMOTION) {
          changed = true;
        } else {
          pushPointer();
        }
        break;
      }
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_SPACE) {
          s.spaceHeld = true;
          Input::SetLastDevice(InputDevice::Keyboard);
          pushPointer();
        } else if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && e.key.repeat == 0) {
          Input::PressBack();
        } else if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && e.key.repeat == 0) {
          Input::PressConfirm();
        } else if (e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) {
          ToggleFullscreen();
        } else if (e.key.keysym.sym == SDLK_F5 && e.key.repeat == 0) {
          Input::PressReload();
        }
        break;
      case SDL_KEYUP:
        if (e.key.keysym.sym == SDLK_SPACE) {
          s.spaceHeld = false;
          pushPointer();
        }
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // `which` is a device index here; the controller is known by its instance id after.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
          const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
          if (s.controllers.emplace(id, pad).second) {
            Input::ControllerAdded(id);
          } else {
            SDL_GameControllerClose(pad);  // opened twice: SDL counts the references
          }
        } else {
          Log::Warning(std::string("A game controller could not be opened: ") + SDL_GetError());
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = s.controllers.find(e.cdevice.which); it != s.controllers.end()) {
          SDL_GameControllerClose(it->second);
          s.controllers.erase(it);
        }
        Input::ControllerRemoved(e.cdevice.which);
        break;
      case SDL_AUDIODEVICEREMOVED:
        // Headphones pulled out, a sound card gone: the mixer goes back to advancing the sources
        // itself, and the screens that show the sound say that none is heard.
        if (e.adevice.iscapture == 0 && s.audio != 0 && e.adevice.which == s.audio) {
          SDL_CloseAudioDevice(s.audio);
          s.audio = 0;
          AudioMixer::Global().SetDeviceAttached(false);
          Log::Warning("The sound device went away");
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        Input::ControllerButtonChanged(e.cbutton.which, ControllerButtonOf(e.cbutton.button),
                                       e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      default:
        break;
    }
  }
  // Only a change from the devices is passed on, so a scripted pointer (the autopilot) is not
  // overwritten every frame.
  if (changed) pushPointer();
}

void SdlBackend::Draw() {
  Impl& s = *impl_;
  if (s.renderer == nullptr) return;
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(s.renderer, &w, &h);
  const Letterbox box = Letterbox::Fit(w, h);
  const SDL_FRect viewport{box.offsetX, box.offsetY, Canvas::kReferenceWidth * box.scale,
                           Canvas::kReferenceHeight * box.scale};
  if (++s.frame % 60 == 0) s.recentRasters.clear();
  // Moving bodies between their last two physics steps, so motion is even on any display.
  const DrawnPoses drawn(engine_);
  SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  SDL_RenderClear(s.renderer);
  // The canvases are clipped to the picture too: art laid wider than the reference screen (a
  // skyline, a view sliding in) must not show in the bars of a wider or taller window.
  const SDL_Rect clip{static_cast<int>(std::lround(viewport.x)), static_cast<int>(std::lround(viewport.y)),
                      static_cast<int>(std::lround(viewport.w)), static_cast<int>(std::lround(viewport.h))};
  SDL_RenderSetClipRect(s.renderer, &clip);
  if (const Camera* camera = engine_.NewSceneHeld() ? nullptr : Camera::Main()) {
    const Color bg = camera->BackgroundColor();
    SDL_SetRenderDrawColor(s.renderer, Channel(bg.r), Channel(bg.g), Channel(bg.b), 255);
    SDL_RenderFillRectF(s.renderer, &viewport);
    const ProfilePart part(FrameProfile::Part::kDrawWorld);
    s.DrawWorld(*camera, viewport);
  }
  const ProfilePart part(FrameProfile::Part::kDrawCanvas);
  s.DrawCanvas(box);
  SDL_RenderSetClipRect(s.renderer, nullptr);
  s.RenderOneAhead();
}

bool SdlBackend::Frame() {
  Impl& s = *impl_;
  const std::uint64_t start = SDL_GetPerformanceCounter();
  {
    const ProfilePart part(FrameProfile::Part::kEvents);
    PollEvents();
  }
  // The game's own Quit closes the window as its close button does.
  if (Platform::QuitRequested()) quit_ = true;
  if (quit_) return false;
  if (beforeFrame_) {
    const ProfilePart part(FrameProfile::Part::kBeforeFrame);
    beforeFrame_();
  }
  double seconds = s.options.fixedFrameSeconds;
  if (seconds <= 0) {
    seconds = static_cast<double>(start - s.lastTicks) / static_cast<double>(SDL_GetPerformanceFrequency());
  }
  s.lastTicks = start;
  // A scene loaded between frames (the first one) has its art made before the frame it shows in
  // begins; one loaded at a frame's end, within that frame, after its Starts.
  {
    const ProfilePart part(FrameProfile::Part::kReadying);
    PrepareNewScene(/*readyMore=*/true);
  }
  engine_.Frame(seconds);
  {
    const ProfilePart part(FrameProfile::Part::kReadying);
    PrepareNewScene(/*readyMore=*/false);
  }
  Draw();
  {
    const ProfilePart part(FrameProfile::Part::kPresent);
    SDL_RenderPresent(s.renderer);
  }
  if (!s.presented) {
    s.presented = true;
    // The moment the player first sees the game: what the cold-start benchmark waits for.
    if (Trace::Enabled()) Trace::Event("first_frame");
    FinishOpening();
    if (afterFirstFrame_) {
      auto after = std::move(afterFirstFrame_);
      afterFirstFrame_ = nullptr;
      after();
    }
#ifdef __EMSCRIPTEN__
    EM_ASM({
      if (Module.onFirstFrame) Module.onFirstFrame();
    });
#endif
  }
#ifndef __EMSCRIPTEN__
  // In a browser the animation frames pace the loop; waiting here would only block the page.
  if (!s.vsync && s.options.fixedFrameSeconds <= 0) WaitForFrameCap(start);
#endif
  if (Platform::QuitRequested()) quit_ = true;
  return !quit_;
}

void SdlBackend::PrepareNewScene(bool readyMore) {
  Impl& s = *impl_;
  if (engine_.SceneLoads() == s.preparedLoads) {
    // A scene held behind its cover: a little more of its art each frame, so the cover keeps
    // its pace, and the scene goes on once all of it is ready.
    if (readyMore && engine_.NewSceneHeld() && !engine_.BuildingScene() && s.ContinueReadying(/*all=*/false)) {
      engine_.ReleaseNewScene();
    }
    return;
  }
  // A scene built in steps behind its cover ends its build held: its art is found at the next
  // frame's start, in a frame of its own.
  if (!readyMore && engine_.NewSceneHeld()) return;
  // A scene loaded while another was still being readied: that one's art is finished first.
  s.ContinueReadying(/*all=*/true);
  s.preparedLoads = engine_.SceneLoads();
  engine_.StartLoadedScene();
  // With a cover to show, the art is readied over the next frames; else before this frame's end.
  if (s.PrepareSceneArt(engine_.HasLoadingCover())) {
    engine_.HoldNewScene();
  } else {
    engine_.ReleaseNewScene();
  }
}

void SdlBackend::WaitForFrameCap(std::uint64_t frameStart) {
  if (impl_->options.frameCap <= 0) return;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const double target = 1.0 / impl_->options.frameCap;
  for (;;) {
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / freq;
    if (spent >= target) return;
    const double left = target - spent;
    if (left > 0.002) {
      SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
    }
  }
}

void SdlBackend::Run(long long frames) {
  if (!IsOpen()) return;
#ifdef __EMSCRIPTEN__
  // The browser owns the loop: a frame runs on each of its animation frames. This call does not
  // return (the caller's stack is left in place, not unwound), so the engine and everything the
  // caller set up stay alive for as long as the page is open.
  framesLeft_ = frames;
  emscripten_set_main_loop_arg(
      [](void* self) {
        auto* backend = static_cast<SdlBackend*>(self);
        // The game's work in this animation frame, for the frame times the trace reports.
        WorkClock::EnterFrame();
        const bool goOn = backend->framesLeft_ != 0 && backend->Frame();
        WorkClock::LeaveFrame();
        if (!goOn) {
          emscripten_cancel_main_loop();
          return;
        }
        if (backend->framesLeft_ > 0) --backend->framesLeft_;
      },
      this, 0, 1);
#else
  for (long long i = 0; frames < 0 || i < frames; ++i) {
    if (!Frame()) break;
  }
#endif
}

bool SdlBackend::SaveScreenshot(const std::filesystem::path& path) {
  Impl& s = *impl_;
  if (s.renderer == nullptr) {
    Log::Error("No screenshot: nothing is drawn without a window");
    return false;
  }
  // The frame is drawn again from the same state: the back buffer is undefined after a present.
  Draw();
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(s.renderer, &w, &h);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    Log::Error(std::string("No screenshot: ") + SDL_GetError());
    return false;
  }
  bool ok = SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
  if (ok) {
    // Opaque: the alpha read back from some renderers is meaningless.
    auto* px = static_cast<Uint8*>(surface->pixels);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) px[y * surface->pitch + x * 4 + 3] = 255;
    }
    ok = IMG_SavePNG(surface, path.c_str()) == 0;
  }
  if (!ok) Log::Error("No screenshot written to " + path.string() + ": " + SDL_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace engine

#ifdef __EMSCRIPTEN__
// For the page and its tests: the centre of the named button, in the page's pixels of the
// canvas ("x y"), when a button of that name is on screen and can be clicked; "" otherwise.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ombrel_button_center(const char* name) {
  static std::string answer;
  answer.clear();
  engine::SdlBackend* backend = engine::webBackend;
  engine::Object* object = backend != nullptr && name != nullptr ? engine::Find::ByName(name) : nullptr;
  const auto* button = object != nullptr ? object->GetComponent<engine::UiButton>() : nullptr;
  const auto* rect = object != nullptr ? object->GetComponent<engine::RectTransform>() : nullptr;
  if (button == nullptr || rect == nullptr || !button->CanBeClicked()) return answer.c_str();
  int w = 0;
  int h = 0;
  backend->WindowSize(w, h);
  const engine::Rect r = rect->ScreenRect();
  const engine::Vec2 centre = engine::Letterbox::Fit(w, h).ToWindow({(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2});
  answer = std::to_string(centre.x) + " " + std::to_string(centre.y);
  return answer.c_str();
}

// For the page's tests: every button on screen that can be clicked, one a line, as
// "name x y w h reached" in the page's pixels of the canvas (its rectangle's left, top, width and
// height), `reached` 1 when a tap at its centre reaches it (no panel or other button above it).
extern "C" EMSCRIPTEN_KEEPALIVE const char* ombrel_buttons() {
  static std::string answer;
  answer.clear();
  engine::SdlBackend* backend = engine::webBackend;
  if (backend == nullptr || !engine::Engine::Exists()) return answer.c_str();
  int w = 0;
  int h = 0;
  backend->WindowSize(w, h);
  const engine::Letterbox box = engine::Letterbox::Fit(w, h);
  const engine::UiSystem& ui = engine::UiSystem::Of(engine::Engine::Current());
  for (engine::UiButton* button : engine::Find::ObjectsOfType<engine::UiButton>()) {
    const auto* rect = button->GetObject().GetComponent<engine::RectTransform>();
    if (rect == nullptr || !button->CanBeClicked()) continue;
    const engine::Rect r = rect->ScreenRect();
    const engine::Vec2 a = box.ToWindow(r.min);
    const engine::Vec2 b = box.ToWindow(r.max);
    const bool reached = ui.HitTest({(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2}) == button;
    answer += button->GetObject().Name() + " " + std::to_string(a.x) + " " + std::to_string(a.y) + " " +
              std::to_string(b.x - a.x) + " " + std::to_string(b.y - a.y) + " " + (reached ? "1" : "0") + "\n";
  }
  return answer.c_str();
}

// For the page's tests: the name of the button a fingertip touching the canvas at (x, y), in the
// page's pixels, would press ("" for none), as a touch there is dispatched.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ombrel_touch_reaches(float x, float y) {
  static std::string answer;
  answer.clear();
  engine::SdlBackend* backend = engine::webBackend;
  if (backend == nullptr || !engine::Engine::Exists()) return answer.c_str();
  int w = 0;
  int h = 0;
  backend->WindowSize(w, h);
  const engine::Vec2 point = engine::Letterbox::Fit(w, h).ToCanvas({x, y});
  const engine::UiButton* button = engine::UiSystem::Of(engine::Engine::Current())
                                       .HitTestFinger(point, engine::Input::State().fingerSize);
  if (button != nullptr) answer = button->GetObject().Name();
  return answer.c_str();
}

// For the browser's back gesture: presses the screen's back control as Escape does and answers 1,
// or answers 0 when the screen has none (the main menu), so the page can let the browser go back.
extern "C" EMSCRIPTEN_KEEPALIVE int ombrel_press_back() {
  if (engine::webBackend == nullptr || !engine::Engine::Exists()) return 0;
  if (engine::UiSystem::Of(engine::Engine::Current()).BackControl() == nullptr) return 0;
  engine::Input::PressBack();
  return 1;
}

// For the page: a phone turned upright hides the game behind the prompt to turn it back, so a
// level pauses as it does when the page is hidden (nothing happens on a screen with no pause).
extern "C" EMSCRIPTEN_KEEPALIVE void ombrel_press_pause() {
  if (engine::webBackend != nullptr && engine::Engine::Exists()) engine::Input::PressPause();
}

// For the page's tests: 1 while the pointer is held (a finger, the mouse, the space bar).
extern "C" EMSCRIPTEN_KEEPALIVE int ombrel_pointer_held() {
  return engine::webBackend != nullptr && engine::Engine::Exists() && engine::Input::PrimaryHeld() ? 1 : 0;
}

// For the page: the screen's safe area at its sides (a notch, rounded corners), as fractions of
// the page's width; the picture keeps clear of those bands. Called before the game starts and
// whenever the page changes size (the phone turned the other way round).
extern "C" EMSCRIPTEN_KEEPALIVE void ombrel_set_side_insets(double left, double right) {
  engine::Letterbox::SetSideInsets(static_cast<float>(left), static_cast<float>(right));
}

// For the page's tests: where the game's picture lies on the canvas, in the page's pixels
// ("x y w h"), "" before the game has a window.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ombrel_picture() {
  static std::string answer;
  answer.clear();
  engine::SdlBackend* backend = engine::webBackend;
  if (backend == nullptr) return answer.c_str();
  int w = 0;
  int h = 0;
  backend->WindowSize(w, h);
  const engine::Letterbox box = engine::Letterbox::Fit(w, h);
  answer = std::to_string(box.offsetX) + " " + std::to_string(box.offsetY) + " " +
           std::to_string(engine::Canvas::kReferenceWidth * box.scale) + " " +
           std::to_string(engine::Canvas::kReferenceHeight * box.scale);
  return answer.c_str();
}
#endif
