// The two resets that establish the record's defaults. Neither saves.
#pragma once

#include <span>

#include "state/store.h"

namespace tamsovar {

// Every persistent and volatile field back to its default; the run in progress is untouched.
void reset_progress(store_record& s);
// Every run field back to its default, with the Knight's stats copied from the permanent
// base values and his health full.
void reset_run(store_record& s);

// The run stats that start from a permanent base value: run field <- perm_ field.
struct stat_copy {
  double store_record::*run;
  double store_record::*perm;
};
std::span<const stat_copy> run_stat_copies();

}  // namespace tamsovar
