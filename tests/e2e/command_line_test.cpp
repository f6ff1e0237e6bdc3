// The command line as a player or a script meets it: --help, the README and the manual page
// name the same options, and a mistyped room name answers with the rooms there are.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include <sys/wait.h>

#include "test_support.h"

namespace tamsovar {
namespace {

std::set<std::string> options_in(const std::string& text) {
  std::set<std::string> found;
  const std::regex option(R"((^|\s)(--[a-z][a-z-]*))");
  for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it) found.insert((*it)[2]);
  return found;
}

TEST(command_line, help_the_readme_and_the_manual_page_list_the_same_options) {
  std::string help;
  ASSERT_EQ(WEXITSTATUS(testing::run_binary("--help", help)), 0);
  const std::filesystem::path source = std::filesystem::path(TAMSOVAR_ASSET_DIR).parent_path();
  // the README's "Command line" block, between its fences
  const std::string readme = testing::slurp(source / "README.md");
  const size_t heading = readme.find("## Command line");
  ASSERT_NE(heading, std::string::npos);
  const size_t from = readme.find("```", heading), to = readme.find("```", from + 3);
  ASSERT_NE(to, std::string::npos);
  const auto documented = options_in(readme.substr(from, to - from));
  const auto listed = options_in(help);
  EXPECT_GE(documented.size(), 12u);
  EXPECT_EQ(listed, documented) << help;
  // the manual page writes each dash of an option as \-
  const std::string page = testing::slurp(source / "packaging" / "tamsovar.6.in");
  std::string man;
  for (size_t i = 0; i < page.size(); ++i) {
    if (page[i] == '\\' && i + 1 < page.size() && page[i + 1] == '-') ++i;
    man += page[i];
  }
  EXPECT_EQ(options_in(man), documented);
}

TEST(command_line, an_unknown_room_is_refused_with_the_room_names) {
  testing::temp_dir d;
  std::string out;
  const int status =
      testing::run_binary("--headless --frames 1 --room rm_nowhere --save-dir " + d.path.string(), out);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(out.find("no room named rm_nowhere"), std::string::npos) << out;
  for (const char* room : {"rm_maingame", "rm_menu_home", "rm_menu_credits"})
    EXPECT_NE(out.find(std::string("\n  ") + room + "\n"), std::string::npos) << room << " in:\n" << out;
}

}  // namespace
}  // namespace tamsovar
