#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/geometry.h"

namespace sb {

/// Placement of a screen-space object inside its parent's rectangle (the whole screen for a
/// root). Units are reference pixels of a 1920 x 1080 layout, scaled to fit the real screen.
/// Coordinates run right and down from the top-left corner: anchor (0, 0) is the parent's
/// top-left, (1, 1) its bottom-right.
struct UiRect {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    /// The point of this rectangle that sits on the anchor, (0, 0) top-left .. (1, 1).
    Vec2 pivot{0.5f, 0.5f};
    /// Offset of the pivot from the anchor point, in reference pixels.
    Vec2 offset;
    /// Size added to the anchors' span, in reference pixels (the whole size when the anchors
    /// coincide; 0 with anchors (0,0)-(1,1) fills the parent).
    Vec2 size{100, 100};
};

enum class TextAlign { Left, Center, Right };

/// A text label. UI labels size themselves in reference pixels; world labels in world units.
struct TextLabel {
    std::string text;
    float fontSize = 40;
    Color color{0, 0, 0, 1};
    bool bold = false;
    TextAlign align = TextAlign::Center;
    /// Drawn in the fixed-width face, so digits and padding line up from one row to the next.
    /// Falls back to the regular face where no fixed-width font is installed.
    bool monospace = false;
    /// Drawn in the display face, for titles and numbers read from across a table. Falls back to
    /// the regular face where the display font is not installed.
    bool display = false;
    /// When set (not '\0'), the label is drawn as two left-aligned columns on one line: the text
    /// before the first `columnMark`, without its trailing spaces, at the left edge, and the
    /// text from the mark on at `columnAt` reference pixels from the left edge. Rows padded with
    /// spaces for some other font then still line up at the mark. A text without the mark is
    /// drawn whole in the first column.
    char columnMark = '\0';
    float columnAt = 0;
    /// The font size in portrait, in a scene whose UI turns with the screen (see
    /// UiLayer::Portrait); 0 keeps `fontSize`.
    float portraitFontSize = 0;
};

/// The two columns of a label with a column mark (see `TextLabel::columnMark`).
struct TextColumns {
    std::string head;
    std::string tail;
};
TextColumns SplitColumns(const std::string& text, char mark);
/// The same as parts of `text`, which must outlive them: splits without allocating.
std::pair<std::string_view, std::string_view> SplitColumnViews(std::string_view text, char mark);

/// A UI picture: a sprite by name (a plain rectangle when empty), tinted by `color`.
struct Image {
    std::string sprite;
    Color color;
    /// A click counts only where the picture's opacity is at least this; 0 accepts the whole
    /// rectangle.
    float alphaHitThreshold = 0;
    /// Whether the picture catches clicks at all (a loading screen does; a decoration does not).
    bool catchesClicks = true;
    /// While shown, the picture also takes the back key and the menu keys, so nothing under
    /// it reacts to them (a loading screen).
    bool takesKeys = false;
    /// A scene's backdrop: drawn under the world instead of over it, filling its rectangle
    /// without being stretched (what does not fit the rectangle's shape is cropped). It never
    /// catches clicks.
    bool backdrop = false;
    /// Nine-slice: the picture's corners, this many of its own units in from each edge (an
    /// SVG's units, a bitmap's pixels), keep their shape at any size of the rectangle, and the
    /// edges and the middle stretch (see NineSlice); frames and buttons of any shape come from
    /// one picture. 0 stretches the whole picture. A turned picture is stretched whole.
    float sliceBorder = 0;
};

/// A clickable control; the click goes to `onClick` and selects the object.
struct Button {
    std::function<void()> onClick;
    bool interactable = true;
};

/// An on-screen player button: the named virtual button is held while a finger or the mouse
/// is down inside this UI object's rectangle.
struct TouchButton {
    std::string virtualButton;
};

/// A progress bar.
struct Slider {
    float value = 0;
    float minValue = 0;
    float maxValue = 1;
    Color fill{0.3f, 0.8f, 0.4f, 1};
};

}  // namespace sb
