// The guidebook's four pages and the three buttons that turn to pages 1 to 3. The numbers on
// the pages come from the values tables below, which hold what the game plays with.
#pragma once

#include <span>
#include <string>

#include "ui/button.h"

namespace tamsovar {

class game;

struct guide_entry {
  std::string icon;  // sprite name, empty for none
  std::string name;
  std::string text;
  std::string note;  // a short figure shown at the right of the name line
};
// The entries of page 1 (upgrades), 2 (effects) or 3 (items); page 0 has none.
std::vector<guide_entry> guide_entries(int page);
// Page 0: a heading and three paragraphs.
std::span<const char* const> guide_intro();

void draw_guide_page(canvas& c, const game& g, int page);

// Turns the guidebook to its page; one class serving the three page kinds.
class guide_page_button : public button {
  TAMSOVAR_KIND(guide_page_button, button)
 public:
  double page = 1;
  void on_create() override;
  void on_tap() override;
  bool lit() const override;

  static inline const kind_info btn_guide_upgrades{"btn_guide_upgrades", &kind_def};
  static inline const kind_info btn_guide_effects{"btn_guide_effects", &kind_def};
  static inline const kind_info btn_guide_items{"btn_guide_items", &kind_def};
};

}  // namespace tamsovar
