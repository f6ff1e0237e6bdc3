// Stand-ins for pieces of other screens still being built; each line is a stub named as one.
#pragma once

namespace tamsovar {
class instance;
inline void stub_menu_gem(instance&) {}  // stub: menu_gem, the falling gem of the credits (scenery)
}  // namespace tamsovar
