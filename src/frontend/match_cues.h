#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/geometry.h"
#include "platform/object_handle.h"

namespace sb {

class ButtonCrossScript;

/// The moments of a battle or capture match, for the eye: the clock's last ten seconds beat
/// larger and red, a hero whose meter cannot fire wears a pulsing red ring, and when the time
/// is up "TIME'S UP" stands over the arena for a moment before the result panel fades in.
///
/// Like the hit effects it only reads (the controller's clock, meters and end, the heroes'
/// placement) and changes only how things are drawn: colours and sizes, and pieces of its own
/// below its object. No rule reads what it writes.
class MatchCues final : public Behaviour {
  public:
    ObjectHandle Controller;
    /// The clock label, whose size and colour beat in the last seconds.
    ObjectHandle Clock;
    /// The result panel, faded in after the moment.
    ObjectHandle Panel;
    /// The tinted glow picture of the empty-meter ring.
    std::string Glow;
    /// The stored look, for the colours of what it draws.
    bool Dark = false;

    /// The clock beats from this many seconds left.
    static constexpr float kFinalSeconds = 10.5f;
    /// "TIME'S UP" alone, then the panel fading in over it.
    static constexpr float kTimeUpSeconds = 1.4f;
    static constexpr float kPanelFadeSeconds = 0.5f;

  protected:
    void OnAfterFrame() override;

  private:
    struct Tinted {
        ObjectHandle object;
        Color text{};
        Color image{};
    };
    void BeatClock(const ButtonCrossScript& arena);
    void RingEmptyMeters(ButtonCrossScript& arena);
    void TimeUp();

    float clockSize_ = 0;
    Color clockColour_{};
    bool clockKept_ = false;
    std::vector<ObjectHandle> rings_;
    float overFor_ = -1;
    ObjectHandle banner_;
    std::vector<Tinted> panelColours_;
};

}  // namespace sb
