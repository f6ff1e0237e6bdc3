// Stand-ins for what the battle room calls in pieces still being built. Each line is a stub
// named as one: when the real kind or operation lands, its call sites switch to it and the
// line goes.
#pragma once

#include <string_view>

#include "platform/canvas.h"

namespace tamsovar {

class instance;
class hud;
class game;

// Guardians: none on the field until they exist; summoning makes nothing.
inline bool stub_guardian_on_field(instance&) { return false; }                     // stub: default_guardian
inline void stub_guardian_shiva(instance&, double, double) {}                       // stub: guardian_shiva
inline void stub_guardian_phoenix(instance&, double, double) {}                     // stub: guardian_phoenix
inline void stub_guardian_ifrit(instance&, double, double) {}                       // stub: guardian_ifrit
inline void stub_guardian_titan(instance&, double, double) {}                       // stub: guardian_titan
inline void stub_guardian_djinn(instance&, double, double) {}                       // stub: guardian_djinn
inline void stub_guardian_bahamut(instance&, double, double) {}                     // stub: guardian_bahamut

// Run progression: the in-run menu and the pause menu.
inline void stub_guardians_tab(game&) {}                                            // stub: the Guardians tab's summon buttons

}  // namespace tamsovar
