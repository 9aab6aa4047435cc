#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/ui_mode_resolver.h"
#include "platform/runtime.h"
#include "scenes/game_state.h"
#include "scenes/scene_list.h"

namespace sb {
namespace {

struct Shape {
    int width;
    int height;
};
// 16:9 at two sizes, 21:9, 4:3 at two sizes, and two portraits.
constexpr Shape kShapes[] = {{1920, 1080}, {1280, 720}, {2560, 1080}, {1024, 768},
                             {800, 600},   {600, 800},  {1080, 1920}};

// Everything the menu can show: the main screen, each panel over it, and the loading screen.
constexpr const char* kPanels[] = {
    "PlayerChoicePanel", "PanelOne",     "PanelTwo",    "PanelThree", "PanelFour",
    "ControlPanel",      "CreditsPanel", "NoticePanel", "ShopPanel",  "LoadingScreen"};

/// Text smaller than this many pixels is hard to read across a table, even in a small window.
constexpr float kSmallestText = 14;

bool IsUnder(const SceneObject* object, const SceneObject* ancestor) {
    for (const SceneObject* up = object->Parent(); up; up = up->Parent())
        if (up == ancestor) return true;
    return false;
}

bool Overlap(const Rect& a, const Rect& b) {
    return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > 0.5f &&
           std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > 0.5f;
}

class OpenMenu {
  public:
    explicit OpenMenu(Shape shape) : runtime(PreferenceStore(), 1) {
        ResetClassState();
        RegisterScenes(runtime);
        runtime.ScreenSize() = {shape.width, shape.height};
        runtime.LoadSceneNow(0);
        runtime.Frame(1.0f / 60);
    }
    ~OpenMenu() { ResetClassState(); }

    /// The shown UI objects of `panel`'s subtree without the panel itself (it only dims the
    /// screen), or of the main screen for an empty name: everything under the interface's root
    /// outside the panels, but the backdrop.
    std::vector<SceneObject*> View(const std::string& panel) {
        const SceneObject* root = panel.empty() ? nullptr : runtime.FindByName(panel);
        std::vector<const SceneObject*> panels;
        for (const char* name : kPanels) panels.push_back(runtime.FindByName(name));
        std::vector<SceneObject*> found;
        for (SceneObject* object : runtime.ObjectsInHierarchyOrder()) {
            if (!object->ui || !object->ActiveInHierarchy() || object == root) continue;
            if (object->Get<UIModeResolver>() || (object->image && object->image->backdrop))
                continue;
            const bool inPanel = std::any_of(panels.begin(), panels.end(), [&](auto* p) {
                return object == p || IsUnder(object, p);
            });
            if (root ? IsUnder(object, root) : !inPanel) found.push_back(object);
        }
        return found;
    }

    Runtime runtime;
};

// Every view of the menu at every shape: all of it on the screen, no text or button over
// another, and every text large enough to read.
TEST(MenuLayout, EveryPanelFitsTheScreenWithNothingOverlappingAndTextReadable) {
    std::vector<std::string> views{""};
    views.insert(views.end(), std::begin(kPanels), std::end(kPanels));
    for (const Shape shape : kShapes) {
        for (const std::string& view : views) {
            SCOPED_TRACE((view.empty() ? "main screen" : view) + " at " +
                         std::to_string(shape.width) + "x" + std::to_string(shape.height));
            OpenMenu menu(shape);
            Runtime& game = menu.runtime;
            if (!view.empty()) game.FindByName(view)->SetActive(true);
            // The shop's markers take their places once chosen.
            for (SceneObject* object : game.ObjectsInHierarchyOrder())
                if (view == "ShopPanel" && object->name.rfind("BGInUse", 0) == 0)
                    object->SetActive(true);
            const std::vector<SceneObject*> shown = menu.View(view);
            ASSERT_GE(shown.size(), 3u);
            const Screen& screen = game.ScreenSize();
            std::vector<SceneObject*> pieces;
            for (SceneObject* object : shown) {
                const Rect r = game.Ui().ScreenRect(*object);
                EXPECT_TRUE(r.min.x >= -0.5f && r.min.y >= -0.5f &&
                            r.max.x <= screen.width + 0.5f && r.max.y <= screen.height + 0.5f)
                    << object->name << " leaves the screen";
                const bool text = object->text && !object->text->text.empty();
                if (text) {
                    EXPECT_GE(game.Ui().FontSize(*object->text) * game.Ui().Scale(), kSmallestText)
                        << object->name << " \"" << object->text->text << "\"";
                }
                if (text || object->button) pieces.push_back(object);
            }
            for (std::size_t i = 0; i < pieces.size(); ++i)
                for (std::size_t j = i + 1; j < pieces.size(); ++j) {
                    if (IsUnder(pieces[j], pieces[i]) || IsUnder(pieces[i], pieces[j])) continue;
                    EXPECT_FALSE(
                        Overlap(game.Ui().ScreenRect(*pieces[i]), game.Ui().ScreenRect(*pieces[j])))
                        << pieces[i]->name << " overlaps " << pieces[j]->name;
                }
        }
    }
}

bool Contains(const Rect& outer, const Rect& inner) {
    return inner.min.x >= outer.min.x - 0.5f && inner.min.y >= outer.min.y - 0.5f &&
           inner.max.x <= outer.max.x + 0.5f && inner.max.y <= outer.max.y + 0.5f;
}

// A panel opens under its shade over the main screen. Its card hides a piece of the main screen
// whole or leaves it whole: no edge of a card cuts the title, a button or a corner switch in two.
TEST(MenuLayout, EveryPanelsCardHidesAPieceOfTheMainScreenWholeOrNotAtAll) {
    for (const Shape shape : kShapes) {
        for (const char* view : kPanels) {
            // The loading screen hides the whole menu.
            if (std::string(view) == "LoadingScreen") continue;
            SCOPED_TRACE(std::string(view) + " at " + std::to_string(shape.width) + "x" +
                         std::to_string(shape.height));
            OpenMenu menu(shape);
            Runtime& game = menu.runtime;
            const SceneObject* card = game.FindByName(std::string(view) + "Card");
            ASSERT_NE(card, nullptr);
            const Rect cover = game.Ui().ScreenRect(*card);
            const std::vector<SceneObject*> pieces = menu.View("");
            ASSERT_GE(pieces.size(), 10u);
            for (const SceneObject* piece : pieces) {
                const Rect r = game.Ui().ScreenRect(*piece);
                EXPECT_TRUE(Contains(cover, r) || !Overlap(cover, r))
                    << "the card's edge cuts " << piece->name;
            }
        }
    }
}

}  // namespace
}  // namespace sb
