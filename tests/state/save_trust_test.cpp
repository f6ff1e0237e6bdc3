// A save the player can trust: every form a file may arrive in is read, a file that cannot
// be read is kept aside and never written over, the last good file stands in for a lost
// one, and a save that cannot be written says so and tries again.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "state/save_file.h"
#include "test_support.h"

namespace tamsovar {
namespace {

using testing::slurp;
using testing::test_game;

void spit(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

std::string utf16(const std::string& ascii, bool big_endian) {
  std::string out = big_endian ? "\xfe\xff" : "\xff\xfe";
  for (char c : ascii) {
    if (big_endian) out += '\0';
    out += c;
    if (!big_endian) out += '\0';
  }
  return out;
}

const std::string rich_save = "[save1]\r\ngems=1000000\r\ncurrent_area=\"Dead Forest\"\r\nstory_scene=1\r\n";

TEST(save_trust, every_form_of_the_file_is_read) {
  struct row {
    const char* name;
    std::string bytes;
  };
  const row rows[] = {
      {"plain", rich_save},
      {"UTF-8 with a byte-order mark", "\xef\xbb\xbf" + rich_save},
      {"UTF-16, little-endian", utf16(rich_save, false)},
      {"UTF-16, big-endian", utf16(rich_save, true)},
      {"no section line", rich_save.substr(9)},
      {"no section line, with a byte-order mark", "\xef\xbb\xbf" + rich_save.substr(9)},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    test_game tg;
    spit(tg.dir.path / "savegame.ini", r.bytes);
    const save_report rep = load_game(*tg);
    EXPECT_EQ(rep.source, save_source::file);
    EXPECT_EQ(tg->store.gems, 1000000);
    EXPECT_EQ(tg->store.current_area, "Dead Forest");
    EXPECT_EQ(tg->store.story_scene, 1);
    ASSERT_TRUE(save_game(*tg));  // and the next save keeps it, in the usual form
    test_game again;
    again->storage.set_dir(tg.dir.path);
    load_game(*again);
    EXPECT_EQ(again->store.gems, 1000000);
  }
}

TEST(save_trust, a_file_of_sixteen_megabytes_loads_and_a_larger_one_is_refused_whole) {
  // One junk key after another: a reader that looks each new key up among the earlier ones
  // takes minutes here, a linear one a fraction of a second.
  std::string junk = "[save1]\ngems=5\n";
  for (int i = 0; junk.size() < ini_store::max_file_bytes - 64; ++i) {
    junk += 'k';
    junk += std::to_string(i);
    junk += "=1\n";
  }
  junk += "xp=4\n";
  {
    test_game tg;
    spit(tg.dir.path / "savegame.ini", junk);
    EXPECT_EQ(load_game(*tg).source, save_source::file);
    EXPECT_EQ(tg->store.gems, 5);
    EXPECT_EQ(tg->store.xp, 4);
  }
  test_game tg;
  junk.resize(ini_store::max_file_bytes + 1, '\n');
  spit(tg.dir.path / "savegame.ini", junk);
  const save_report rep = load_game(*tg);
  EXPECT_EQ(rep.source, save_source::none);
  EXPECT_EQ(tg->store.gems, 0);  // nothing of it was taken
  EXPECT_NE(rep.notice.find("too large"), std::string::npos) << rep.notice;
  EXPECT_EQ(rep.aside, "savegame.ini.corrupt");
  EXPECT_EQ(std::filesystem::file_size(tg.dir.path / "savegame.ini.corrupt"), junk.size());
}

TEST(save_trust, a_damaged_file_is_kept_aside_and_the_last_good_one_loads) {
  struct row {
    const char* name;
    std::string bytes;  // what the save file holds; "missing" for none
  };
  const row rows[] = {
      {"junk", "\x01\x02 not a save at all \xff\n"},
      {"empty", ""},
      {"no key of the record", "[save1]\nnobody=1\n"},
      {"a folder in its place", "folder"},
      {"missing", "missing"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    test_game first;
    spit(first.dir.path / "savegame.ini", rich_save);
    load_game(*first);  // a good load keeps the file as the backup
    first->storage.writer().flush();
    ASSERT_EQ(slurp(first.dir.path / "savegame.ini.bak"), slurp(first.dir.path / "savegame.ini"));

    const auto main = first.dir.path / "savegame.ini";
    std::filesystem::remove(main);
    if (std::string(r.name) == "a folder in its place") std::filesystem::create_directory(main);
    else if (r.bytes != "missing")
      spit(main, r.bytes);

    test_game tg;
    tg->storage.set_dir(first.dir.path);
    const std::string line = save_notice_preview(*tg);
    EXPECT_NE(line.find("last good save"), std::string::npos) << line;
    const save_report rep = load_game(*tg);
    EXPECT_EQ(rep.source, save_source::backup);
    EXPECT_EQ(tg->store.gems, 1000000);
    EXPECT_NE(rep.notice.find("last good save is back"), std::string::npos) << rep.notice;
    EXPECT_EQ(tg->notices.text(), rep.notice);
    if (r.bytes == "missing") {
      EXPECT_EQ(rep.aside, "");
    } else {
      EXPECT_EQ(rep.aside, "savegame.ini.corrupt");
      EXPECT_NE(rep.notice.find("kept as savegame.ini.corrupt"), std::string::npos) << rep.notice;
      if (std::string(r.name) != "a folder in its place") {
        EXPECT_EQ(slurp(first.dir.path / "savegame.ini.corrupt"), r.bytes);
      }
    }
    ASSERT_TRUE(save_game(*tg));  // the save writes the restored record, the kept file stays
    test_game next;
    next->storage.set_dir(first.dir.path);
    load_game(*next);
    EXPECT_EQ(next->store.gems, 1000000);
  }
}

TEST(save_trust, a_damaged_file_with_no_backup_is_kept_and_a_second_one_does_not_replace_it) {
  test_game tg;
  spit(tg.dir.path / "savegame.ini", "damaged one");
  EXPECT_NE(save_notice_preview(*tg).find("kept aside"), std::string::npos);
  save_report rep = load_game(*tg);
  EXPECT_EQ(rep.source, save_source::none);
  EXPECT_NE(rep.notice.find("starting afresh"), std::string::npos) << rep.notice;
  ASSERT_TRUE(save_game(*tg));
  spit(tg.dir.path / "savegame.ini", "damaged two");
  rep = load_game(*tg);
  EXPECT_EQ(rep.aside, "savegame.ini.corrupt-2");
  EXPECT_EQ(slurp(tg.dir.path / "savegame.ini.corrupt"), "damaged one");
  EXPECT_EQ(slurp(tg.dir.path / "savegame.ini.corrupt-2"), "damaged two");
}

TEST(save_trust, a_save_that_cannot_be_written_shows_a_notice_and_the_next_save_tries_again) {
  for (bool threaded : {false, true}) {
    SCOPED_TRACE(threaded ? "writer thread" : "on the frame's thread");
    test_game tg;
    tg->storage.writer().set_threaded(threaded);
    // only files in place are told of, each with what it now holds
    std::vector<std::string> told;
    tg->storage.writer().written = [&](const std::filesystem::path& p, std::string_view text) {
      EXPECT_EQ(slurp(p), text);
      if (p.filename() == "savegame.ini") told.emplace_back(text);
    };
    tg->add_room("rm_a", [](game&) {});
    tg->start("rm_a");
    tg->store.gems = 40;
    save_game(*tg);
    tg->storage.writer().flush();
    tg.run(1);
    EXPECT_FALSE(tg->notices.showing());
    // a folder where the temporary file must go stops the write, even for root
    std::filesystem::create_directory(temporary_path(tg.dir.path / "savegame.ini"));
    tg->store.gems = 99;
    save_game(*tg);
    tg->storage.writer().flush();
    tg.run(1);
    EXPECT_TRUE(tg->notices.showing());
    EXPECT_NE(tg->notices.text().find("Could not save"), std::string::npos) << tg->notices.text();
    EXPECT_NE(slurp(tg.dir.path / "savegame.ini").find("gems=40\n"), std::string::npos);  // the old file stands
    std::filesystem::remove(temporary_path(tg.dir.path / "savegame.ini"));
    save_game(*tg);
    tg->storage.writer().flush();
    tg.run(1);
    EXPECT_EQ(tg->notices.text(), "Saved again.");
    EXPECT_NE(slurp(tg.dir.path / "savegame.ini").find("gems=99\n"), std::string::npos);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(told[0].find("gems=40\n"), std::string::npos);
    EXPECT_NE(told[1].find("gems=99\n"), std::string::npos);
  }
}

TEST(save_trust, the_writer_thread_writes_the_newest_record_and_quitting_waits_for_it) {
  testing::temp_dir d;
  {
    test_game tg;
    tg->storage.set_dir(d.path);
    tg->storage.writer().set_threaded(true);
    for (int i = 1; i <= 200; ++i) {
      tg->store.gems = i;
      save_game(*tg);
    }
  }  // the game ends here, with writes perhaps still queued
  test_game next;
  next->storage.set_dir(d.path);
  load_game(*next);
  EXPECT_EQ(next->store.gems, 200);
  EXPECT_FALSE(std::filesystem::exists(temporary_path(d.path / "savegame.ini")));
}

}  // namespace
}  // namespace tamsovar

namespace tamsovar {
namespace {

// A save says how many keys it holds, so a file cut at any byte is known for what it is: it
// is kept aside like any damaged file, the whole backup comes back, the title says so, and
// the cut file never becomes the backup.
TEST(save_trust, a_file_cut_short_is_kept_aside_and_the_whole_backup_loads) {
  test_game from;
  from->store.total_runs = 171, from->store.best_stage = 20, from->store.gems = 11762;
  ASSERT_TRUE(save_game(*from));
  const std::string whole = slurp(from.dir.path / "savegame.ini");
  ASSERT_EQ(whole.rfind("; " + std::to_string(save_keys().size()) + " keys\n[save1]\n", 0), 0u);
  const size_t last_line = whole.rfind('\n', whole.size() - 2) + 1;
  struct row {
    const char* name;
    std::string bytes;
  };
  const row rows[] = {
      {"cut at 1500 bytes, mid-line", whole.substr(0, 1500)},
      {"cut at the end of a line", whole.substr(0, last_line)},
      {"only its last line break lost", whole.substr(0, whole.size() - 1)},
      {"only the count line", whole.substr(0, whole.find('\n') + 1)},
      {"cut, behind a byte-order mark", "\xef\xbb\xbf" + whole.substr(0, 2000)},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    for (bool with_backup : {true, false}) {
      SCOPED_TRACE(with_backup ? "with a backup" : "no backup");
      test_game tg;
      testing::write_text(tg.dir.path / "savegame.ini", r.bytes);
      if (with_backup) testing::write_text(tg.dir.path / "savegame.ini.bak", whole);
      const std::string preview = save_notice_preview(*tg);
      EXPECT_NE(preview.find("cut short"), std::string::npos) << preview;
      const save_report report = load_game(*tg);
      tg->storage.writer().flush();
      EXPECT_EQ(report.aside, "savegame.ini.corrupt");
      EXPECT_EQ(slurp(tg.dir.path / "savegame.ini.corrupt"), r.bytes);
      EXPECT_NE(report.notice.find("Save cut short"), std::string::npos) << report.notice;
      if (with_backup) {
        EXPECT_EQ(report.source, save_source::backup);
        EXPECT_EQ(tg->store.total_runs, 171);
        EXPECT_EQ(tg->store.best_stage, 20);
        EXPECT_NE(report.notice.find("last good save is back"), std::string::npos) << report.notice;
        EXPECT_EQ(slurp(tg.dir.path / "savegame.ini.bak"), whole);
      } else {
        EXPECT_EQ(report.source, save_source::none);
        EXPECT_EQ(tg->store.total_runs, 0);
        EXPECT_FALSE(std::filesystem::exists(tg.dir.path / "savegame.ini.bak"));
      }
    }
  }
}

TEST(save_trust, a_file_without_the_count_line_loads_as_before) {
  // older files and files written by hand: whatever keys they hold, the rest at their defaults
  for (const std::string bytes : {"[save1]\ngems=5\ntotal_runs=3", "gems=5\r\ntotal_runs=3\r\n"}) {
    test_game tg;
    testing::write_text(tg.dir.path / "savegame.ini", bytes);
    EXPECT_EQ(save_notice_preview(*tg), "");
    const save_report report = load_game(*tg);
    tg->storage.writer().flush();
    EXPECT_EQ(report.source, save_source::file);
    EXPECT_EQ(report.notice, "");
    EXPECT_EQ(tg->store.gems, 5);
    EXPECT_EQ(tg->store.total_runs, 3);
    EXPECT_EQ(tg->store.best_stage, 1);
    EXPECT_EQ(slurp(tg.dir.path / "savegame.ini.bak"), bytes);
  }
}

}  // namespace
}  // namespace tamsovar

namespace tamsovar {
namespace {

// The writer thread reports a frame or so after a save; the last frame of a headless run
// waits for it, so its shot shows a save that failed in that very frame.
struct saver : instance {
  static inline const kind_info kind_def{"saver", &instance::kind_def};
  void on_step() override {
    if (g.frame_number() == 3) save_game(g);
  }
  void on_draw(canvas&) override {}
};

TEST(save_trust, a_frame_that_waits_for_the_writer_shows_the_outcome_of_its_own_save) {
  test_game tg;
  tg->storage.writer().set_threaded(true);
  tg->add_room("rm_a", [](game& g) { g.create<saver>(0, 0); });
  tg->start("rm_a");
  std::filesystem::create_directory(temporary_path(tg.dir.path / "savegame.ini"));  // the write fails
  tg.run(3);
  tg->wait_for_saves = true;
  tg.run(1);  // frame 3 saves, and shows how that went
  EXPECT_TRUE(tg->notices.showing());
  EXPECT_NE(tg->notices.text().find("Could not save"), std::string::npos) << tg->notices.text();
}

}  // namespace
}  // namespace tamsovar
