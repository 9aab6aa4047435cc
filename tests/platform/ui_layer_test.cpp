#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime.h"
#include "support/scene_fixture.h"

namespace sb {
namespace {

std::vector<std::string> Names(const std::vector<SceneObject*>& objects) {
    std::vector<std::string> names;
    for (const SceneObject* object : objects) names.push_back(object->name);
    return names;
}

TEST(UiLayer, TextsAndImagesBelowAnObjectIncludeHiddenOnesButNotDestroyedOnes) {
    Runtime runtime;
    SceneObject& panel = runtime.CreateObject("Panel");
    panel.ui = UiRect{};
    panel.image = Image{};
    SceneObject& title = runtime.CreateObject("Title", &panel);
    title.text = TextLabel{"hello"};
    SceneObject& hidden = runtime.CreateObject("Hidden", &panel);
    hidden.image = Image{};
    hidden.SetActive(false);
    SceneObject& caption = runtime.CreateObject("Caption", &hidden);
    caption.text = TextLabel{"under a hidden parent"};
    caption.image = Image{};
    SceneObject& gone = runtime.CreateObject("Gone", &panel);
    gone.text = TextLabel{"destroyed"};
    gone.Destroy();
    runtime.CreateObject("Elsewhere").text = TextLabel{"not below the panel"};

    EXPECT_EQ(Names(runtime.Ui().TextsBelow(panel)),
              (std::vector<std::string>{"Title", "Caption"}));
    EXPECT_EQ(Names(runtime.Ui().ImagesBelow(panel)),
              (std::vector<std::string>{"Panel", "Hidden", "Caption"}));
    EXPECT_TRUE(runtime.Ui().TextsBelow(gone).empty());
}

}  // namespace
}  // namespace sb
