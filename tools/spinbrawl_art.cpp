// Developer tool for the game's pictures: renders each one to PNG at chosen sizes with the
// rasteriser the game uses (and says what each cost), draws a contact sheet through the real
// renderer in the light and the dark look, and renders the desktop icons at build time.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/svg_rasteriser.h"
#include "scenes/game_art.h"
#include "scenes/game_sounds.h"
#include "scenes/ui_builders.h"

namespace {

using namespace sb;

// Returns 2, which tells a bad command line apart from the 1 that failed work returns.
int Usage() {
    std::cerr << "usage: spinbrawl_art sprites OUTDIR [SIZE...]   every picture as PNG (default "
                 "sizes 48 256), with timings\n"
                 "       spinbrawl_art sheet OUT.png [light|dark] [WxH] [PREFIX]   the pictures "
                 "(whose names start with PREFIX) drawn by the game's renderer\n"
                 "       spinbrawl_art icon FILE.svg SIZE OUT.png   one SVG at SIZE x SIZE\n"
                 "       spinbrawl_art sounds OUTDIR   every clip as WAV, with its length and "
                 "levels\n";
    return 2;
}

// Reports a failure on stderr and leaves the surface to the caller, who still has to free it.
bool SavePng(SDL_Surface* surface, const std::string& path) {
    if (IMG_SavePNG(surface, path.c_str()) == 0) return true;
    std::cerr << "spinbrawl_art: cannot write " << path << ": " << IMG_GetError() << '\n';
    return false;
}

// Rasterises the picture five times at side x side and returns the fastest run in milliseconds.
// The first run's surface goes to the caller through keep, who must free it; if that run fails, -1
// comes back and keep is not written.
double MillisecondsToDraw(const std::string& svg, int side, SDL_Surface** keep) {
    // The best of a few runs: the cost of drawing, not of the machine's other work.
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        SDL_Surface* surface = RasteriseSvgSurface(svg, side, side, error);
        const auto end = std::chrono::steady_clock::now();
        if (!surface) {
            std::cerr << "spinbrawl_art: " << error << '\n';
            return -1;
        }
        best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
        // Later surfaces are freed at once; a null keep means the first is freed too.
        if (run == 0 && keep)
            *keep = surface;
        else
            SDL_FreeSurface(surface);
    }
    return best;
}

// Carries on past a picture that fails, so one run shows the state of the whole catalogue, and
// returns 1 at the end if anything went wrong.
int Sprites(const std::filesystem::path& out, std::vector<int> sizes) {
    if (sizes.empty()) sizes = {48, 256};
    std::filesystem::create_directories(out);
    Runtime runtime;
    runtime.DebugLog().AddSink([](const std::string& line) { std::cerr << line << '\n'; });
    RegisterGameArt(runtime);
    std::printf("%-22s %9s %6s", "picture", "natural", "bytes");
    for (const int size : sizes) std::printf(" %8s", (std::to_string(size) + "px ms").c_str());
    std::printf("\n");
    int failures = 0;
    for (const art::Entry& entry : art::Catalogue()) {
        // The lookup depends on RegisterGameArt having run on this runtime.
        const VectorImage* vector = runtime.Sprites().FindVector(entry.name);
        if (!vector) {
            ++failures;
            continue;
        }
        std::printf("%-22s %4dx%-4d %6zu", entry.name.c_str(), vector->naturalWidth,
                    vector->naturalHeight, vector->svg.size());
        for (const int size : sizes) {
            SDL_Surface* surface = nullptr;
            const double ms = MillisecondsToDraw(vector->svg, size, &surface);
            // The surface started as null, so null here means that the drawing failed.
            if (!surface) {
                ++failures;
                std::printf(" %8s", "failed");
                continue;
            }
            std::printf(" %8.2f", ms);
            if (!SavePng(surface, (out / (entry.name + "_" + std::to_string(size) + ".png"))))
                ++failures;
            SDL_FreeSurface(surface);
        }
        std::printf("\n");
    }
    return failures == 0 ? 0 : 1;
}

// Lays the matching pictures out in a grid of 1920 by 1080 units, whatever the window size. With
// 40 pictures, sqrt(40 * 16 / 9) is 8.43, giving 9 columns and 5 rows, cells of about 213 by 216,
// and pictures up to 165 on a side.
void BuildSheet(Runtime& runtime, bool dark, const std::string& prefix) {
    RegisterGameArt(runtime);
    runtime.MainCamera().background =
        dark ? Color{0.07f, 0.07f, 0.07f, 1} : Color{0.93f, 0.93f, 0.9f, 1};
    const Color ink = dark ? Color{1, 1, 1, 1} : Color{0.07f, 0.07f, 0.07f, 1};
    std::vector<art::Entry> catalogue;
    // Searching backwards from position 0 can match only at the start of the name; an empty prefix
    // matches every picture.
    for (const art::Entry& entry : art::Catalogue())
        if (entry.name.rfind(prefix, 0) == 0) catalogue.push_back(entry);
    // The 16 / 9 factor makes cells roughly square on a wide sheet. At least one column is kept so
    // that the divisions below work when no name matches.
    const int kColumns = std::max(
        1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(catalogue.size()) * 16 / 9))));
    // Rounds up, so a partly filled last row gets its space.
    const int rows = static_cast<int>((catalogue.size() + kColumns - 1) / kColumns);
    const float cellWidth = 1920.0f / kColumns;
    const float cellHeight = 1080.0f / static_cast<float>(rows);
    // The 24 units taken off the height are for the name under the picture.
    const float picture = std::min(cellWidth, cellHeight - 24) * 0.86f;
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const art::Entry& entry = catalogue[i];
        const float x = (static_cast<float>(i % kColumns) + 0.5f) * cellWidth;
        // Centre of the cell, raised by 10 to make room for the label. In the 9 by 5 grid, picture
        // 10 is in column 1, row 1, at x 320 and y 314.
        const float y = (static_cast<float>(i / kColumns) + 0.5f) * cellHeight - 10;
        Vec2 size{picture, picture};
        // Shrinks the shorter side to keep the natural proportions: a 200 x 100 picture gets the
        // full width and half the height. One without a vector form stays square.
        if (const VectorImage* vector = runtime.Sprites().FindVector(entry.name)) {
            const float aspect = static_cast<float>(vector->naturalWidth) /
                                 static_cast<float>(vector->naturalHeight);
            if (aspect > 1)
                size.y = picture / aspect;
            else
                size.x = picture * aspect;
        }
        SceneObject& cell = runtime.CreateObject(entry.name);
        cell.ui = Place({0, 0}, {0.5f, 0.5f}, {x, y}, size);
        cell.image = Image{entry.name, Color{}, 0, false};
        Label(runtime, entry.name + "Name", nullptr,
              Place({0, 0}, {0.5f, 0.5f}, {x, y + picture * 0.5f + 14}, {cellWidth, 24}),
              entry.name, 15, ink);
    }
}

// Draws the sheet as a one-scene game and saves what the renderer shows. The scene has to be
// loaded and stepped by a frame before the timed draws.
int Sheet(const std::string& out, bool dark, int width, int height, const std::string& prefix) {
    BackendConfig config;
    config.window.width = width;
    config.window.height = height;
    // Waiting for the display's refresh would otherwise count towards the frame times.
    config.window.vsync = false;
    std::string error;
    auto backend = SdlBackend::Open(config, error);
    if (!backend) {
        std::cerr << "spinbrawl_art: " << error << '\n';
        return 1;
    }
    Runtime runtime;
    runtime.DebugLog().AddSink([](const std::string& line) { std::cerr << line << '\n'; });
    runtime.AddScene(0, "ArtSheet",
                     [dark, prefix](Runtime& game) { BuildSheet(game, dark, prefix); });
    // No Attach: a picture needs neither sound nor controllers.
    backend->SyncScreen(runtime);
    runtime.LoadSceneNow(0);
    runtime.Frame(1.0f / 60);
    backend->SyncScreen(runtime);
    const auto start = std::chrono::steady_clock::now();
    // Drawing the same scene twice separates the one-time cost of rasterising from the cost of a
    // later frame.
    backend->Draw(runtime);
    const auto first = std::chrono::steady_clock::now();
    backend->Draw(runtime);
    const auto second = std::chrono::steady_clock::now();
    std::printf("sheet %dx%d: first frame %.1f ms (rasterising every picture), next %.1f ms\n",
                runtime.ScreenSize().width, runtime.ScreenSize().height,
                std::chrono::duration<double, std::milli>(first - start).count(),
                std::chrono::duration<double, std::milli>(second - first).count());
    const bool saved = backend->SaveScreenshot(out, error);
    if (!saved) std::cerr << "spinbrawl_art: " << error << '\n';
    return saved ? 0 : 1;
}

// Renders one SVG file without a runtime or a window, and returns 1 if reading, drawing or saving
// fails.
int Icon(const std::string& file, int size, const std::string& out) {
    // The folder is opened on the file's own directory, and the file is then read by its bare
    // name.
    AssetFolder folder(std::filesystem::path(file).parent_path());
    std::string svg;
    std::string error;
    if (!folder.ReadText(std::filesystem::path(file).filename().string(), svg, error)) {
        std::cerr << "spinbrawl_art: " << error << '\n';
        return 1;
    }
    SDL_Surface* surface = RasteriseSvgSurface(svg, size, size, error);
    if (!surface) {
        std::cerr << "spinbrawl_art: " << file << ": " << error << '\n';
        return 1;
    }
    const bool saved = SavePng(surface, out);
    SDL_FreeSurface(surface);
    return saved ? 0 : 1;
}

// Synthesises each clip, prints its measurements and writes it as 16-bit mono. A file that cannot
// be opened counts as a failure, and the remaining clips are still handled.
int Sounds(const std::filesystem::path& out) {
    std::filesystem::create_directories(out);
    std::printf("%-20s %7s %6s %6s %8s\n", "clip", "seconds", "peak", "rms", "synth ms");
    int failures = 0;
    for (const std::string& name : sound::AllClips()) {
        const auto start = std::chrono::steady_clock::now();
        SoundClip clip = sound::Make(name);
        const auto end = std::chrono::steady_clock::now();
        double peak = 0;
        double sum = 0;
        // Samples are scaled so that 32767 becomes 1.0. A clip alternating between 16384 and
        // -16384 shows 0.500 for both peak and rms.
        for (const std::int16_t s : clip.samples) {
            peak = std::max(peak, std::abs(s / 32767.0));
            sum += (s / 32767.0) * (s / 32767.0);
        }
        // An empty clip has no mean to take, so its level is set to 0 instead of dividing by zero.
        const double rms = clip.samples.empty() ? 0 : std::sqrt(sum / clip.samples.size());
        std::printf("%-20s %7.3f %6.3f %6.3f %8.2f\n", name.c_str(),
                    static_cast<double>(clip.samples.size()) / clip.sampleRate, peak, rms,
                    std::chrono::duration<double, std::milli>(end - start).count());
        SDL_AudioSpec spec{};
        spec.freq = clip.sampleRate;
        spec.format = AUDIO_S16LSB;
        spec.channels = 1;
        // A WAV by hand: 44 bytes of header, then the samples.
        const std::string path = (out / (name + ".wav")).string();
        SDL_RWops* file = SDL_RWFromFile(path.c_str(), "wb");
        if (!file) {
            ++failures;
            continue;
        }
        // Two bytes for each 16-bit sample.
        const Uint32 bytes = static_cast<Uint32>(clip.samples.size() * 2);
        SDL_RWwrite(file, "RIFF", 1, 4);
        // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and
        // 8 for the data chunk's header make 36. With 1000 samples this writes 2036, and the file
        // is 2044 bytes long.
        SDL_WriteLE32(file, 36 + bytes);
        SDL_RWwrite(file, "WAVEfmt ", 1, 8);
        // The format chunk has 16 bytes: PCM, one channel, sample rate, bytes per second, bytes
        // per sample frame and bits per sample. A change to the sample width or channel count must
        // be carried through these fields and the data size.
        SDL_WriteLE32(file, 16);
        SDL_WriteLE16(file, 1);
        SDL_WriteLE16(file, 1);
        SDL_WriteLE32(file, static_cast<Uint32>(spec.freq));
        SDL_WriteLE32(file, static_cast<Uint32>(spec.freq * 2));
        SDL_WriteLE16(file, 2);
        SDL_WriteLE16(file, 16);
        SDL_RWwrite(file, "data", 1, 4);
        SDL_WriteLE32(file, bytes);
        // Written sample by sample because WAV is little-endian whatever the machine's byte order.
        for (const std::int16_t s : clip.samples) SDL_WriteLE16(file, static_cast<Uint16>(s));
        SDL_RWclose(file);
    }
    return failures == 0 ? 0 : 1;
}

// Accepts sizes such as 1280x720, with both sides from 1 to 8192.
bool ParseSize(const std::string& text, int& width, int& height) {
    return std::sscanf(text.c_str(), "%dx%d", &width, &height) == 2 && width > 0 && height > 0 &&
           width <= 8192 && height <= 8192;
}

}  // namespace

// Picks the command by its name together with the number of arguments; whatever fits none of them
// ends in the usage text.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "sprites") {
        std::vector<int> sizes;
        for (std::size_t i = 2; i < args.size(); ++i) {
            // atoi gives 0 for text that is not a number, so the range check turns that away too.
            const int size = std::atoi(args[i].c_str());
            if (size <= 0 || size > 8192) return Usage();
            sizes.push_back(size);
        }
        return Sprites(args[1], sizes);
    }
    if (args.size() >= 2 && args.size() <= 5 && args[0] == "sheet") {
        std::string prefix;
        bool dark = false;
        int width = 1920;
        int height = 1080;
        // The options are told apart by their form, so they may come in any order: the two look
        // names first, then a size, and anything else is the name prefix. A repeated option
        // replaces the earlier one.
        for (std::size_t i = 2; i < args.size(); ++i) {
            if (args[i] == "dark" || args[i] == "light")
                dark = args[i] == "dark";
            else if (!ParseSize(args[i], width, height))
                prefix = args[i];
        }
        return Sheet(args[1], dark, width, height, prefix);
    }
    if (args.size() == 2 && args[0] == "sounds") return Sounds(args[1]);
    if (args.size() == 4 && args[0] == "icon") {
        const int size = std::atoi(args[2].c_str());
        if (size <= 0 || size > 4096) return Usage();
        return Icon(args[1], size, args[3]);
    }
    return Usage();
}
