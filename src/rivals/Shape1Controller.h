#pragma once
// Shape1Controller: a simple forward mover (see ForwardMover) whose instances all rise while
// the class-wide Shape1climbing flag is set.
#include "rivals/ForwardMover.h"

namespace rivals {

class Shape1Controller : public ForwardMover {
  public:
    // While true every Shape1Controller rises 2 units per second. No operation sets it.
    static bool Shape1climbing;

  protected:
    bool climbing() const override { return Shape1climbing; }
};

}  // namespace rivals
