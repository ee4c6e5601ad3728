// Photographs every screen of the game in each language (the screen tour), as PNGs in one folder
// with an index page that sets English beside Spanish.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/lib/screen_tour.hpp"
#include "content/scenes/scenes.hpp"
#include "content/sound/game_sounds.hpp"
#include "engine/engine.hpp"
#include "engine/files.hpp"
#include "engine/localization.hpp"
#include "engine/sdl/sdl_backend.hpp"

// Returns 2 for wrong arguments and 1 when the content folder is missing or at least one picture
// failed. A failed picture is reported and counted, and the tour goes on to the next.
int main(int argc, char** argv) {
  // A second argument photographs the screens in a window of that size (a phone's, a wide
  // monitor's) instead of 1280x720.
  int width = 1280;
  int height = 720;
  // Catches text after the height: "800x600" fills two fields and passes, while "800x600px" fills
  // a third, so sscanf returns 3 and the size is refused.
  char rest = 0;
  // A first argument that begins with a dash is refused, so a mistyped option does not become a
  // folder. Each side must be from 64 to 8192.
  if (argc < 2 || argc > 3 || std::string(argv[1]).rfind("-", 0) == 0 ||
      (argc == 3 && (std::sscanf(argv[2], "%dx%d%c", &width, &height, &rest) != 2 || width < 64 || height < 64 ||
                     width > 8192 || height > 8192))) {
    std::fprintf(stderr, "usage: ombrel-screens OUTPUT_FOLDER [WIDTHxHEIGHT]\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  const auto content = engine::Files::ContentFolder();
  if (content.empty()) {
    std::fprintf(stderr, "ombrel-screens: the game's content folder was not found\n");
    return 1;
  }
  engine::Localization::Load(content / "lang");
  RegisterScenes();
  RegisterGameSounds();
  // Saves are made fresh for each picture in a folder of its own, never the player's.
  const std::filesystem::path saves = std::filesystem::temp_directory_path() / ("ombrel-screens-" + std::to_string(::getpid()));
  // The order matters: each row gets its cells in this order, under a header that names English
  // first.
  const std::vector<std::string> languages = {"English", "Spanish"};
  int failed = 0;
  std::string rows;
  for (const ScreenVisit& visit : ScreenTour()) {
    rows += "<tr><th colspan=\"2\">" + visit.name + "</th></tr>\n<tr>";
    for (const std::string& language : languages) {
      const std::string file = visit.name + "_" + language + ".png";
      const auto folder = saves / (visit.name + "_" + language);
      std::filesystem::create_directories(folder, ec);
      // A new engine for each picture, so each starts from its own world. It is declared before
      // the window, which is built on it and so must be destroyed first.
      engine::Engine world;
      std::string error;
      bool ok = StageScreen(visit, world, folder, language, /*flying=*/true, &error);
      if (ok) {
        engine::SdlOptions video;
        video.offscreen = true;
        video.audio = false;
        video.width = width;
        video.height = height;
        engine::SdlBackend window(world);
        ok = window.Open(video, &error) && window.SaveScreenshot(out / file);
      }
      if (!ok) {
        std::fprintf(stderr, "ombrel-screens: %s in %s: %s\n", visit.name.c_str(), language.c_str(), error.c_str());
        ++failed;
      }
      // Added for a failed picture too: without its cell the Spanish picture would slide under the
      // English heading. The source is a bare file name, so the folder can be moved whole.
      rows += "<td><img src=\"" + file + "\" alt=\"" + visit.name + " (" + language + ")\"></td>";
    }
    rows += "</tr>\n";
    std::printf("%s\n", visit.name.c_str());
  }
  engine::Localization::SetRunLanguage("");
  std::filesystem::remove_all(saves, ec);
  std::ofstream index(out / "index.html");
  index << "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Ombrel: every screen</title>\n"
           "<style>body{background:#1b1726;color:#efe3c2;font-family:serif}td img{width:100%}"
           "table{width:100%;table-layout:fixed}th{text-align:left;padding-top:1em}</style></head><body>\n"
           "<h1>Ombrel: every screen, English beside Spanish</h1>\n<table>\n"
           "<tr><th>English</th><th>Spanish</th></tr>\n"
        << rows << "</table></body></html>\n";
  return failed == 0 ? 0 : 1;
}
