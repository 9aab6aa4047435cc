/*
 * Looks up a menu mode by exact, case-sensitive name; the result points into the constant table,
 * so nobody frees it.
 */
#include "settings/mode_actions.h"

namespace sb {

const ModeAction* FindModeAction(std::string_view name) {
    for (const ModeAction& action : kModeActions)
        if (action.name == name) return &action;
    return nullptr;
}

}  // namespace sb
