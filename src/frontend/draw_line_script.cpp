#include "frontend/draw_line_script.h"

#include <algorithm>

#include "platform/runtime.h"

namespace sb {

void DrawLineScript::OnCreated() {
    fingerPositions.clear();
    CreateLine();
}

void DrawLineScript::OnFrame() {
    const Vec3 at = Object().Position();
    UpdateLine({at.x, at.y});
}

Line* DrawLineScript::WorkingLine() const {
    SceneObject* line = Currentline.Get();
    return line && line->line ? &*line->line : nullptr;
}

void DrawLineScript::CreateLine() {
    Runtime& game = Game();
    const SceneObject* joint = JointPosition.Get();
    const Vec3 at = joint ? joint->Position() : Object().Position();
    Currentline = game.Instantiate(LinePrefab, at, 0).Handle();
    fingerPositions.clear();
    // Room for a full trail (one point over before the oldest goes) now, not as it grows, so
    // the frames that lengthen it allocate nothing.
    fingerPositions.reserve(MaxPoints + 1);
    const Vec2 pointer =
        game.MainCamera().ScreenToWorld(game.Controls().Pointer(), game.ScreenSize());
    fingerPositions.push_back(pointer);
    fingerPositions.push_back(pointer);
    if (Line* line = WorkingLine()) {
        // It holds the points it starts with beyond the two, and the full trail.
        line->points.reserve(std::max<std::size_t>(line->points.size(), 2) + MaxPoints - 1);
        if (line->points.size() < 2) line->points.resize(2);
        line->points[0] = {fingerPositions[0].x, fingerPositions[0].y, 0};
        line->points[1] = {fingerPositions[1].x, fingerPositions[1].y, 0};
    }
}

void DrawLineScript::UpdateLine(Vec2 newFingerPos) {
    Line* line = WorkingLine();
    fingerPositions.push_back(newFingerPos);
    if (line) line->points.push_back({newFingerPos.x, newFingerPos.y, 0});
    if (fingerPositions.size() > MaxPoints) DropOldest(line);
}

void DrawLineScript::DropOldest(Line* line) {
    // The oldest goes first from both, so the line keeps showing the newest stretch. A vector
    // erase is a short move of a few hundred points; the capacity stays, nothing is allocated.
    fingerPositions.erase(fingerPositions.begin());
    if (line && !line->points.empty()) line->points.erase(line->points.begin());
}

}  // namespace sb
