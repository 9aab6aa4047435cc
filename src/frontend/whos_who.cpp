#include "frontend/whos_who.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime.h"

namespace sb {

namespace {

// Over the heroes (1), their shots (2) and the enemy (3), under the hit effects (6).
constexpr int kTagOrder = 5;
constexpr int kGlowOrder = -3;
constexpr int kLineOrder = -2;
constexpr float kFontSize = 0.42f;
/// Width of one character of the display face, per unit of font size, and the plate's margin.
constexpr float kAdvance = 0.6f;
constexpr float kPlateMargin = 0.45f;
constexpr float kLineWidth = 0.07f;
constexpr float kPlateHeight = 0.62f;
/// A name one line further out stands this much further from its hero.
constexpr float kLineStep = 0.7f;
/// Kept between a name's plate and the screen's edges, world units.
constexpr float kEdgeRoom = 0.1f;
/// Places tried for a name: 2 sides x 3 lines out x 2 shifts, then the same moved a whole plate
/// towards the middle (see Place).
constexpr int kSpots = 18;
constexpr int kOutwardSpots = 12;
constexpr float kPi = 3.14159265358979f;

}  // namespace

void WhosWho::Place(const Seat& seat, Mark& mark, float strength, std::vector<Rect>& taken) {
    const SceneObject* hero = seat.hero.Get();
    const SceneObject* button = seat.button.Get();
    const bool shown = hero && button && hero->ActiveInHierarchy() && button->ActiveInHierarchy();
    for (ObjectHandle* piece : {&mark.glow, &mark.tag, &mark.line})
        if (SceneObject* object = piece->Get()) object->SetActive(shown);
    if (!shown) return;

    Runtime& game = Game();
    if (!mark.glow.Get()) {
        SceneObject& glow = game.CreateObject(hero->name + "WhoGlow", &Object());
        glow.sprite = SpriteDrawing{Glow, seat.colour, {1, 1}, kGlowOrder};
        mark.glow = glow.Handle();
        SceneObject& tag = game.CreateObject(hero->name + "WhoTag", &Object());
        const SceneObject* corner = seat.cornerLabel.Get();
        const std::string& label = corner && corner->text ? corner->text->text : seat.label;
        const float width = static_cast<float>(label.size()) * kFontSize * kAdvance + kPlateMargin;
        tag.sprite =
            SpriteDrawing{"", {0.05f, 0.05f, 0.08f, 0.7f}, {width, kPlateHeight}, kTagOrder};
        tag.text = TextLabel{label, kFontSize, seat.colour, true};
        tag.text->display = true;
        mark.tag = tag.Handle();
        // A thin bar turned along the way, so it draws like any other picture.
        SceneObject& line = game.CreateObject(hero->name + "WhoLine", &Object());
        line.sprite = SpriteDrawing{"", seat.colour, {kLineWidth, 0}, kLineOrder};
        mark.line = line.Handle();
    }

    const Vec3 at = hero->Position();
    // A slow beat, so the eye finds the mark; the clock is the game's, the same in every run.
    const float beat = 0.5f + 0.5f * std::sin(age_ * 2 * kPi * 1.2f);
    if (SceneObject* glow = mark.glow.Get()) {
        glow->SetPosition(at);
        const float size = 1.9f + 0.35f * beat;
        glow->sprite->size = {size, size};
        glow->sprite->color.a = strength * (0.55f + 0.25f * beat);
    }
    const Rect pixels = game.Ui().ScreenRect(*button);
    const Vec2 centre{(pixels.min.x + pixels.max.x) * 0.5f, (pixels.min.y + pixels.max.y) * 0.5f};
    const Vec2 end = game.MainCamera().ScreenToWorld(centre, game.ScreenSize());
    const bool above = LabelTowardsButton ? end.y > at.y : at.y <= 0;
    if (SceneObject* tag = mark.tag.Get()) {
        // The places tried, after the one kept from the last frame: on the preferred side, then
        // the other; on each, one to three lines out; at each, over the hero, then moved half a
        // plate away from the middle; failing all those, each moved a whole plate towards the
        // middle instead (a turned view's corners stand at the ends). Each is held on screen.
        const float halfWidth = game.VisibleHalfWidth();
        const float halfHeight = game.MainCamera().orthographicHalfHeight;
        // A name reads level on the screen: on a turned view it lies across the world's axes.
        const bool turned = game.MainCamera().quarterTurn;
        tag->SetRotation(turned ? 90.0f : 0.0f);
        const Vec2 size = tag->sprite->size;
        const Vec2 half = (turned ? Vec2{size.y, size.x} : size) * 0.5f;
        // The distance is to the near side of a plate lying down; a turned one reaches further.
        const float reach = turned ? half.y - kPlateHeight * 0.5f : 0.0f;
        const float outward = at.x < 0 ? -1.0f : 1.0f;
        const auto spotAt = [&](int spot) {
            const bool inward = spot >= kOutwardSpots;
            const int place = inward ? (spot - kOutwardSpots) * 2 : spot;
            const float side = (place < kOutwardSpots / 2) == above ? 1.0f : -1.0f;
            const float distance =
                LabelDistance + reach + static_cast<float>(place / 2 % 3) * kLineStep;
            const float shift = inward           ? -outward * 2 * half.x
                                : place % 2 == 1 ? outward * half.x
                                                 : 0;
            const float roomX = std::max(halfWidth - half.x - kEdgeRoom, 0.0f);
            const float roomY = std::max(halfHeight - half.y - kEdgeRoom, 0.0f);
            const Vec2 centre{std::clamp(at.x + shift, -roomX, roomX),
                              std::clamp(at.y + side * distance, -roomY, roomY)};
            return Rect{centre - half, centre + half};
        };
        // Held on screen, a name may be pushed back over its own hero, whom it must not hide.
        const Rect own = hero->HasBody() ? hero->ColliderBounds() : Rect{XY(at), XY(at)};
        const auto shared = [](const Rect& a, const Rect& b) {
            return std::max(0.0f, std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x)) *
                   std::max(0.0f, std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y));
        };
        // How much of the plate something else covers: 0 where it is free.
        const auto covered = [&](const Rect& plate) {
            float area = shared(plate, own);
            for (const Rect& other : taken) area += shared(plate, other);
            return area;
        };
        // Failing a free place, the least covered one.
        if (covered(spotAt(mark.spot)) > 0) {
            float least = covered(spotAt(mark.spot));
            for (int spot = 0; spot < kSpots && least > 0; ++spot)
                if (const float area = covered(spotAt(spot)); area < least) {
                    least = area;
                    mark.spot = spot;
                }
        }
        const Rect plate = spotAt(mark.spot);
        taken.push_back(plate);
        const Vec2 centre = (plate.min + plate.max) * 0.5f;
        tag->SetPosition({centre.x, centre.y, 0});
        tag->sprite->color.a = 0.7f * strength;
        tag->text->color.a = strength;
    }
    if (SceneObject* line = mark.line.Get()) {
        // To the rim of the round button, not under it.
        const Vec2 rim = game.MainCamera().ScreenToWorld(
            {centre.x, centre.y + (pixels.max.y - pixels.min.y) * 0.5f}, game.ScreenSize());
        const float radius = std::hypot(rim.x - end.x, rim.y - end.y);
        const Vec2 away{at.x - end.x, at.y - end.y};
        const float length = std::hypot(away.x, away.y);
        const Vec2 stop = length > radius ? end + away * (radius / length) : end;
        const Vec2 way{stop.x - at.x, stop.y - at.y};
        line->SetPosition({(at.x + stop.x) * 0.5f, (at.y + stop.y) * 0.5f, 0});
        line->SetRotation(std::atan2(-way.x, way.y) * 180 / kPi);
        line->sprite->size = {kLineWidth, std::hypot(way.x, way.y)};
        line->sprite->color.a = 0.75f * strength;
    }
}

void WhosWho::OnAfterFrame() {
    if (gone_) return;
    age_ += Game().Time().deltaTime;
    const float strength = std::clamp(1 - (age_ - kHoldSeconds) / kFadeSeconds, 0.0f, 1.0f);
    if (strength <= 0) {
        for (Mark& mark : marks_)
            for (ObjectHandle* piece : {&mark.glow, &mark.tag, &mark.line})
                if (SceneObject* object = piece->Get()) object->Destroy();
        marks_.clear();
        gone_ = true;
        return;
    }
    marks_.resize(Seats.size());
    // The players' corners first, when asked: a name under a corner's button, name or score
    // would be hidden by it.
    std::vector<Rect>& taken = taken_;
    taken.clear();
    Runtime& game = Game();
    const auto corner = [&](const auto& self, const SceneObject& piece) -> void {
        if (!piece.ActiveInHierarchy()) return;
        if (piece.ui) {
            const Rect pixels = game.Ui().ScreenRect(piece);
            const Vec2 a = game.MainCamera().ScreenToWorld(pixels.min, game.ScreenSize());
            const Vec2 b = game.MainCamera().ScreenToWorld(pixels.max, game.ScreenSize());
            taken.push_back({{std::min(a.x, b.x), std::min(a.y, b.y)},
                             {std::max(a.x, b.x), std::max(a.y, b.y)}});
        }
        for (const SceneObject* child : piece.Children()) self(self, *child);
    };
    if (ClearOfCorners)
        for (const Seat& seat : Seats)
            if (const SceneObject* button = seat.button.Get()) corner(corner, *button);
    for (std::size_t i = 0; i < Seats.size(); ++i) Place(Seats[i], marks_[i], strength, taken);
}

}  // namespace sb
