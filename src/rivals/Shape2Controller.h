#pragma once
// Shape2Controller: a simple forward mover (see ForwardMover) whose instances all rise while
// the class-wide Shape2climbing flag is set.
#include "rivals/ForwardMover.h"

namespace rivals {

class Shape2Controller : public ForwardMover {
  public:
    // While true every Shape2Controller rises 2 units per second. No operation sets it.
    static bool Shape2climbing;

  protected:
    bool climbing() const override { return Shape2climbing; }
};

}  // namespace rivals
