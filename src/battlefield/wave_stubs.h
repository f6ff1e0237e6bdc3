// Stand-ins for what the wave and its enemies create or call in pieces still being built:
// the drops and chests, the random events and the challenges. Each line is a
// stub named as one; when the real kind or operation lands, its call sites switch to it and
// the line goes. The stub kinds carry the kind names the real ones will have, so counts and
// the stage-clear test already see them.
#pragma once

#include <span>
#include <string_view>

#include "battlefield/default_enemy.h"
#include "platform/canvas.h"

namespace tamsovar {

class xp_orb : public instance { TAMSOVAR_KIND(xp_orb, instance) };                       // stub: xp_orb
class item_gem : public instance { TAMSOVAR_KIND(item_gem, instance) };                   // stub: item_gem
class chest_coins : public instance { TAMSOVAR_KIND(chest_coins, instance) };             // stub: chest_coins
class event_well : public instance { TAMSOVAR_KIND(event_well, instance) };               // stub: event_well
class event_ironforge : public instance { TAMSOVAR_KIND(event_ironforge, instance) };     // stub: event_ironforge
// stub: item_guardiankey; rides the ground and goes when touched, so a boss stage can end
// until the real pickup lands.
class item_guardiankey : public instance { TAMSOVAR_KIND(item_guardiankey, instance) public: double myReward = 0; void on_create() override; void on_step() override; std::span<const kind_info* const> touch_kinds() const override; void on_touch(instance&) override { remove(); } };
// stub: loot_chest; rides the ground and opens (goes) once the Knight's hits bring it to 0,
// paying nothing yet.
class loot_chest : public default_enemy { TAMSOVAR_KIND(loot_chest, default_enemy) public: void on_create() override; void on_step() override; };

namespace wave_stubs {
inline void drop_item(instance&) {}                                     // stub: drop_item
inline void challenge_mushroom_slayer(game&) {}                         // stub: challenge_mushroom_slayer
inline void challenge_boss_slayer(game&) {}                             // stub: challenge_boss_slayer
}  // namespace wave_stubs

}  // namespace tamsovar
