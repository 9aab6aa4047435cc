#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/camera.h"
#include "platform/sdl/changed_area.h"
#include "platform/sdl/submitter.h"
#include "platform/sdl/turned_blit.h"

struct SDL_Surface;
struct SDL_Texture;

namespace sb {

struct ResolvedCommand;

/// For SDL's software renderer, which would otherwise scale and tint every picture again on
/// every frame and redraw the whole screen. Pictures are kept as copies at the size and tint
/// they are drawn (a turned one is blended into the frame by our own loop), a plain rectangle
/// is filled (a shade blended), and a frame is drawn again only where it changed.
class SoftwareSubmitter final : public Submitter {
  public:
    /// `frame`: the surface a renderer made by SDL_CreateSoftwareRenderer draws into, so that
    /// turned pictures can be blended into it directly; a window's renderer finds its own.
    /// Without one SDL turns them, several times slower.
    SoftwareSubmitter(SDL_Renderer* renderer, SDL_Surface* frame);
    ~SoftwareSubmitter() override;
    SoftwareSubmitter(const SoftwareSubmitter&) = delete;
    SoftwareSubmitter& operator=(const SoftwareSubmitter&) = delete;

    /// With `onlyWhatChanged` false every picture is drawn from its copy, made at once. With
    /// it, a picture new this frame or changing from frame to frame (growing in, fading) is
    /// drawn as it is until it holds still, and only the area that changed is drawn.
    void Submit(const ResolvedFrame& frame, bool onlyWhatChanged) override;
    void Invalidate() override { drawnValid_ = false; }
    const std::vector<SDL_Rect>* LastChange() const override {
        return partial_ ? &change_ : nullptr;
    }
    void Forget() override;

  private:
    /// A picture made once at the size, tint and flip it is drawn. `used`: the frame drawn (see
    /// `submitted_`) that last showed it; `since`: the one that made it.
    struct Copy {
        SDL_Texture* texture = nullptr;
        long long used = 0;
        long long since = 0;
        /// Its pixels, read back the first time it is drawn turned or stretched by our own
        /// loops (see BlendTurned, BlendStrip), once `read`; the room stays when it is reused.
        TurnablePixels turnable;
        bool read = false;
    };
    /// Picture serial, tint as 0xRRGGBBAA, width, height, flip, then the source part.
    using CopyKey = std::tuple<std::uint64_t, std::uint32_t, int, int, int, int, int, int, int>;
    using Copies = std::map<CopyKey, Copy>;

    void Issue(const ResolvedCommand& command, const ResolvedFrame& frame);
    /// The command's copy at `width` x `height` (one pixel thick one way when `thin`), made now
    /// when missing; null when a copy would not pay: none can be made, or (while drawing only what
    /// changed) the picture is changing size or colour, so a copy would cost more than drawing it,
    /// again on the next frame.
    Copy* CopyOf(const ResolvedCommand& command, int width, int height, bool thin);
    /// `spare`: a copy making way for this one, whose texture (when of the same size) and room
    /// are reused rather than made again.
    Copy* MakeCopy(const ResolvedCommand& command, int width, int height, const CopyKey& key,
                   Copies::node_type spare = {});
    static CopyKey KeyOf(const ResolvedCommand& command, int width, int height);
    /// The command as its copy is made: a piece of a nine-sliced picture alike all the way it
    /// stretches is one pixel thick that way (`width` and `height` then say 1), when this frame
    /// can be drawn into by our own loops (see DrawStrip).
    ResolvedCommand Thin(const ResolvedCommand& command, int& width, int& height) const;
    /// Whether the command's picture drawn `width` x `height` needs no copy of its own.
    static bool CopyIsEnough(const ResolvedCommand& command, int width, int height);
    /// The one alpha every pixel of the command has on screen (an upright opaque or one-colour
    /// picture, tinted), or nullopt when its pixels differ.
    static std::optional<std::uint8_t> EvenAlpha(const ResolvedCommand& command);
    /// Whether the command's picture fills the whole screen with opaque pixels.
    static bool Covers(const ResolvedCommand& command, const Screen& screen);
    /// Whether the part of the screen being redrawn cuts the command's picture.
    bool Clipped(const ResolvedCommand& command) const;
    /// Fills `texture` (in `format`) with the one pixel of the current target.
    bool FillFromPixel(SDL_Texture* texture, std::uint32_t format);
    /// Blends a copy turned straight into the frame; false when that cannot be done here and
    /// SDL has to turn it.
    bool DrawTurned(Copy& copy, const SDL_Rect& at, float degrees);
    /// Blends a copy one pixel thick (see Thin) stretched over `at` straight into the frame;
    /// false when that cannot be done here.
    bool DrawStrip(Copy& copy, const SDL_Rect& at, int width, int height, std::uint8_t alpha);
    /// Reads a copy's pixels back into `turnable` (once); false when there is no frame to draw
    /// them into or they cannot be read.
    bool ReadBack(Copy& copy, int width, int height);
    /// Runs our own `blend(clip)` on the frame's pixels, after what SDL still has queued and
    /// with the surface locked; false when it cannot be locked (nothing drawn).
    template <typename Blend>
    bool BlendIntoFrame(const Blend& blend);
    /// The surface this frame is drawn into when turned pictures can be blended into it.
    SDL_Surface* FrameSurface() const;

    SDL_Renderer* renderer_;
    SDL_Surface* ownFrame_;
    /// This frame's, while Submit draws (see FrameSurface), and the layout of pixels blended
    /// into it (see BlendLayout).
    SDL_Surface* frame_ = nullptr;
    std::uint32_t layout_ = 0;
    Copies copies_;
    /// Frames submitted so far.
    long long submitted_ = 0;
    /// Whether this frame may draw changing pictures as they are.
    bool settled_ = true;
    /// Copies drawn as they are, not made, on this frame and the last one: they were changing.
    std::vector<CopyKey> drawnAsItIs_;
    std::vector<CopyKey> drawnAsItIsBefore_;
    /// The part of the screen being redrawn, while Submit draws only what changed.
    const SDL_Rect* clip_ = nullptr;
    /// What the last frame drew and where, and its background and size, for ChangedArea.
    std::vector<DrawnItem> drawn_;
    SDL_Color drawnBackground_{};
    int drawnWidth_ = 0;
    int drawnHeight_ = 0;
    bool drawnValid_ = false;
    /// Where the last frame drawn changed, when `partial_`; kept with its room, as is
    /// `changeScratch_`.
    std::vector<SDL_Rect> change_;
    std::vector<std::uint16_t> changeScratch_;
    bool partial_ = false;
};

}  // namespace sb
