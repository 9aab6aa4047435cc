#pragma once

#include "platform/geometry.h"

namespace sb {

/// How a nine-sliced picture (see Image::sliceBorder) lies on a rectangle: its corners keep
/// their shape, the edges between them stretch along their length, the middle both ways.
/// Sizes are in any one unit for the rectangle (pixels) and in the picture's own units for it.
struct NineSlice {
    /// The rectangle's size and the picture's natural size.
    Vec2 rect;
    Vec2 picture;
    /// The picture's border, its own units in from each edge; at most half its shorter side.
    float border = 0;

    /// The border's depth on the rectangle: as large as the picture's corners are when the
    /// whole picture is drawn as large as fits the rectangle with its shape kept, so a button
    /// made wider keeps the corners it has at its own shape. At most half the rectangle's
    /// shorter side; 0 when nothing is sliced (no border, or a size that is not positive).
    float RectBorder() const;
    /// The picture's border actually used (clamped as above).
    float PictureBorder() const;
    /// Where a point of the rectangle, measured from its top-left corner, lies on the picture:
    /// u and v from 0 to 1 (u right, v down).
    Vec2 PictureAt(Vec2 point) const;
};

}  // namespace sb
