/*
 * Sets children's vertical offsets one below another, skipping inactive ones and empty texts, then
 * fits the stack's height.
 */
#include "platform/stack_layout.h"

#include "platform/scene_object.h"

namespace sb {

void StackLayout::Arrange() {
    SceneObject* stack = Stack.Get();
    if (!stack || !stack->ui) return;
    float y = 0;
    bool first = true;
    for (SceneObject* child : stack->Children()) {
        if (!child->ui || !child->ActiveSelf() || child->IsDestroyed()) continue;
        if (child->text && child->text->text.empty()) continue;
        // Spacing goes only between placed children: heights 10 and 20 with Spacing 5 total 35.
        if (!first) y += Spacing;
        first = false;
        child->ui->offset.y = y;
        y += child->ui->size.y;
    }
    stack->ui->size.y = y;
}

}  // namespace sb
