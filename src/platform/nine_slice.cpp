/*
 * Maps a point on a rectangle to picture coordinates, each axis on its own. PictureBorder limits
 * the border, RectBorder scales it to the rectangle, and PictureAt uses both to place the point in
 * an end band or the middle, or stretches the whole picture when RectBorder is 0.
 */
#include "platform/nine_slice.h"

#include <algorithm>
#include <cmath>

namespace sb {

namespace {

bool Positive(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && v.x > 0 && v.y > 0;
}

/// One axis: the rectangle's `at` of `length` to the picture's 0..1, with borders `rectBorder`
/// and `pictureBorder` at both ends of `pictureLength`.
float Axis(float at, float length, float rectBorder, float pictureLength, float pictureBorder) {
    float picture = 0;
    if (at <= rectBorder) {
        picture = rectBorder > 0 ? at / rectBorder * pictureBorder : 0;
    } else if (at >= length - rectBorder) {
        picture = pictureLength - (length - at) / rectBorder * pictureBorder;
    } else {
        const float middle = length - 2 * rectBorder;
        // In the example at RectBorder, x = 110 gives 10 + 90 / 360 * 80 = 30, so u is 0.3; a
        // plain stretch would give 0.275.
        picture = pictureBorder + (at - rectBorder) / middle * (pictureLength - 2 * pictureBorder);
    }
    return std::clamp(picture / pictureLength, 0.0f, 1.0f);
}

}  // namespace

float NineSlice::PictureBorder() const {
    if (!Positive(picture) || !std::isfinite(border) || border <= 0) return 0;
    return std::min(border, std::min(picture.x, picture.y) * 0.5f);
}

float NineSlice::RectBorder() const {
    const float used = PictureBorder();
    if (used <= 0 || !Positive(rect)) return 0;
    // A 100 x 50 picture with border 10 on a 400 x 100 rectangle fits at min(4, 2) = 2, so the
    // border is 20 deep.
    const float fit = std::min(rect.x / picture.x, rect.y / picture.y);
    return std::min(used * fit, std::min(rect.x, rect.y) * 0.5f);
}

Vec2 NineSlice::PictureAt(Vec2 point) const {
    const float rectBorder = RectBorder();
    if (rectBorder <= 0) {
        if (!Positive(rect)) return {0, 0};
        return {std::clamp(point.x / rect.x, 0.0f, 1.0f), std::clamp(point.y / rect.y, 0.0f, 1.0f)};
    }
    const float pictureBorder = PictureBorder();
    return {Axis(point.x, rect.x, rectBorder, picture.x, pictureBorder),
            Axis(point.y, rect.y, rectBorder, picture.y, pictureBorder)};
}

}  // namespace sb
