/*
 * Polls the bound button each frame; an empty handler is skipped.
 */
#include "platform/virtual_button_binding.h"

#include "platform/runtime.h"

namespace sb {

void VirtualButtonBinding::OnFrame() {
    if (OnPress && Game().Controls().Pressed(Button)) OnPress();
}

}  // namespace sb
