#include "platform/ui_layer.h"

#include <algorithm>

#include "platform/runtime.h"

namespace sb {

namespace {

// The UI is authored on a 1920 x 1080 canvas and scaled to fit inside any screen shape.
constexpr float kReferenceWidth = 1920;
constexpr float kReferenceHeight = 1080;

template <class Has>
std::vector<SceneObject*> Below(SceneObject& top, Has has) {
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

float UiLayer::Scale() const {
    const Screen& screen = runtime_.ScreenSize();
    return std::min(static_cast<float>(screen.width) / kReferenceWidth,
                    static_cast<float>(screen.height) / kReferenceHeight);
}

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
    const UiRect& r = *object.ui;
    const float scale = Scale();
    const Vec2 anchorMin{parent.min.x + r.anchorMin.x * parent.Width(),
                         parent.min.y + r.anchorMin.y * parent.Height()};
    const Vec2 anchorMax{parent.min.x + r.anchorMax.x * parent.Width(),
                         parent.min.y + r.anchorMax.y * parent.Height()};
    const Vec2 size{anchorMax.x - anchorMin.x + r.size.x * scale,
                    anchorMax.y - anchorMin.y + r.size.y * scale};
    const Vec2 pivotPoint{
        anchorMin.x + (anchorMax.x - anchorMin.x) * r.pivot.x + r.offset.x * scale,
        anchorMin.y + (anchorMax.y - anchorMin.y) * r.pivot.y + r.offset.y * scale};
    const Vec2 min{pivotPoint.x - r.pivot.x * size.x, pivotPoint.y - r.pivot.y * size.y};
    return {min, {min.x + size.x, min.y + size.y}};
}

SceneObject* UiLayer::PointerTargetAt(Vec2 pixels) const {
    const std::vector<SceneObject*> ordered = runtime_.ObjectsInHierarchyOrder();
    // Later objects draw on top, so the search runs backwards.
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        SceneObject* object = *it;
        if (!object->ui || object->IsDestroyed() || !object->ActiveInHierarchy()) continue;
        const bool catches = object->button || object->touchButton ||
                             (object->image && object->image->catchesClicks);
        if (!catches) continue;
        const Rect rect = ScreenRect(*object);
        if (!rect.Contains(pixels) || rect.Width() <= 0 || rect.Height() <= 0) continue;
        if (object->image && object->image->alphaHitThreshold > 0) {
            const SpriteImage* picture = runtime_.Sprites().Find(object->image->sprite);
            const float alpha = picture ? picture->AlphaAt((pixels.x - rect.min.x) / rect.Width(),
                                                           (pixels.y - rect.min.y) / rect.Height())
                                        : object->image->color.a;
            if (alpha < object->image->alphaHitThreshold) continue;
        }
        return object;
    }
    return nullptr;
}

SceneObject* UiLayer::ButtonAt(Vec2 pixels) const {
    // A picture inside a button belongs to the button; a bare picture swallows the click.
    for (SceneObject* up = PointerTargetAt(pixels); up; up = up->Parent())
        if (up->button) return up->button->interactable ? up : nullptr;
    return nullptr;
}

bool UiLayer::Click(SceneObject& object) {
    if (!object.button || !object.button->interactable || object.IsDestroyed() ||
        !object.ActiveInHierarchy())
        return false;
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

void UiLayer::DeliverClicks() {
    std::vector<ObjectHandle> queued;
    queued.swap(queuedClicks_);
    for (const ObjectHandle& handle : queued)
        if (SceneObject* target = handle.Get()) Click(*target);
    for (const Vec2 click : runtime_.Controls().Clicks())
        if (SceneObject* target = ButtonAt(click)) Click(*target);
}

std::vector<SceneObject*> UiLayer::TextsBelow(SceneObject& object) const {
    return Below(object, [](const SceneObject& o) { return o.text.has_value(); });
}

std::vector<SceneObject*> UiLayer::ImagesBelow(SceneObject& object) const {
    return Below(object, [](const SceneObject& o) { return o.image.has_value(); });
}

}  // namespace sb
