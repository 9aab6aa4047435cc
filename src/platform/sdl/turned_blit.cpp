/*
 * Blends pictures, flat colours and one-pixel strips straight into the 32-bit pixels of an SDL
 * surface, in integer arithmetic on two channels at a time. Each blend draws nothing when
 * BlendLayout does not suit, and otherwise limits itself to the clip and the frame before its
 * loops write anything. BlendTurned maps frame pixels back into the picture, mixes four neighbours
 * with Mix and lays the result down with Over. BlendStrip shares Over, while BlendRect repeats its
 * sum with the constant half worked out beforehand.
 */
#include "platform/sdl/turned_blit.h"

#include <SDL_surface.h>

#include <algorithm>
#include <cmath>

namespace sb {

namespace {

// Leaves eight empty bits above each kept channel, room for its product with an 8-bit weight.
constexpr std::uint32_t kPairMask = 0x00ff00ffu;

/// `a` to `b` by `f` / 256, two 8-bit channels at a time (each lane stays below 2^16).
inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    // The weights add up to 256, so `f` = 64 between 100 and 200 gives (100 * 192 + 200 * 64) >> 8
    // = 125.
    const std::uint32_t g = 256 - f;
    const std::uint32_t rb = (((a & kPairMask) * g + (b & kPairMask) * f) >> 8) & kPairMask;
    const std::uint32_t ag =
        ((((a >> 8) & kPairMask) * g + ((b >> 8) & kPairMask) * f) >> 8) & kPairMask;
    return rb | (ag << 8);
}

/// Lanes of up to 255 * 255 divided by 255, rounded.
inline std::uint32_t Div255(std::uint32_t pairs) {
    // Each lane becomes (x + 128 + (x >> 8)) >> 8: 65025 gives 65407 >> 8 = 255. As 65407 still
    // fits in 16 bits, the low lane cannot carry into the high one.
    return ((pairs + 0x00800080u + ((pairs >> 8) & kPairMask)) >> 8) & kPairMask;
}

/// Straight-alpha `source` over `frame`: the frame's alpha becomes a + f (1 - a), as SDL's
/// blend leaves it.
inline std::uint32_t Over(std::uint32_t source, std::uint32_t frame) {
    const std::uint32_t a = source >> 24;
    if (a == 255) return source;
    const std::uint32_t rest = 255 - a;
    const std::uint32_t rb = Div255((source & kPairMask) * a + (frame & kPairMask) * rest);
    // The alpha lane holds 255 instead of `a`, so the shared multiplication yields 255a + f(255 -
    // a). With a = 128 over an opaque frame that is 65025, and the frame stays at 255.
    const std::uint32_t sourceAg = 0x00ff0000u | ((source >> 8) & 0xffu);
    const std::uint32_t ag = Div255(sourceAg * a + ((frame >> 8) & kPairMask) * rest);
    return rb | (ag << 8);
}

/// The pixels x of one row where `start + slope * x` lies in [0, limit), as [first, last].
void Span(double start, double slope, double limit, double& first, double& last) {
    // With almost no slope the whole row has one coordinate: either every x passes, or the range
    // is emptied by making first > last.
    if (std::abs(slope) < 1e-12) {
        if (start < 0 || start >= limit) {
            first = 1;
            last = 0;
        }
        return;
    }
    double a = (0 - start) / slope;
    double b = (limit - start) / slope;
    // A falling slope meets `limit` before 0, hence the swap: start 10, slope -0.5 and limit 20
    // give -20 to 20. The range is only narrowed, so one call per axis leaves the overlap of both.
    if (a > b) std::swap(a, b);
    first = std::max(first, a);
    last = std::min(last, b);
}

}  // namespace

void TurnablePixels::Reset(int w, int h, std::uint32_t layout) {
    width = w;
    height = h;
    format = layout;
    pixels.assign(static_cast<std::size_t>(w) * h, 0);
}

std::uint32_t BlendLayout(const SDL_Surface& frame) {
    if (!frame.format || !frame.pixels) return 0;
    switch (frame.format->format) {
        case SDL_PIXELFORMAT_ARGB8888:
        case SDL_PIXELFORMAT_RGB888:
            return SDL_PIXELFORMAT_ARGB8888;
        case SDL_PIXELFORMAT_ABGR8888:
        case SDL_PIXELFORMAT_BGR888:
            return SDL_PIXELFORMAT_ABGR8888;
        default:
            return 0;
    }
}

void BlendTurned(const TurnablePixels& picture, SDL_Surface& frame, const SDL_Rect& target,
                 double degrees, const SDL_Rect& clip) {
    // Each sample reads a pixel and its right and lower neighbours, so the picture needs at least
    // two columns and two rows.
    if (picture.Empty() || picture.width < 2 || picture.height < 2 ||
        picture.format != BlendLayout(frame))
        return;
    SDL_Rect area{};
    const SDL_Rect whole{0, 0, frame.w, frame.h};
    if (!SDL_IntersectRect(&clip, &whole, &area)) return;
    const double radians = degrees * 3.14159265358979323846 / 180;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    const double centreX = target.x + target.w * 0.5;
    const double centreY = target.y + target.h * 0.5;
    // The turned rectangle's bounds, rows only: the columns are found per row.
    const double reachY = (std::abs(sine) * target.w + std::abs(cosine) * target.h) * 0.5 + 1;
    // A 100 x 20 target turned by 90 degrees reaches about 51 rows either way from its middle, one
    // of them spare. Surplus rows end with an empty span.
    const int top = std::max(area.y, static_cast<int>(std::floor(centreY - reachY)));
    const int bottom = std::min(area.y + area.h - 1, static_cast<int>(std::ceil(centreY + reachY)));
    // Picture coordinates of a frame pixel's centre, with the picture's pixel (i, j) centred at
    // (i, j). Only samples between two columns and two rows of the picture are drawn, from
    // [0, width - 1), as SDL does: its turned pictures lose half of their outermost pixels.
    const int stride = picture.width;
    const double limitU = picture.width - 1;
    const double limitV = picture.height - 1;
    constexpr double kOne = 65536;
    // Coordinates count 1/65536 of a pixel: the bits from 16 up choose the picture's pixel, those
    // below weigh its neighbour. Rounding down, not towards zero, keeps a coordinate just below 0
    // negative, so `inside` rejects it.
    const auto fixed = [](double v) { return static_cast<std::int64_t>(std::floor(v * kOne)); };
    const std::int64_t stepU = fixed(cosine);
    const std::int64_t stepV = fixed(-sine);
    // Stops just short of the last column, so the right neighbour exists: a width of 4 gives
    // 196607, and 196607 >> 16 = 2. Rows work alike.
    const std::int64_t maxU = static_cast<std::int64_t>(limitU * kOne) - 1;
    const std::int64_t maxV = static_cast<std::int64_t>(limitV * kOne) - 1;
    const std::uint32_t* source = picture.pixels.data();
    for (int y = top; y <= bottom; ++y) {
        // The picture turned clockwise on screen: a frame pixel maps back by the opposite turn.
        const double dy = y + 0.5 - centreY;
        const double dx0 = area.x + 0.5 - centreX;
        // The last terms move the origin from the picture's middle to the centre of its pixel (0,
        // 0). Unturned, 4 pixels wide and starting at the area's left edge: -1.5 + 2 - 0.5 = 0.
        const double u0 = cosine * dx0 + sine * dy + picture.width * 0.5 - 0.5;
        const double v0 = -sine * dx0 + cosine * dy + picture.height * 0.5 - 0.5;
        double first = 0;
        double last = area.w - 1;
        Span(u0, cosine, limitU, first, last);
        Span(v0, -sine, limitV, first, last);
        if (first > last) continue;
        // The floating-point span is only an estimate, so it is widened by a pixel at each end,
        // then trimmed with the same integers the drawing loop steps through. Without that,
        // rounding could let a read slip outside the picture.
        int from = std::max(0, static_cast<int>(std::floor(first)) - 1);
        int to = std::min(area.w - 1, static_cast<int>(std::ceil(last)) + 1);
        const std::int64_t startU = fixed(u0);
        const std::int64_t startV = fixed(v0);
        // Exact in whole numbers, and linear: the ends decide for the whole span.
        const auto inside = [&](int x) {
            const std::int64_t u = startU + stepU * x;
            const std::int64_t v = startV + stepV * x;
            return u >= 0 && u <= maxU && v >= 0 && v <= maxV;
        };
        while (from <= to && !inside(from)) ++from;
        while (to >= from && !inside(to)) --to;
        if (from > to) continue;
        // The pitch is in bytes, so the row is found through a byte pointer. Adding area.x makes
        // `row[x]` count from the area's left edge, as u0 and v0 do.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(frame.pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * frame.pitch) +
                    area.x;
        std::int64_t u = startU + stepU * from;
        std::int64_t v = startV + stepV * from;
        for (int x = from; x <= to; ++x, u += stepU, v += stepV) {
            const std::uint32_t* p =
                source + static_cast<std::ptrdiff_t>(v >> 16) * stride + (u >> 16);
            const std::uint32_t c00 = p[0];
            const std::uint32_t c10 = p[1];
            const std::uint32_t c01 = p[stride];
            const std::uint32_t c11 = p[stride + 1];
            if (((c00 | c10 | c01 | c11) >> 24) == 0) continue;
            // Vector art is mostly even areas: there nothing needs mixing.
            std::uint32_t sample = c00;
            if (c10 != c00 || c01 != c00 || c11 != c00) {
                // The upper eight of the 16 fraction bits become the weight: 0.75 is 49152, and
                // 49152 >> 8 = 192.
                const auto fu = static_cast<std::uint32_t>((u >> 8) & 0xff);
                const auto fv = static_cast<std::uint32_t>((v >> 8) & 0xff);
                sample = Mix(Mix(c00, c10, fu), Mix(c01, c11, fu), fv);
            }
            // Mix rounds down, so a faint alpha can vanish even when one of the four pixels had
            // some.
            if ((sample >> 24) == 0) continue;
            row[x] = Over(sample, row[x]);
        }
    }
}

void BlendRect(SDL_Surface& frame, const SDL_Rect& area, SDL_Color rgba, const SDL_Rect& clip) {
    const std::uint32_t layout = BlendLayout(frame);
    if (layout == 0) return;
    const SDL_Rect whole{0, 0, frame.w, frame.h};
    SDL_Rect inside{};
    SDL_Rect shown{};
    if (!SDL_IntersectRect(&area, &clip, &inside) || !SDL_IntersectRect(&inside, &whole, &shown))
        return;
    const bool redHigh = layout == SDL_PIXELFORMAT_ARGB8888;
    // Red and blue go where the frame keeps them: red 255 at alpha 128 is 0x80ff0000 in ARGB8888
    // and 0x800000ff in ABGR8888.
    const std::uint32_t colour = static_cast<std::uint32_t>(rgba.a) << 24 |
                                 static_cast<std::uint32_t>(redHigh ? rgba.r : rgba.b) << 16 |
                                 static_cast<std::uint32_t>(rgba.g) << 8 |
                                 (redHigh ? rgba.b : rgba.r);
    // Over() with the colour's share worked out once.
    const std::uint32_t a = colour >> 24;
    const std::uint32_t rest = 255 - a;
    // Left undivided, so that the frame's share can be added before a single rounding. At a = 0
    // both are 0 and every pixel comes out unchanged.
    const std::uint32_t rb = (colour & kPairMask) * a;
    const std::uint32_t ag = (0x00ff0000u | ((colour >> 8) & 0xffu)) * a;
    for (int y = shown.y; y < shown.y + shown.h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(frame.pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * frame.pitch);
        for (int x = shown.x; x < shown.x + shown.w; ++x) {
            const std::uint32_t p = row[x];
            row[x] = Div255(rb + (p & kPairMask) * rest) |
                     (Div255(ag + ((p >> 8) & kPairMask) * rest) << 8);
        }
    }
}

void BlendStrip(const TurnablePixels& strip, SDL_Surface& frame, const SDL_Rect& target,
                std::uint8_t alpha, const SDL_Rect& clip) {
    // Strip pixels and target rows (or columns) pair up one to one, without scaling, so the
    // lengths must be equal.
    const bool rows = strip.width == 1 && strip.height == target.h;
    const bool columns = strip.height == 1 && strip.width == target.w;
    if (strip.Empty() || (!rows && !columns) || strip.format != BlendLayout(frame)) return;
    const SDL_Rect whole{0, 0, frame.w, frame.h};
    SDL_Rect inside{};
    SDL_Rect shown{};
    if (!SDL_IntersectRect(&target, &clip, &inside) || !SDL_IntersectRect(&inside, &whole, &shown))
        return;
    const auto scaled = [alpha](std::uint32_t p) {
        if (alpha == 255) return p;
        // Straight alpha leaves the colours alone; only the top byte shrinks, rounded: 200 at
        // `alpha` 128 gives (25600 + 127) / 255 = 100.
        return (p & 0x00ffffffu) | (((p >> 24) * alpha + 127) / 255) << 24;
    };
    for (int y = shown.y; y < shown.y + shown.h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(frame.pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * frame.pitch);
        if (rows) {
            // Counted from the target, not from the shown part, so clipping does not shift the
            // strip: a target at 10 clipped to start at 15 begins with strip pixel 5.
            const std::uint32_t p = scaled(strip.pixels[static_cast<std::size_t>(y - target.y)]);
            if ((p >> 24) == 0) continue;
            for (int x = shown.x; x < shown.x + shown.w; ++x) row[x] = Over(p, row[x]);
        } else {
            for (int x = shown.x; x < shown.x + shown.w; ++x) {
                const std::uint32_t p =
                    scaled(strip.pixels[static_cast<std::size_t>(x - target.x)]);
                if ((p >> 24) != 0) row[x] = Over(p, row[x]);
            }
        }
    }
}

}  // namespace sb
