// Moving a save between devices: "Export Save" shows the whole record as one save code and
// puts it on the clipboard; "Import Save" takes a code in the text dialog (typed or pasted),
// checks it whole, and only then replaces the record, through the same path a loaded file
// takes, saves it and starts again from the title. A code that fails changes nothing and
// the player is told why.
#pragma once

#include <string>

#include "ui/button.h"

namespace tamsovar {

class btn_export_save : public button {
  TAMSOVAR_KIND(btn_export_save, button)
 public:
  std::string last_code;  // the code shown last

  void on_create() override;
  void on_tap() override;
  void describe(field_sink& out) const override;
};

class btn_import_save : public button {
  TAMSOVAR_KIND(btn_import_save, button)
 public:
  int request = 0;          // the pending text-input request; 0 for none
  std::string last_result;  // what the last code did, in the words the player saw

  void on_create() override;
  void on_tap() override;
  void on_async(const async_event& e) override;
  void describe(field_sink& out) const override;
};

}  // namespace tamsovar
