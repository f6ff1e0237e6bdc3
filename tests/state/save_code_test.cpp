// Save codes: the whole record survives a code, a code stays short, and a code that fails
// any check changes nothing and says why.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <fstream>

#include "home/menu_fixture.h"
#include "home/save_transfer.h"
#include "state/save_code.h"
#include "state/save_file.h"
#include "test_support.h"

namespace tamsovar {
namespace {

using testing::test_game;

// The two lifetimes that go into a save; volatile and start fields are left out of the
// comparisons.
bool saved(const store_field& f) { return f.life == field_life::progress || f.life == field_life::run; }

// Every saved field set to a value that needs all its digits, within what a load keeps.
void fill_awkwardly(store_record& s) {
  double i = 1;
  for (const auto& f : store_fields()) {
    // 0.1 + 0.2 is not exactly 0.3 in binary, so the multiples need nearly all of a double's
    // digits. The first is about -39.7, and later ones pass zero, which brings in both signs.
    if (f.number) s.*f.number = (i++) * (0.1 + 0.2) - 40;
    else
      s.*f.text = "  text with  spaces " + std::string(f.name);
  }
  s.gold = 1e300;
  s.code_saltmarsh = 1;
  // Has to come last: a load applies the same limits, and a value outside them would come back
  // changed and look like a loss in the code.
  apply_field_limits(s);
}

void expect_same_saved_fields(const store_record& got, const store_record& want) {
  for (const auto& f : store_fields()) {
    if (!saved(f)) continue;
    if (f.number) {
      // Compared exactly and not within a tolerance, because a code must bring back each number to
      // its last digit.
      EXPECT_EQ(got.*f.number, want.*f.number) << f.name;
    } else {
      EXPECT_EQ(got.*f.text, want.*f.text) << f.name;
    }
  }
}

TEST(save_code, the_whole_record_comes_back_from_a_short_code) {
  test_game from;
  fill_awkwardly(from->store);
  const std::string code = export_save_code(from->store);
  EXPECT_LT(code.size(), 4096u);  // the worst case: every value a long fraction
  EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
            std::string::npos);
  EXPECT_LT(export_save_code(store_record{}).size(), 600u);  // a fresh record

  test_game to;
  std::string why;
  // a paste may bring line breaks and blanks along
  std::string pasted = " ";
  pasted += code.substr(0, 40);
  pasted += '\n';
  pasted += code.substr(40);
  pasted += " \r\n";
  ASSERT_TRUE(import_save_code(*to, pasted, why)) << why;
  expect_same_saved_fields(to->store, from->store);
  EXPECT_EQ(to->store.game_speed, 1);  // volatile: never carried
  test_game after;                     // and it was saved
  after->storage.set_dir(to.dir.path);
  load_game(*after);
  expect_same_saved_fields(after->store, from->store);
}

TEST(save_code, a_bad_code_changes_nothing_and_says_why) {
  test_game from;
  fill_awkwardly(from->store);
  const std::string good = export_save_code(from->store);
  std::string payload;
  ASSERT_TRUE(base64url_decode(good, payload));
  auto recode = [&](auto change) {
    std::string p = payload;
    change(p);
    return base64url_encode(p);
  };
  std::string flipped = good;
  flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A';
  struct row {
    const char* name;
    std::string code;
    const char* says;
  };
  std::string pasted_long;  // 20,000 characters pasted: the dialog keeps what it can
  while (pasted_long.size() < 20000) pasted_long += good;
  pasted_long.resize(max_save_code_length);
  const row rows[] = {
      {"empty", "", "no code"},
      {"blanks only", " \n ", "no code"},
      {"a bonus code", "mossel", "too short"},
      {"a letter no code has", good.substr(0, 20) + "=" + good.substr(21), "letters no code has"},
      {"its last eight letters lost", good.substr(0, good.size() - 8), "cut short"},
      {"its last letter lost", good.substr(0, good.size() - 1), "cut short"},
      {"cut to a length a code may have", good.substr(0, (good.size() / 2) & ~size_t{3}), "cut short"},
      {"only its start", good.substr(0, 8), "too short"},
      {"one letter changed", flipped, ""},
      {"a newer format", recode([](std::string& p) { p[0] = 9; }), "newer version"},
      {"a length that lies", recode([](std::string& p) { p[4] = static_cast<char>(p[4] + 1); }), ""},
      {"a checksum that lies", recode([](std::string& p) { p[8] = static_cast<char>(p[8] ^ 1); }), "checksum"},
      {"a paste the dialog cut", pasted_long, "too long"},
      {"far too long", std::string(max_save_code_length + 1, 'A'), "too long"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    test_game tg;
    tg->store.gems = 77;
    ASSERT_TRUE(save_game(*tg));
    const std::string file = testing::slurp(tg.dir.path / "savegame.ini");
    const store_record before = tg->store;
    std::string why;
    EXPECT_FALSE(import_save_code(*tg, r.code, why));
    EXPECT_FALSE(why.empty());
    EXPECT_NE(why.find(r.says), std::string::npos) << why;
    expect_same_saved_fields(tg->store, before);
    EXPECT_EQ(testing::slurp(tg.dir.path / "savegame.ini"), file);
  }
}

// A code made the way the game makes them, of any format, around any text.
std::string code_of(const std::string& text, unsigned char version) {
  uLongf n = compressBound(static_cast<uLong>(text.size()));
  std::string packed(n, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &n, reinterpret_cast<const Bytef*>(text.data()),
            static_cast<uLong>(text.size()), 9);
  packed.resize(n);
  const auto crc =
      static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
  std::string p(1, static_cast<char>(version));
  for (uint32_t v : {static_cast<uint32_t>(text.size()), crc})
    for (int shift = 24; shift >= 0; shift -= 8) p += static_cast<char>((v >> shift) & 0xff);
  return base64url_encode(p + packed);
}

TEST(save_code, a_format_1_code_with_one_value_too_few_or_too_many_is_not_a_whole_save) {
  std::string values;
  for (int i = 0; i < 231; ++i) values += "1\n";  // format 1 held 231 values, for ever
  std::string text, why;
  ASSERT_TRUE(decode_save_code(code_of(values, 1), text, why)) << why;
  EXPECT_EQ(text.rfind("[save1]\ncolor_scheme=1\n", 0), 0u);
  EXPECT_EQ(text.find("\nsaltmarsh="), std::string::npos);  // the copy that is never read stays out
  for (const std::string& wrong : {values.substr(2), values + "1\n", values.substr(0, values.size() - 1)}) {
    EXPECT_FALSE(decode_save_code(code_of(wrong, 1), text, why));
    EXPECT_NE(why.find("whole save"), std::string::npos) << why;
  }
  for (const std::string& wrong : {std::string("gems=1\nnot a line\n"), std::string("gems=1"), std::string("=1\n")}) {
    EXPECT_FALSE(decode_save_code(code_of(wrong, 2), text, why)) << wrong;
    EXPECT_NE(why.find("whole save"), std::string::npos) << why;
  }
}

// Codes exported by earlier builds, one of every format, kept as they were. Each must import
// for as long as the game exists, whatever fields the record has gained since.
struct frozen_code {
  const char* format;
  const char* code;
};
const frozen_code frozen_codes[] = {
    {"format 1",
     "AQAAAf5pywJCeNqVkdEKwjAMRd_zFSMfMHLTxrJn8Qv8gg2KT76o-P1mtcicjFUOtySUXNJbEBz5ApT8VLJS7wkUKC6Ge7Xq4h5iSYsTiqAUP02LQk"
     "U2gSyu0ST1EYmrJ0sT0BA9HT5dp3zrjuMz3_m9xOwQagLzxp4CtDcaNqL55Z9crGHjYdXz-TFecndgYi7_lugFUwpBMQ"},
};

TEST(save_code, codes_of_every_earlier_format_still_import) {
  for (const frozen_code& f : frozen_codes) {
    SCOPED_TRACE(f.format);
    test_game tg;
    std::string why;
    ASSERT_TRUE(import_save_code(*tg, f.code, why)) << why;
    const store_record& s = tg->store;
    EXPECT_EQ(s.gems, 20572);
    EXPECT_EQ(s.total_runs, 304);
    EXPECT_EQ(s.best_stage, 20);
    EXPECT_EQ(s.perm_maxhp, 40);
    EXPECT_EQ(s.lvl_perm_max_health, 4);
    EXPECT_EQ(s.cost_perm_max_health, 12);
    EXPECT_EQ(s.current_stage, 7);
    EXPECT_EQ(s.current_area, "Ember Caves");
    EXPECT_EQ(s.last_stage, "Stage 6");
    EXPECT_EQ(s.hp, 12.5);
    EXPECT_EQ(s.attack_speed, 1.3);
    EXPECT_EQ(s.code_marrow, 1);
    EXPECT_EQ(s.stage_prepared, 7);
    EXPECT_EQ(s.card_slot_1, 3);
    EXPECT_EQ(s.code_brisk, 0);
  }
}

// An update adds a field: a code exported before it lacks that key and imports whole, the
// new field at its default; a key an update dropped is passed over.
TEST(save_code, a_code_from_before_a_field_was_added_imports_with_that_field_at_its_default) {
  test_game from;
  fill_awkwardly(from->store);
  std::string text, why;
  ASSERT_TRUE(decode_save_code(export_save_code(from->store), text, why)) << why;
  std::string lines = text.substr(text.find('\n') + 1);  // the code's own lines, without the section
  const size_t at = lines.find("\nperm_luck=");
  ASSERT_NE(at, std::string::npos);
  lines.erase(at + 1, lines.find('\n', at + 1) - at);  // the build before perm_luck
  lines += "a_key_since_dropped=12\n";
  test_game to;
  to->store.perm_luck = 99;
  ASSERT_TRUE(import_save_code(*to, code_of(lines, 2), why)) << why;
  EXPECT_EQ(to->store.perm_luck, store_record{}.perm_luck);
  store_record want = from->store;
  want.perm_luck = store_record{}.perm_luck;
  expect_same_saved_fields(to->store, want);
}

TEST(save_code, settings_export_puts_the_code_on_the_clipboard_and_import_takes_a_paste) {
  testing::on_menu from("rm_menu_settings");
  from.s().gems = 1234, from.s().best_stage = 44, from.s().current_stage = 1;
  // Exporting must leave the same code in three places: on the clipboard, in the button's
  // last_code and in the read-only text box.
  from.tap_on(from.one<btn_export_save>());
  ASSERT_EQ(from.tg.platform.clipboard.copies.size(), 1u);
  const std::string code = from.tg.platform.clipboard.contents;
  EXPECT_EQ(code, from.one<btn_export_save>().last_code);
  EXPECT_TRUE(from.g().text_input.active() && from.g().text_input.read_only());
  EXPECT_EQ(from.g().text_input.typed(), code);  // shown whole
  from.tap(240, 605);                            // Close
  EXPECT_FALSE(from.g().text_input.active());

  testing::on_menu to("rm_menu_settings");
  // first a bad paste: nothing changes and the player reads why
  to.tg.platform.clipboard.contents = code.substr(0, code.size() / 2);
  to.tap_on(to.one<btn_import_save>());
  ASSERT_TRUE(to.g().text_input.active());
  to.tap(240, 605);  // Paste
  EXPECT_EQ(to.g().text_input.typed(), code.substr(0, code.size() / 2));
  to.tap(100, 605);  // OK
  // The frame after the tap lets the answer be handled before the record is looked at.
  to.run(1);
  EXPECT_EQ(to.s().gems, 0);
  EXPECT_EQ(to.room(), "rm_menu_settings");
  EXPECT_NE(to.g().notices.text().find("Nothing was changed"), std::string::npos) << to.g().notices.text();
  // then the whole code
  to.tg.platform.clipboard.contents = code;
  to.tap_on(to.one<btn_import_save>());
  to.tap(240, 605);
  to.tap(100, 605);
  to.run(1);
  EXPECT_EQ(to.s().gems, 1234);
  EXPECT_EQ(to.s().best_stage, 44);
  EXPECT_EQ(to.saved("gems"), 1234);
  // A good import leaves the settings for the title, unlike the bad paste, which stayed in the
  // room.
  EXPECT_EQ(to.room(), "rm_title");
  EXPECT_EQ(to.g().notices.text(), "Save imported.");
}

}  // namespace
}  // namespace tamsovar
