/*
 * Defines the storage for this class's own climb flag, initially false.
 */
#include "rivals/Shape2Controller.h"

namespace rivals {

bool Shape2Controller::Shape2climbing = false;

}  // namespace rivals
