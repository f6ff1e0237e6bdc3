#include "state/tuning.h"

namespace tamsovar {

tuning tune;

}  // namespace tamsovar
