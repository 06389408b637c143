/*
 * Defines the storage for the class-wide climb flag, false at startup.
 */
#include "rivals/Shape1Controller.h"

namespace rivals {

bool Shape1Controller::Shape1climbing = false;

}  // namespace rivals
