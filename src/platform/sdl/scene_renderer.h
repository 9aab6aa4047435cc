#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/geometry.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace sb {

class Runtime;
class SceneObject;
class TextCache;

/// Draws a runtime's objects: the camera's background and the backdrops, then world sprites,
/// lines and labels by draw order, then the screen-space UI in hierarchy order, all at the
/// runtime's screen size. The button the menu keys have reached gets a frame.
class SceneRenderer {
  public:
    SceneRenderer(SDL_Renderer* renderer, TextCache& texts);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Draws one frame into the back buffer. `pressed` is the UI button a finger or the mouse
    /// holds down, drawn darker as feedback; it may be null.
    void Draw(Runtime& runtime, const SceneObject* pressed = nullptr);

  private:
    struct SpriteTexture {
        int version = 0;
        SDL_Texture* texture = nullptr;
    };
    /// One raster of a vector sprite; null `texture` records a source that cannot be drawn.
    struct VectorTexture {
        int version = 0;
        int side = 0;
        SDL_Texture* texture = nullptr;
        long long lastUsed = 0;
    };
    /// The texture of a library sprite drawn `pixels` large; the plain white one (with one log
    /// line) when the library has no usable picture of that name.
    SDL_Texture* Picture(Runtime& runtime, const std::string& name, Vec2 pixels);
    SDL_Texture* VectorPicture(Runtime& runtime, const std::string& name, Vec2 pixels);
    /// Frees rasters of sizes no longer drawn.
    void DropStaleRasters();
    void DrawPicture(SDL_Texture* texture, Vec2 centre, Vec2 size, float degrees, Color color,
                     bool flipX, bool flipY) const;
    /// A backdrop image (see Image::backdrop), under everything else.
    void DrawBackdrop(Runtime& runtime, const SceneObject& object);
    /// A world sprite with its pose, its turn towards the motion and its trail.
    void DrawSprite(Runtime& runtime, const SceneObject& object, float pixelsPerUnit);
    void DrawLine(Runtime& runtime, const SceneObject& object) const;
    void DrawWorldText(Runtime& runtime, const SceneObject& object);
    void DrawUi(Runtime& runtime, const SceneObject& object, const SceneObject* pressed);
    /// The frame that shows which button the menu keys act on.
    void DrawFocusFrame(const Rect& rect, float scale) const;

    SDL_Renderer* renderer_;
    TextCache& texts_;
    SDL_Texture* white_ = nullptr;
    std::map<std::string, SpriteTexture> sprites_;
    /// Per vector sprite, the sizes drawn lately.
    std::map<std::string, std::vector<VectorTexture>> vectors_;
    long long frames_ = 0;
    std::set<std::string> reportedMissing_;
    /// This frame's focused button (see UiLayer::Focused), or null.
    const SceneObject* focused_ = nullptr;
    /// This frame's screen, for culling what lies outside it.
    float screenWidth_ = 0;
    float screenHeight_ = 0;
};

}  // namespace sb
