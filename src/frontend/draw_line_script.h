#pragma once

#include <cstddef>
#include <vector>

#include "platform/behaviour.h"
#include "platform/geometry.h"
#include "platform/object_handle.h"
#include "platform/scene_template.h"

namespace sb {

struct Line;

/// A trail behind the object that carries it: a line object made from `LinePrefab` gains the
/// carrier's position as a new point every frame. The trail starts with two points at the
/// pointer's world position. It keeps only the most recent `MaxPoints` points, dropping the
/// oldest, so a menu left open for hours uses no more memory than after a few seconds.
class DrawLineScript : public Behaviour {
  public:
    /// Filled in with the scene: the line object's template (its line should have at least
    /// two points; a shorter one is given two), and where the line object is created.
    Template LinePrefab;
    ObjectHandle JointPosition;
    /// How many recorded points the trail keeps: 240 is four seconds at 60 frames a second.
    std::size_t MaxPoints = 240;

    /// Starts a new trail: a new line object from `LinePrefab`, and the recorded points
    /// emptied and begun again at the pointer. An earlier line object stays as it was.
    void CreateLine();
    /// Appends `newFingerPos` to the trail (and drops the oldest point once it is full).
    void UpdateLine(Vec2 newFingerPos);

    /// The recorded points, oldest first.
    const std::vector<Vec2>& Points() const { return fingerPositions; }
    /// The line object of the current trail; empty before the first one or once removed.
    ObjectHandle CurrentLine() const { return Currentline; }

  protected:
    void OnCreated() override;
    void OnFrame() override;

  private:
    Line* WorkingLine() const;
    void DropOldest(Line* line);

    ObjectHandle Currentline;
    std::vector<Vec2> fingerPositions;
};

}  // namespace sb
