#pragma once

#include "platform/behaviour.h"
#include "platform/object_handle.h"

namespace sb {

/// Answers the back key in every scene: from an arena it returns straight to the main menu
/// (no loading screen, no resets), from the main menu it quits the application. One object
/// survives every scene load; copies brought by later scenes destroy themselves.
class Quit : public Behaviour {
  public:
    static inline Ref<Quit> instance;

  protected:
    void OnCreated() override;
    void OnFrame() override;
};

}  // namespace sb
