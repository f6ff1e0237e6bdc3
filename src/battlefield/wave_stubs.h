// Stand-ins for what the wave and its enemies create or call in pieces still being built:
// the random events and the challenges. Each line is a stub named as one; when the real
// kind or operation lands, its call sites switch to it and the line goes. The stub kinds
// carry the kind names the real ones will have, so counts already see them.
#pragma once

#include "platform/instance.h"

namespace tamsovar {

class game;

class event_well : public instance { TAMSOVAR_KIND(event_well, instance) };               // stub: event_well
class event_ironforge : public instance { TAMSOVAR_KIND(event_ironforge, instance) };     // stub: event_ironforge

namespace wave_stubs {
inline void challenge_mushroom_slayer(game&) {}                         // stub: challenge_mushroom_slayer
inline void challenge_boss_slayer(game&) {}                             // stub: challenge_boss_slayer
}  // namespace wave_stubs

}  // namespace tamsovar
