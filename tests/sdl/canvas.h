#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sdl/font_finder.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_rasteriser.h"

namespace sb::test {

/// The game's rasteriser, counting what it is asked to draw.
class CountingRasteriser final : public Rasteriser {
  public:
    CountingRasteriser() {
        std::string error;
        real_ = SdlRasteriser::Open(FindSansSerifFonts(), error);
    }
    bool Ready() const { return real_ != nullptr; }
    Raster Vector(const std::string& svg, int side) override {
        ++vectors;
        return real_->Vector(svg, side);
    }
    Raster Text(const PictureKey& key) override {
        ++texts;
        return real_->Text(key);
    }
    int Calls() const { return vectors + texts; }

    /// The worker thread counts too.
    std::atomic<int> vectors{0};
    std::atomic<int> texts{0};

  private:
    std::unique_ptr<SdlRasteriser> real_;
};

/// A scene renderer drawing into a plain surface laid out like a window's: no window needed.
class Canvas {
  public:
    /// With `begin`, the renderer starts on that runtime's scene before it has a surface, as a
    /// game does before its window opens. `format`: the surface's pixel layout (a desktop
    /// window's by default; a browser's canvas keeps its bytes in another order).
    Canvas(int width, int height, SceneRenderer::Method method = SceneRenderer::Method::Fastest,
           bool thread = true, Runtime* begin = nullptr,
           std::uint32_t format = SDL_PIXELFORMAT_ARGB8888)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format)),
          renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr),
          scene_(std::make_unique<SceneRenderer>(begin ? nullptr : renderer_, rasteriser, method,
                                                 surface_, thread)) {
        if (!begin) return;
        scene_->Begin(*begin);
        if (renderer_) scene_->Target(renderer_, method, surface_);
    }
    ~Canvas() {
        scene_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool Ready() const { return renderer_ && rasteriser.Ready(); }
    SceneRenderer& Scene() { return *scene_; }

    std::uint32_t At(int x, int y) const {
        return static_cast<const std::uint32_t*>(surface_->pixels)[y * surface_->pitch / 4 + x];
    }
    /// The colour at (x, y) as 0xRRGGBB, whatever the surface's layout.
    std::uint32_t Colour(int x, int y) const {
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(At(x, y), surface_->format, &r, &g, &b);
        return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
    }
    std::vector<std::uint32_t> Pixels() const {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < surface_->h; ++y)
            for (int x = 0; x < surface_->w; ++x) pixels.push_back(At(x, y));
        return pixels;
    }
    void Present() { SDL_RenderPresent(renderer_); }
    /// Draws the frame whole and returns its pixels.
    std::vector<std::uint32_t> Draw(Runtime& game) {
        scene_->Draw(game);
        Present();
        return Pixels();
    }

    /// Declared first: the renderer draws with it.
    CountingRasteriser rasteriser;

  private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::unique_ptr<SceneRenderer> scene_;
};

}  // namespace sb::test
