#include <string>

#include "frontend/quit.h"
#include "platform/runtime.h"
#include "scenes/scene_list.h"
#include "scenes/ui_builders.h"
#include "settings/match_preferences.h"
#include "settings/mode_actions.h"

namespace sb {

namespace {

// Until the full menu with its panels arrives, the plain battles can be started from here.
constexpr const char* kQuickModes[][2] = {
    {"OnePlayer", "1 PLAYER"},
    {"TwoPlayer", "2 PLAYERS"},
    {"ThreePlayer", "3 PLAYERS"},
    {"FourPlayer", "4 PLAYERS"},
};

}  // namespace

void BuildMainMenu(Runtime& runtime) {
    runtime.CreateObject("Quit").Add<Quit>();
    Label(runtime, "Title", nullptr, Place({0.5f, 0}, {0.5f, 0}, {0, 140}, {1200, 200}),
          "SPIN BRAWL", 120, {1, 1, 1, 1});
    int row = 0;
    for (const auto& [actionName, caption] : kQuickModes) {
        const ModeAction* action = FindModeAction(actionName);
        SceneObject& button =
            Label(runtime, actionName, nullptr,
                  Place({0.5f, 0}, {0.5f, 0}, {0, 420.0f + 140 * row++}, {520, 110}), caption, 56,
                  {1, 1, 1, 1});
        button.image = Image{"", {0.25f, 0.3f, 0.45f, 1}};
        button.button = Button{[&runtime, action] {
            MatchPreferences(runtime.Prefs()).Apply(*action);
            runtime.LoadScene(BuildIndex(action->scene));
        }};
    }
}

}  // namespace sb
