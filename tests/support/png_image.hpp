#pragma once

// A PNG the game wrote (a screenshot), read back for tests that look at its pixels.
#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <filesystem>
#include <set>
#include <vector>

// Its pixels as 0xRRGGBB, row by row.
struct PngImage {
  int w = 0;
  int h = 0;
  std::vector<Uint32> px;  // 0xRRGGBB

  Uint32 At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
  // How bright a pixel looks, 0..255.
  int Luma(int x, int y) const {
    const Uint32 p = At(x, y);
    return static_cast<int>(((p >> 16) & 0xFF) * 3 + ((p >> 8) & 0xFF) * 6 + (p & 0xFF)) / 10;
  }
  size_t DistinctColours() const { return std::set<Uint32>(px.begin(), px.end()).size(); }
  // The first row, from the top, with a pixel unlike `background` inside the columns x0..x1.
  int TopmostRowUnlike(Uint32 background, int x0, int x1) const {
    for (int y = 0; y < h; ++y) {
      for (int x = x0; x < x1; ++x) {
        if (At(x, y) != background) return y;
      }
    }
    return -1;
  }
};

inline PngImage ReadPng(const std::filesystem::path& path) {
  PngImage image;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return image;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) return image;
  image.w = rgba->w;
  image.h = rgba->h;
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      image.px.push_back(Uint32{row[x * 4]} << 16 | Uint32{row[x * 4 + 1]} << 8 | row[x * 4 + 2]);
    }
  }
  SDL_FreeSurface(rgba);
  return image;
}
