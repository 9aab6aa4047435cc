/*
 * Computes pixel rectangles for UI objects and sends clicks and menu keys to the buttons found by
 * hit-testing them. The rest builds on ScreenRect: PointerTargetAt searches with it, ButtonAt
 * climbs from the hit to a button, and Reachable asks ButtonAt about an object's own centre.
 * DeliverInput runs clicks before keys, so keys act on whatever the clicks left on screen. Between
 * calls only handles and the keyFocus_ flag are kept, so handlers may destroy or move objects
 * freely.
 */
#include "platform/ui_layer.h"

#include <algorithm>
#include <cmath>

#include "platform/nine_slice.h"
#include "platform/runtime.h"

namespace sb {

namespace {

// The UI is authored on a 1920 x 1080 canvas and scaled to fit inside any screen shape. Scenes
// that turn with the screen fit a 1080 x 1440 one in portrait: a phone held upright shows at
// least that, and text keeps a size a player can read across a table.
constexpr float kReferenceWidth = 1920;
constexpr float kReferenceHeight = 1080;
constexpr float kTurnedWidth = 1080;
constexpr float kTurnedHeight = 1440;

// Buttons less than a pixel apart along a direction count as beside each other, not that way.
constexpr float kSameLine = 1;

Vec2 Centre(const Rect& rect) {
    return {(rect.min.x + rect.max.x) * 0.5f, (rect.min.y + rect.max.y) * 0.5f};
}

template <class Has>
std::vector<SceneObject*> Below(SceneObject& top, Has has) {
    // Parents come before their children. A destroyed object ends its branch, so its descendants
    // are left out as well.
    std::vector<SceneObject*> found;
    const auto visit = [&](const auto& self, SceneObject& object) -> void {
        if (object.IsDestroyed()) return;
        if (has(object)) found.push_back(&object);
        for (SceneObject* child : object.Children()) self(self, *child);
    };
    visit(visit, top);
    return found;
}

}  // namespace

// The smaller ratio wins, so the whole canvas fits and the longer side shows extra room. A 2560 x
// 1080 screen gives min(1.33, 1) = 1, and 2560 reference pixels are visible across.
float UiLayer::Scale() const {
    const Screen& screen = runtime_.ScreenSize();
    const bool turned = Portrait();
    return std::min(
        static_cast<float>(screen.width) / (turned ? kTurnedWidth : kReferenceWidth),
        static_cast<float>(screen.height) / (turned ? kTurnedHeight : kReferenceHeight));
}

bool UiLayer::Portrait() const {
    const Screen& screen = runtime_.ScreenSize();
    // A square screen counts as landscape.
    return turnsWithScreen_ && screen.height > screen.width;
}

float UiLayer::FontSize(const TextLabel& label) const {
    return Portrait() && label.portraitFontSize > 0 ? label.portraitFontSize : label.fontSize;
}

// Works from the outermost UI ancestor inwards; parents without a UI rectangle are skipped. On a
// 960 x 540 screen (scale 0.5), a root with anchors and pivot (1, 1), offset (-24, -24) and size
// (200, 80) has its pivot at (948, 528) and spans (848, 488) to (948, 528).
Rect UiLayer::ScreenRect(const SceneObject& object) const {
    if (!object.ui) return {};
    const Screen& screen = runtime_.ScreenSize();
    Rect parent{{0, 0}, {static_cast<float>(screen.width), static_cast<float>(screen.height)}};
    for (const SceneObject* up = object.Parent(); up; up = up->Parent()) {
        if (up->ui) {
            parent = ScreenRect(*up);
            break;
        }
    }
    // The portrait placement replaces the landscape one whole; no field is merged.
    const UiRect& r = Portrait() && object.portraitUi ? *object.portraitUi : *object.ui;
    const float scale = Scale();
    const Vec2 anchorMin{parent.min.x + r.anchorMin.x * parent.Width(),
                         parent.min.y + r.anchorMin.y * parent.Height()};
    const Vec2 anchorMax{parent.min.x + r.anchorMax.x * parent.Width(),
                         parent.min.y + r.anchorMax.y * parent.Height()};
    // The anchors' span is already in screen pixels, so only the authored size is scaled. Scaling
    // both would shrink stretched children twice.
    const Vec2 size{anchorMax.x - anchorMin.x + r.size.x * scale,
                    anchorMax.y - anchorMin.y + r.size.y * scale};
    const Vec2 pivotPoint{
        anchorMin.x + (anchorMax.x - anchorMin.x) * r.pivot.x + r.offset.x * scale,
        anchorMin.y + (anchorMax.y - anchorMin.y) * r.pivot.y + r.offset.y * scale};
    const Vec2 min{pivotPoint.x - r.pivot.x * size.x, pivotPoint.y - r.pivot.y * size.y};
    return {min, {min.x + size.x, min.y + size.y}};
}

SceneObject* UiLayer::PointerTargetAt(Vec2 pixels) const {
    const ObjectList ordered = runtime_.ObjectsInHierarchyOrder();
    // Later objects draw on top, so the search runs backwards.
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        SceneObject* object = *it;
        if (!object->ui || object->IsDestroyed() || !object->ActiveInHierarchy()) continue;
        // Labels and pictures that ignore clicks are passed over, so the search goes on to what
        // lies beneath them.
        const bool catches =
            object->button || object->touchButton ||
            (object->image && object->image->catchesClicks && !object->image->backdrop);
        if (!catches) continue;
        const Rect rect = ScreenRect(*object);
        if (!rect.Contains(pixels) || rect.Width() <= 0 || rect.Height() <= 0) continue;
        if (object->image && object->image->alphaHitThreshold > 0) {
            const Image& image = *object->image;
            // Where the touch lies on the picture as drawn: a nine-sliced one keeps its corners.
            const NineSlice slice{{rect.Width(), rect.Height()},
                                  runtime_.Sprites().NaturalSize(image.sprite).value_or(Vec2{}),
                                  object->Rotation() == 0 ? image.sliceBorder : 0};
            const Vec2 uv = slice.PictureAt(pixels - rect.min);
            // A sprite that yields no alpha is judged by its tint's opacity; otherwise the tint's
            // opacity plays no part.
            const float alpha =
                runtime_.Sprites().AlphaAt(image.sprite, uv.x, uv.y).value_or(image.color.a);
            // A touch on a see-through spot falls to the next object below.
            if (alpha < object->image->alphaHitThreshold) continue;
        }
        return object;
    }
    return nullptr;
}

// The climb ends at the first button even when it is disabled, so a disabled button never passes
// its click to an outer one.
SceneObject* UiLayer::ButtonAt(Vec2 pixels) const {
    // A picture inside a button belongs to the button; a bare picture swallows the click.
    for (SceneObject* up = PointerTargetAt(pixels); up; up = up->Parent())
        if (up->button) return up->button->interactable ? up : nullptr;
    return nullptr;
}

// Looks only at the object's own state, not at what covers it; callers that care must test
// Reachable or ButtonAt first.
bool UiLayer::Click(SceneObject& object) {
    if (!object.button || !object.button->interactable || object.IsDestroyed() ||
        !object.ActiveInHierarchy())
        return false;
    // Selected before the handler runs, so the handler already sees this object as selected. The
    // handler may also destroy the object, so nothing may use it afterwards.
    selected_ = object.Handle();
    if (object.button->onClick) {
        // Copy first: the handler may rebuild the button.
        auto handler = object.button->onClick;
        handler();
    }
    return true;
}

void UiLayer::QueueClick(SceneObject& object) {
    queuedClicks_.push_back(object.Handle());
}

void UiLayer::DeliverInput() {
    std::vector<ObjectHandle> queued;
    // Swapped out first: a click queued by a handler waits for the next call instead of growing
    // the list being walked.
    queued.swap(queuedClicks_);
    for (const ObjectHandle& handle : queued) {
        SceneObject* target = handle.Get();
        if (!target) continue;
        if (!Reachable(*target)) {
            const SceneObject* cover = PointerTargetAt(Centre(ScreenRect(*target)));
            runtime_.DebugLog().Write("click on " + target->name + " did not reach it" +
                                      (cover ? " (" + cover->name + " is on top)" : ""));
            continue;
        }
        // A queued click counts as a pointer click, so it too takes the focus from the keys.
        keyFocus_ = false;
        Click(*target);
    }
    // Each click is hit-tested after the previous handler has run, so a panel opened by one click
    // can catch the next.
    for (const Vec2 click : runtime_.Controls().Clicks()) {
        if (SceneObject* target = ButtonAt(click)) {
            keyFocus_ = false;
            Click(*target);
        }
    }
    // Checked after every click and key: one that just opened a loading screen takes the
    // keys pressed after it.
    const std::vector<MenuKey> keys = runtime_.Controls().MenuKeys();
    for (const MenuKey key : keys) {
        if (KeysTaken()) break;
        // The previous key may have opened or closed a panel. Restoring the focus first lets this
        // key act from a reachable button instead of being spent on choosing one.
        KeepFocus();
        PressMenuKey(key);
    }
    const Input& controls = runtime_.Controls();
    // Also covers a back press without menu keys. KeysTaken walks the scene, so it is asked last,
    // only when there is a key to drop.
    if ((controls.BackPressed() || !controls.MenuKeys().empty()) && KeysTaken())
        runtime_.Controls().DropKeys();
    // Needed even without keys, since clicks may have covered the focused button.
    KeepFocus();
}

bool UiLayer::Reachable(const SceneObject& object) const {
    if (!object.ui || object.IsDestroyed() || !object.ActiveInHierarchy()) return false;
    const Rect rect = ScreenRect(object);
    // Only the centre is tested. A picture inside the button may cover it, because ButtonAt climbs
    // to the button, but an object without a button of its own is never reachable.
    return ButtonAt(Centre(rect)) == &object;
}

std::vector<SceneObject*> UiLayer::NavigableButtons() const {
    std::vector<SceneObject*> buttons;
    // Every Reachable call searches the hierarchy again, so the cheap button checks come first.
    for (SceneObject* object : runtime_.ObjectsInHierarchyOrder())
        if (object->button && object->button->interactable && Reachable(*object))
            buttons.push_back(object);
    return buttons;
}

SceneObject* UiLayer::Focused() const {
    SceneObject* selected = selected_.Get();
    // Worked out at each call rather than stored: a covered selection regains the focus once
    // uncovered, unless KeepFocus has moved it meanwhile.
    return keyFocus_ && selected && Reachable(*selected) ? selected : nullptr;
}

void UiLayer::Focus(SceneObject* object) {
    selected_ = object ? object->Handle() : ObjectHandle();
    keyFocus_ = true;
}

void UiLayer::KeepFocus() {
    if (!keyFocus_ || Focused()) return;
    const std::vector<SceneObject*> buttons = NavigableButtons();
    // With nothing reachable (a loading screen) the old selection waits rather than vanishing.
    if (!buttons.empty()) Focus(buttons.front());
}

bool UiLayer::PressMenuKey(MenuKey key) {
    SceneObject* focused = Focused();
    if (!focused) {
        const std::vector<SceneObject*> buttons = NavigableButtons();
        if (buttons.empty()) return false;
        Focus(buttons.front());
        return true;
    }
    if (key == MenuKey::Confirm) return Click(*focused);

    const std::vector<SceneObject*> buttons = NavigableButtons();
    if (key == MenuKey::Next || key == MenuKey::Previous) {
        // Always found: a focused object passes the same tests that fill this list, so the count
        // is at least one and the modulo is valid.
        const auto at = std::find(buttons.begin(), buttons.end(), focused);
        const std::size_t index = static_cast<std::size_t>(at - buttons.begin());
        const std::size_t count = buttons.size();
        // Adding count before subtracting keeps the unsigned index from wrapping below zero: from
        // 0 of 4, Previous gives (0 + 4 - 1) % 4 = 3.
        const std::size_t next =
            key == MenuKey::Next ? (index + 1) % count : (index + count - 1) % count;
        Focus(buttons[next]);
        // With a single button the focus returns to itself, which counts as no move.
        return buttons[next] != focused;
    }

    const Vec2 from = Centre(ScreenRect(*focused));
    SceneObject* best = nullptr;
    float bestScore = 0;
    for (SceneObject* candidate : buttons) {
        if (candidate == focused) continue;
        const Vec2 to = Centre(ScreenRect(*candidate));
        const Vec2 d = to - from;
        float along = 0;
        float across = 0;
        switch (key) {
            case MenuKey::Up:
                // Screen y grows downwards, so going up is a negative difference.
                along = -d.y, across = std::abs(d.x);
                break;
            case MenuKey::Down:
                along = d.y, across = std::abs(d.x);
                break;
            case MenuKey::Left:
                along = -d.x, across = std::abs(d.y);
                break;
            default:
                along = d.x, across = std::abs(d.y);
                break;
        }
        // Only buttons that lie that way; of those, sideways distance counts double, so the
        // move keeps to a row or a column where it can.
        if (along < kSameLine) continue;
        // From (100, 100) going right, a button at (300, 100) scores 200 and one at (180, 180)
        // scores 80 + 160 = 240, so the one in the same row wins although it is farther. On a tie
        // the earlier in hierarchy order stays.
        const float score = along + 2 * across;
        if (!best || score < bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    if (!best) return false;
    Focus(best);
    return true;
}

bool UiLayer::KeysTaken() const {
    for (const SceneObject* object : runtime_.ObjectsInHierarchyOrder())
        if (object->ui && object->image && object->image->takesKeys && !object->IsDestroyed() &&
            object->ActiveInHierarchy())
            return true;
    return false;
}

bool UiLayer::PlayerButtonReachable() const {
    for (const SceneObject* object : runtime_.ObjectsInHierarchyOrder()) {
        if (!object->touchButton || !object->ui || object->IsDestroyed() ||
            !object->ActiveInHierarchy())
            continue;
        // Climbs by hand because ButtonAt looks for a click button, which a player button need not
        // have; a picture inside the player button still counts as it.
        for (const SceneObject* up = PointerTargetAt(Centre(ScreenRect(*object))); up;
             up = up->Parent())
            if (up == object) return true;
    }
    return false;
}

std::vector<SceneObject*> UiLayer::TextsBelow(SceneObject& object) const {
    return Below(object, [](const SceneObject& o) { return o.text.has_value(); });
}

std::vector<SceneObject*> UiLayer::ImagesBelow(SceneObject& object) const {
    return Below(object, [](const SceneObject& o) { return o.image.has_value(); });
}

}  // namespace sb
