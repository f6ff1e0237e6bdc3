#include "state/resets.h"

namespace tamsovar {
namespace {

// The defaults table is the record's own member initialisers: a fresh record holds every
// default, so the resets cannot drift from the declarations.
const store_record& defaults() {
  static const store_record d{};
  return d;
}

void reset_lifetime(store_record& s, bool (*wanted)(field_life)) {
  const store_record& d = defaults();
  for (const auto& f : store_fields()) {
    if (!wanted(f.life)) continue;
    if (f.number) s.*f.number = d.*f.number;
    else
      s.*f.text = d.*f.text;
  }
}

constexpr stat_copy copies[] = {
    {&store_record::attack_speed, &store_record::perm_attack_speed},
    {&store_record::attack_damage, &store_record::perm_attack_damage},
    {&store_record::maxhp, &store_record::perm_maxhp},
    {&store_record::dodge_chance, &store_record::perm_dodge_chance},
    {&store_record::regen, &store_record::perm_regen},
    {&store_record::killgold, &store_record::perm_killgold},
    {&store_record::critical_chance, &store_record::perm_critical_chance},
    {&store_record::critical_multiplier, &store_record::perm_critical_multiplier},
    {&store_record::defense, &store_record::perm_defense},
    {&store_record::lifesteal_chance, &store_record::perm_lifesteal_chance},
    {&store_record::lifesteal_amount, &store_record::perm_lifesteal_amount},
    {&store_record::luck, &store_record::perm_luck},
};

}  // namespace

std::span<const stat_copy> run_stat_copies() { return copies; }

void reset_progress(store_record& s) {
  reset_lifetime(s, [](field_life l) { return l == field_life::progress || l == field_life::volatile_; });
}

void reset_run(store_record& s) {
  reset_lifetime(s, [](field_life l) { return l == field_life::run; });
  for (const auto& c : copies) s.*c.run = s.*c.perm;
  // health starts full, so it follows the maximum just copied
  s.hp = s.maxhp;
}

}  // namespace tamsovar
