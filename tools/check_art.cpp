// Checks the SVG art against what the game's rasteriser can draw, and renders it for a look.
//
// Built with the game (build/release/tools/check_art); ctest runs it over the whole art folder.
// Check:  check_art content/art            (a folder stands for every .svg in it)
//         check_art content/art/mine.svg content/art/fish.svg
// Sheet:  check_art --sheet /tmp/sheet.png content/art/ombrel_*.svg
// Scene:  check_art --scene layout.txt /tmp/scene.png
//         layout lines: "file.svg cx cy w h" in world units, camera at the origin, y up,
//         72 pixels per unit on a 1280x720 frame (the reference screen); lines starting with # are skipped.
//
// The rasteriser skips what it does not understand without a word, so a file that "loads" can
// still be missing half of its drawing; the text checks below catch the usual culprits.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string BaseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Returns the list of problems found in the text of one file.
std::vector<std::string> CheckText(const std::string& text) {
    std::vector<std::string> problems;
    auto root = text.find("<svg");
    if (root == std::string::npos) {
        problems.push_back("no <svg> root");
        return problems;
    }
    auto rootEnd = text.find('>', root);
    std::string rootTag = text.substr(root, rootEnd - root);
    for (const char* attr : {" viewBox=\"", " width=\"", " height=\""}) {
        if (rootTag.find(attr) == std::string::npos) problems.push_back(std::string("root lacks") + attr);
    }
    for (const char* tag : {"<text", "<filter", "<mask", "<clipPath", "<use", "<style", "<image", "<pattern",
                            "<symbol", "<foreignObject", "<tspan"}) {
        if (text.find(tag) != std::string::npos) problems.push_back(std::string("unsupported ") + tag);
    }
    if (text.find("url(#") != std::string::npos && text.find("<defs") == std::string::npos) {
        problems.push_back("gradient referenced but no <defs>");
    }
    // At most two stops per gradient keeps the art flat and in one hand.
    size_t pos = 0;
    while ((pos = text.find("Gradient", pos)) != std::string::npos) {
        auto close = text.find("Gradient>", pos + 8);
        if (text.compare(pos - 7, 7, "<linear") != 0 && text.compare(pos - 7, 7, "<radial") != 0) {
            pos += 8;
            continue;
        }
        if (close == std::string::npos) break;
        std::string body = text.substr(pos, close - pos);
        // The rasteriser reads a bounding-box fraction such as y2="1" as one pixel, so such a
        // gradient comes out as the flat colour of its last stop.
        if (body.substr(0, body.find('>')).find("gradientUnits=\"userSpaceOnUse\"") == std::string::npos) {
            problems.push_back("gradient not in userSpaceOnUse units (its fractions would be read as pixels)");
        }
        int stops = 0;
        for (size_t s = 0; (s = body.find("<stop", s)) != std::string::npos; s += 5) ++stops;
        if (stops > 2) problems.push_back("gradient with " + std::to_string(stops) + " stops");
        pos = close + 9;
    }
    return problems;
}

SDL_Surface* LoadSized(const std::string& path, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!raw) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (s) SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    return s;
}

double CoveredShare(SDL_Surface* s) {
    long covered = 0;
    auto* px = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (px[y * s->pitch + x * 4 + 3] > 8) ++covered;
    return double(covered) / (double(s->w) * s->h);
}

void FillChecker(SDL_Surface* s, SDL_Rect r) {
    for (int y = 0; y < r.h; y += 12)
        for (int x = 0; x < r.w; x += 12) {
            SDL_Rect c{r.x + x, r.y + y, std::min(12, r.w - x), std::min(12, r.h - y)};
            bool dark = ((x + y) / 12) % 2;
            SDL_FillRect(s, &c, dark ? SDL_MapRGB(s->format, 70, 70, 78) : SDL_MapRGB(s->format, 96, 96, 104));
        }
}

int Sheet(const std::string& out, const std::vector<std::string>& files) {
    const int cell = 260, label = 22, cols = 6;
    int rows = (int(files.size()) + cols - 1) / cols;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, cols * cell, rows * (cell + label), 32,
                                                        SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 30, 30, 34));
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 13);
    for (size_t i = 0; i < files.size(); ++i) {
        int cx = int(i % cols) * cell, cy = int(i / cols) * (cell + label);
        SDL_Rect area{cx + 4, cy + 4, cell - 8, cell - 8};
        FillChecker(sheet, area);
        // Size from the file's own aspect, fitted into the cell.
        SDL_Surface* probe = IMG_Load(files[i].c_str());
        if (probe) {
            double k = std::min(double(area.w) / probe->w, double(area.h) / probe->h);
            int w = std::max(1, int(probe->w * k)), h = std::max(1, int(probe->h * k));
            SDL_FreeSurface(probe);
            if (SDL_Surface* img = LoadSized(files[i], w, h)) {
                SDL_Rect dst{area.x + (area.w - w) / 2, area.y + (area.h - h) / 2, w, h};
                SDL_BlitSurface(img, nullptr, sheet, &dst);
                SDL_FreeSurface(img);
            }
        }
        if (font) {
            SDL_Surface* t = TTF_RenderUTF8_Blended(font, BaseName(files[i]).c_str(), SDL_Color{230, 230, 230, 255});
            if (t) {
                SDL_Rect dst{cx + 4, cy + cell, t->w, t->h};
                SDL_BlitSurface(t, nullptr, sheet, &dst);
                SDL_FreeSurface(t);
            }
        }
    }
    if (font) TTF_CloseFont(font);
    int rc = IMG_SavePNG(sheet, out.c_str());
    SDL_FreeSurface(sheet);
    return rc == 0 ? 0 : 1;
}

int Scene(const std::string& layout, const std::string& out) {
    const int W = 1280, H = 720;
    const double ppu = 72.0;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(frame, nullptr, SDL_MapRGB(frame->format, 0, 0, 0));
    std::ifstream in(layout);
    std::string line;
    int bad = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string file;
        double cx, cy, w, h;
        if (!(ls >> file >> cx >> cy >> w >> h)) continue;
        int pw = std::max(1, int(std::lround(w * ppu))), ph = std::max(1, int(std::lround(h * ppu)));
        SDL_Surface* img = LoadSized(file, pw, ph);
        if (!img) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), IMG_GetError());
            ++bad;
            continue;
        }
        SDL_Rect dst{int(std::lround(W / 2.0 + (cx - w / 2) * ppu)), int(std::lround(H / 2.0 - (cy + h / 2) * ppu)),
                     img->w, img->h};
        // The rasteriser fits the drawing into the box, so a file whose aspect differs from
        // w x h comes out smaller than asked; blit scaled to the box to show the stretch.
        SDL_Rect box{dst.x, dst.y, pw, ph};
        if (img->w == pw && img->h == ph)
            SDL_BlitSurface(img, nullptr, frame, &dst);
        else
            SDL_BlitScaled(img, nullptr, frame, &box);
        SDL_FreeSurface(img);
    }
    int rc = IMG_SavePNG(frame, out.c_str());
    SDL_FreeSurface(frame);
    return (rc == 0 && bad == 0) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (IMG_Init(IMG_INIT_PNG) == 0) std::fprintf(stderr, "IMG_Init: %s\n", IMG_GetError());
    TTF_Init();
    if (args.size() == 3 && args[0] == "--scene") return Scene(args[1], args[2]);
    std::string sheet;
    if (args.size() >= 2 && args[0] == "--sheet") {
        sheet = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) {
        std::fprintf(stderr, "usage: check_art [--sheet out.png] (file.svg | folder)...\n"
                             "       check_art --scene layout.txt out.png\n");
        return 2;
    }
    // A folder stands for its SVG files, in name order so the report reads the same each time.
    std::vector<std::string> files;
    for (const auto& arg : args) {
        std::error_code error;
        if (!std::filesystem::is_directory(arg, error)) {
            files.push_back(arg);
            continue;
        }
        std::vector<std::string> inFolder;
        for (const auto& entry : std::filesystem::directory_iterator(arg, error)) {
            if (entry.path().extension() == ".svg") inFolder.push_back(entry.path().string());
        }
        if (inFolder.empty()) {
            std::fprintf(stderr, "check_art: no .svg file in %s\n", arg.c_str());
            return 2;
        }
        std::sort(inFolder.begin(), inFolder.end());
        files.insert(files.end(), inFolder.begin(), inFolder.end());
    }
    args = files;
    int failures = 0;
    for (const auto& file : args) {
        auto problems = CheckText(ReadFile(file));
        SDL_Surface* s = IMG_Load(file.c_str());
        if (!s) {
            problems.push_back(std::string("does not load: ") + IMG_GetError());
        } else {
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            double share = rgba ? CoveredShare(rgba) : 0.0;
            if (share <= 0.0) problems.push_back("draws nothing");
            std::printf("%-34s %5dx%-5d covered %5.1f%%\n", BaseName(file).c_str(), s->w, s->h, share * 100);
            if (rgba) SDL_FreeSurface(rgba);
            SDL_FreeSurface(s);
        }
        for (const auto& p : problems) std::printf("  FAIL %s: %s\n", BaseName(file).c_str(), p.c_str());
        if (!problems.empty()) ++failures;
    }
    if (!sheet.empty() && Sheet(sheet, args) != 0) ++failures;
    std::printf("%zu files, %d with problems\n", args.size(), failures);
    return failures == 0 ? 0 : 1;
}
