/*
 * Carries a save out of the game and back in as text. Export finishes within the tap, but import
 * takes two events: the tap opens the dialog and keeps its request id, and on_async later picks
 * out the reply with that id and hands its text to import_save_code.
 */
#include "home/save_transfer.h"

#include "home/home_rooms.h"
#include "platform/game.h"
#include "state/save_code.h"

namespace tamsovar {

void btn_export_save::on_create() {
  button::on_create();
  myName = "Export Save";
}

void btn_export_save::on_tap() {
  g.audio.play("sfx_click");
  last_code = export_save_code(g.store);
  // Without a clipboard the code is still shown, and the caption then asks the player to copy it.
  if (g.clipboard) g.clipboard->set_text(last_code);
  g.text_input.show_text("Your save code", last_code,
                         g.clipboard ? "Copied to the clipboard." : "Copy it from here to keep it.");
}

void btn_export_save::describe(field_sink& out) const {
  button::describe(out);
  out.text("last_code", last_code);
}

void btn_import_save::on_create() {
  button::on_create();
  myName = "Import Save";
}

void btn_import_save::on_tap() {
  g.audio.play("sfx_click");
  request = g.text_input.request("Paste a save code.", "", max_save_code_length);
}

void btn_import_save::on_async(const async_event& e) {
  if (e.kind != async_event::type::text_reply || request == 0 || e.id != request) return;
  // Cleared before the outcome is looked at, so an unsuccessful reply ends the wait too and leaves
  // last_result as it was.
  request = 0;
  if (!e.ok) return;
  std::string why;
  if (!import_save_code(g, e.text, why)) {
    last_result = "Nothing was changed. " + why;
    g.notices.show(last_result);
    return;
  }
  last_result = "Save imported.";
  g.notices.show(last_result);
  // a fresh start from the title: the imported run resumes or home opens, as after a restart
  if (g.has_room(title_room)) g.room_goto(title_room);
}

void btn_import_save::describe(field_sink& out) const {
  button::describe(out);
  out.number("request", request);
  out.text("last_result", last_result);
}

}  // namespace tamsovar
