/*
 * Draws three cues from the arena controller's state, after the frame's other hooks. While the
 * controller is found, the clock and the rings are refreshed each frame; the end sequence starts
 * once the match is over. That sequence runs on overFor_, which is -1 during play, 0 on the first
 * game-over frame, and then grows by the frame time. TimeUp turns it into one fade value that
 * brings the panel in and takes the banner out.
 */
#include "frontend/match_cues.h"

#include <algorithm>
#include <cmath>

#include "arena/button_cross_script.h"
#include "platform/runtime.h"

namespace sb {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr Color kLightWarning{0.82f, 0.1f, 0.1f, 1};
constexpr Color kDarkWarning{1.0f, 0.45f, 0.4f, 1};
constexpr Color kEmptyRing{1.0f, 0.2f, 0.15f, 1};
constexpr int kRingOrder = 0;

}  // namespace

void MatchCues::BeatClock(const ButtonCrossScript& arena) {
    SceneObject* clock = Clock.Get();
    if (!clock || !clock->text) return;
    // The label's own look is kept before the first change, because every beat is computed from
    // it; measuring the label again later would compound the growth.
    if (!clockKept_) {
        clockKept_ = true;
        clockSize_ = clock->text->fontSize;
        clockColour_ = clock->text->color;
    }
    const float left = arena.CurrentTime;
    // The end of the match also restores the kept look, so the clock does not stay red or enlarged
    // under the banner.
    if (arena.IsGameOver || left > kFinalSeconds) {
        clock->text->fontSize = clockSize_;
        clock->text->color = clockColour_;
        return;
    }
    // One beat a second, at each whole second shown.
    const float phase = left - std::floor(left);
    // Time left counts down, so the phase jumps to nearly 1 just below each whole second and then
    // falls; the cube makes the swell short. At 9.9 s left the phase 0.9 gives 0.729 and a size of
    // about 1.13 times; at 9.5 s it is only about 1.02 times.
    const float beat = std::pow(phase, 3.0f);
    clock->text->fontSize = clockSize_ * (1 + 0.18f * beat);
    clock->text->color = Dark ? kDarkWarning : kLightWarning;
}

void MatchCues::RingEmptyMeters(ButtonCrossScript& arena) {
    rings_.resize(4);
    // Runs from 0 to 1 and back twice a second, shared by the rings so that they pulse together.
    const float beat = 0.5f + 0.5f * std::sin(static_cast<float>(Game().Time().now) * 2 * kPi * 2);
    for (const Hero hero : kHeroes) {
        ButtonCrossScript::HeroSeat seat = arena.SeatOf(hero);
        const SceneObject* object = seat.object.Get();
        // True only with a live hero object, so the code below may use the object wherever this
        // holds.
        const bool empty = !arena.IsGameOver && seat.open && object &&
                           object->ActiveInHierarchy() && !seat.canFire;
        ObjectHandle& ring = rings_[static_cast<std::size_t>(IndexOf(hero))];
        // A ring is made the first time its hero runs empty, then hidden and shown again rather
        // than recreated.
        if (!ring.Get() && empty) {
            SceneObject& made = Game().CreateObject(object->name + "EmptyRing", &Object());
            made.sprite = SpriteDrawing{Glow, kEmptyRing, {1.5f, 1.5f}, kRingOrder};
            ring = made.Handle();
        }
        SceneObject* shown = ring.Get();
        if (!shown) continue;
        shown->SetActive(empty);
        if (!empty) continue;
        shown->SetPosition(object->Position());
        shown->sprite->color.a = 0.45f + 0.4f * beat;
        const float size = 1.35f + 0.25f * beat;
        shown->sprite->size = {size, size};
    }
}

void MatchCues::TimeUp() {
    SceneObject* panel = Panel.Get();
    if (!panel) return;
    Runtime& game = Game();
    // The colours must be captured before the fade below first writes them, or the panel would
    // fade back to an already transparent look.
    if (overFor_ == 0) {
        // Everything on the panel as it is now, to fade back to.
        for (SceneObject* object : game.Ui().TextsBelow(*panel))
            panelColours_.push_back({object->Handle(), object->text->color, {}});
        for (SceneObject* object : game.Ui().ImagesBelow(*panel)) {
            // An object with both a text and an image shares one entry, so that the loop below
            // restores each part from its own colour.
            auto it = std::find_if(panelColours_.begin(), panelColours_.end(),
                                   [&](const Tinted& t) { return t.object.Get() == object; });
            if (it == panelColours_.end())
                panelColours_.push_back({object->Handle(),
                                         object->text ? object->text->color : Color{},
                                         object->image->color});
            else
                it->image = object->image->color;
        }
        SceneObject& banner = game.CreateObject("TimeUpBanner", &Object());
        banner.ui = UiRect{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1200, 260}};
        banner.text = TextLabel{"TIME'S UP!", 170, Dark ? kDarkWarning : kLightWarning, true};
        banner.text->display = true;
        banner.text->portraitFontSize = 120;
        banner_ = banner.Handle();
    }
    // 0 up to 1.4 s, 0.5 at 1.65 s and 1 from 1.9 s on.
    const float fade = std::clamp((overFor_ - kTimeUpSeconds) / kPanelFadeSeconds, 0.0f, 1.0f);
    for (const Tinted& tinted : panelColours_) {
        SceneObject* object = tinted.object.Get();
        if (!object) continue;
        if (object->text) {
            // Starts from the stored colour each frame, so the fade scales the original alpha
            // instead of multiplying an already faded one.
            object->text->color = tinted.text;
            object->text->color.a *= fade;
        }
        if (object->image) {
            object->image->color = tinted.image;
            object->image->color.a *= fade;
        }
    }
    if (SceneObject* banner = banner_.Get()) {
        // Larger as it lands, then gone under the panel.
        const float land = std::clamp(overFor_ / 0.25f, 0.0f, 1.0f);
        // Shrinks from 212.5 to 170 over the first quarter second, then holds.
        banner->text->fontSize = 170 * (1.25f - 0.25f * land);
        banner->text->color.a = 1 - fade;
        if (fade >= 1) banner->Destroy();
    }
}

void MatchCues::OnAfterFrame() {
    SceneObject* controllerObject = Controller.Get();
    ButtonCrossScript* arena =
        controllerObject ? controllerObject->Get<ButtonCrossScript>() : nullptr;
    if (!arena) return;
    BeatClock(*arena);
    RingEmptyMeters(*arena);
    if (!arena->IsGameOver) return;
    if (overFor_ < 0)
        overFor_ = 0;
    else
        overFor_ += Game().Time().deltaTime;
    // The extra frame time lets the first frame past 1.9 s through, and that one sets the panel to
    // full alpha and destroys the banner. Going from 1.89 to 1.91 with a step of 0.02 still
    // passes, as the limit is then 1.92.
    if (overFor_ <= kTimeUpSeconds + kPanelFadeSeconds + Game().Time().deltaTime) TimeUp();
}

}  // namespace sb
