// A build without a display (the balance lab's, a machine without SDL): it plays headless only.
#include "platform/display_backend.h"

namespace tamsovar {

std::unique_ptr<display_backend> make_display_backend() { return nullptr; }

}  // namespace tamsovar
