#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object_handle.h"

namespace sb {

/// The switch "Computer heroes in empty seats" of the choice of the number of players. It
/// shows the stored "ComputerSeats" and flips it at every press, storing 1 or 0 at once; the
/// mode handlers then seat the computer where nobody sits (StoreModeChoice).
class ComputerSeatsToggle : public Behaviour {
  public:
    /// A label and what it says in either state: the switch's own caption, the hint under the
    /// player counts, a mode button whose mode changes with the switch.
    struct Wording {
        ObjectHandle label;
        std::string off;
        std::string on;
    };
    /// Filled in with the scene; kept in step with the switch.
    std::vector<Wording> Wordings;

    /// The switch's press: the click, the flip, the store.
    void Toggle();
    bool IsOn() const;

  protected:
    /// The stored state is shown as soon as the switch is, before it is drawn.
    void OnCreated() override;

  private:
    void ShowState();
};

}  // namespace sb
