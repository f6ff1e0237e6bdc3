// Content loading: the shipped assets are sound, and faults are named by file and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "platform/assets.h"
#include "test_support.h"

namespace tamsovar {
namespace {

// The parser tests start from this store, so they need no palette file. Only 'A' and 'N' are
// letters here: the expected pixels below repeat their two values, and the fault table counts on
// 'Z' having none.
asset_store with_palette() {
  asset_store s;
  s.palette['A'] = 0xff16122a;
  s.palette['N'] = 0xfff4f1e6;
  return s;
}

// Each fault becomes a failure of its own, so one run lists them all. The palette check keeps a
// load that found nothing from passing as one without faults.
TEST(content, shipped_assets_load_without_faults) {
  asset_store a;
  std::vector<asset_error> errors;
  load_assets(a, TAMSOVAR_ASSET_DIR, errors);
  for (auto& e : errors) ADD_FAILURE() << e.file << ":" << e.line << ": " << e.message;
  EXPECT_FALSE(a.palette.empty());
}

TEST(content, a_run_that_draws_nothing_lays_out_the_same_sprites_and_atlas_without_pixels) {
  asset_store drawn, silent;
  // Has to be set before load_assets, which lays out the atlas.
  silent.keep_pixels = false;
  std::vector<asset_error> errors_drawn, errors_silent;
  load_assets(drawn, TAMSOVAR_ASSET_DIR, errors_drawn);
  load_assets(silent, TAMSOVAR_ASSET_DIR, errors_silent);
  // Only the number of faults is compared here; that there are none is the first test's business.
  EXPECT_EQ(errors_drawn.size(), errors_silent.size());
  // An ASSERT, since the loop indexes both lists by the same i and would run past the shorter one.
  ASSERT_EQ(drawn.sprites.size(), silent.sprites.size());
  for (size_t i = 0; i < drawn.sprites.size(); ++i) {
    const sprite_asset &a = *drawn.sprites[i], &b = *silent.sprites[i];
    SCOPED_TRACE(a.name);
    EXPECT_EQ(a.name, b.name);
    // std::tie compares the whole group at once and exactly, with no tolerance, so both loads must
    // arrive at the very same numbers.
    EXPECT_EQ(std::tie(a.w, a.h, a.bbox_l, a.bbox_t, a.bbox_r, a.bbox_b),
              std::tie(b.w, b.h, b.bbox_l, b.bbox_t, b.bbox_r, b.bbox_b));
    EXPECT_EQ(std::tie(a.origin_x, a.origin_y, a.speed, a.scale),
              std::tie(b.origin_x, b.origin_y, b.speed, b.scale));
    EXPECT_EQ(a.frame_count(), b.frame_count());
    ASSERT_EQ(a.regions.size(), b.regions.size());
    for (size_t k = 0; k < a.regions.size(); ++k)
      EXPECT_EQ(std::tie(a.regions[k].page, a.regions[k].x, a.regions[k].y),
                std::tie(b.regions[k].page, b.regions[k].x, b.regions[k].y));
    // Packed, the frames' own copies are gone either way.
    for (const auto& fr : a.frames) EXPECT_TRUE(fr.empty());
  }
  ASSERT_EQ(drawn.pages.size(), silent.pages.size());
  for (size_t p = 0; p < drawn.pages.size(); ++p) {
    EXPECT_EQ(std::tie(drawn.pages[p].w, drawn.pages[p].h), std::tie(silent.pages[p].w, silent.pages[p].h));
    // One entry for each pixel of the page. The cast makes the product a size_t before it can
    // overflow an int.
    EXPECT_EQ(drawn.pages[p].pixels.size(), static_cast<size_t>(drawn.pages[p].w) * drawn.pages[p].h);
    EXPECT_TRUE(silent.pages[p].pixels.empty());
  }
  // The drawn atlas holds the sprites: the first one is not blank.
  const sprite_asset* s = drawn.find(drawn.sprites.front()->name);
  // A region is a place within its page, so sprite pixel (x, y) lies at (r.y + y) * page width +
  // r.x + x. For a region at (10, 5) on a page 256 wide, pixel (2, 1) is entry 6 * 256 + 12 =
  // 1548.
  const atlas_region& r = s->regions[0];
  bool any = false;
  for (int y = 0; y < r.h; ++y)
    for (int x = 0; x < r.w; ++x)
      any |= drawn.pages[r.page].pixels[(r.y + y) * drawn.pages[r.page].w + r.x + x] != 0;
  EXPECT_TRUE(any);
  // Releasing drops the pixels but keeps the page's size, which leaves the drawn store's page like
  // the silent one's.
  drawn.release_pixels();
  EXPECT_TRUE(drawn.pages[0].pixels.empty());
  EXPECT_EQ(drawn.pages[0].w, silent.pages[0].w);
}

// The window never paints whole pages: it composes them from the frames a band at a time on
// their way to the GPU. Every band must be the painted page's rows, whatever the band's edges.
TEST(content, pages_composed_in_bands_match_the_painted_pages) {
  asset_store painted, banded;
  banded.paint_pages = false;
  // Both loads add to this one list and nothing here reads it; the comparison below is of pixels
  // alone.
  std::vector<asset_error> errors;
  load_assets(painted, TAMSOVAR_ASSET_DIR, errors);
  load_assets(banded, TAMSOVAR_ASSET_DIR, errors);
  ASSERT_EQ(painted.pages.size(), banded.pages.size());
  for (int p = 0; p < static_cast<int>(banded.pages.size()); ++p) {
    const atlas_page& pg = painted.pages[p];
    EXPECT_TRUE(banded.pages[p].pixels.empty());
    constexpr int rows = 37;  // crosses sprites' top and bottom edges
    // One buffer serves every band and is not cleared in between, so compose_band must write the
    // clear pixels too, or the band before would show through and fail the comparison.
    std::vector<pixel> band(static_cast<size_t>(pg.w) * rows);
    for (int y = 0; y < pg.h; y += rows) {
      // The last band may hang over the page's end. On a page 256 high it starts at row 222, so n
      // is 34: all 37 rows are still asked for, but only those 34 are compared.
      const int n = std::min(rows, pg.h - y);
      banded.compose_band(p, y, rows, band.data());
      ASSERT_TRUE(std::equal(band.begin(), band.begin() + static_cast<long>(pg.w) * n,
                             pg.pixels.begin() + static_cast<long>(pg.w) * y))
          << "page " << p << ", rows from " << y;
    }
  }
  // Must come after the last band, since the bands are composed from the frames that this empties.
  banded.release_pixels();
  for (const auto& s : banded.sprites)
    for (const auto& fr : s->frames) EXPECT_TRUE(fr.empty()) << s->name;
}

TEST(content, sprite_rows_shapes_and_boxes) {
  auto s = with_palette();
  std::vector<asset_error> errors;
  parse_sprite_text(s,
                    "sprite spr_t\nsize 4 3\norigin 2 3\nbbox 1 0 3 3\nspeed 0.5\n"
                    "frame\n.AA.\nANNA\n\nframe\ncopy 0\nrect 0 2 4 1 N\nmirror\nend\n",
                    "t.spr", errors);
  // The message is only evaluated when the check fails, so errors[0] is never read from an empty
  // list.
  ASSERT_TRUE(errors.empty()) << errors[0].message;
  const auto* spr = s.find("spr_t");
  ASSERT_NE(spr, nullptr);
  EXPECT_EQ(spr->frame_count(), 2);
  EXPECT_EQ(spr->frames[0][1], 0xff16122au);
  EXPECT_EQ(spr->frames[0][0], 0u);
  // Row 2, column 0 of a frame 4 wide, which is entry 8. The rect fills that whole row with 'N',
  // so mirroring leaves it as it was.
  EXPECT_EQ(spr->frames[1][2 * 4 + 0], 0xfff4f1e6u);
  EXPECT_EQ(spr->bbox_l, 1);
  EXPECT_DOUBLE_EQ(spr->width(), 8);  // two logical pixels per art pixel
}

// Each text is paired with the line its first fault must name, counted from 1, and with a part of
// the message, so the rest of the wording is free to change.
TEST(content, faults_name_the_line) {
  struct fault_case {
    const char* text;
    int line;
    const char* words;
  } cases[] = {
      {"sprite a\nsize 2 2\nframe\nAZ\n", 4, "unknown command"},
      {"sprite a\nsize 2 2\nframe\nrect 0 0 1 x A\n", 4, "not a number"},
      {"sprite a\nframe\n", 2, "before 'size'"},
      {"size 2 2\n", 1, "outside a sprite"},
      {"sprite a\nsize 2 2\nframe\nsprite a\nsize 2 2\nframe\n", 4, "defined twice"},
      {"sprite a\nsize 2 2\nframe\ncopy 3\n", 4, "does not exist"},
      {"sprite a\nsize 2 2\nframe\nAAA\n", 4, "wider"},
      // numbers past any sprite's reach: no conversion overflows, no shape runs for ever
      {"sprite a\nsize 2 2\nframe\nline 0 0 3e9 0 A\n", 4, "'3e9' is out of range"},
      {"sprite a\nsize 2 2\nframe\ntri 0 0 1e6 0 0 1e6 A\n", 4, "'1e6' is out of range"},
      {"sprite a\nsize 2 2\norigin -5000 0\n", 3, "out of range"},
      {"sprite a\nsize 2 2\nbbox 0 0 3e9 2\n", 3, "out of range"},
      {"sprite a\nsize 2 2\nframe\nrows 0 -1e10\n", 4, "out of range"},
      {"sprite a\nsize 2 2\nframe\ncopy 1e300\n", 4, "out of range"},
      {"sprite a\nsize 2 2\nframe\npixel 2147483648 0 A\n", 4, "out of range"},
      // a misspelt command is unknown, wherever it stands
      {"sprite a\nsize 2 2\nsped 0.12\nframe\n", 3, "unknown command 'sped'"},
      {"sprite a\nsize 2 2\nframe\ntriangle 0 0 1 0 0 1 A\n", 4, "unknown command 'triangle'"},
  };
  for (auto& c : cases) {
    // A fresh store for each case: nearly all of them define sprite 'a', and a shared store would
    // already hold it from an earlier case.
    auto s = with_palette();
    std::vector<asset_error> errors;
    parse_sprite_text(s, c.text, "f.spr", errors);
    ASSERT_FALSE(errors.empty()) << c.text;
    EXPECT_EQ(errors[0].line, c.line) << c.text;
    EXPECT_NE(errors[0].message.find(c.words), std::string::npos) << errors[0].message;
    EXPECT_EQ(errors[0].file, "f.spr");
  }
}

TEST(content, shapes_far_larger_than_the_frame_fill_only_the_frame) {
  auto s = with_palette();
  std::vector<asset_error> errors;
  // Coordinates of 4096 are still accepted, while the fault table above has 1e6 refused. Each
  // shape must therefore be cut to the 3 x 2 frame.
  parse_sprite_text(s,
                    "sprite big\nsize 3 2\nframe\ntri -4096 -4096 4096 -4096 0 4096 A\nframe\n"
                    "disc 1 1 4000 N\nframe\nrect -4000 -4000 4096 4096 A\nframe\nvgrad -4000 -1 4096 4 A N\n"
                    "frame\nellipse 0 0 4000 4000 N\nframe\nline -4096 1 4096 1 A\n",
                    "big.spr", errors);
  ASSERT_TRUE(errors.empty()) << errors[0].message;
  const auto* spr = s.find("big");
  ASSERT_NE(spr, nullptr);
  ASSERT_EQ(spr->frame_count(), 6);
  // The first five shapes cover all six pixels. The sixth frame is left out because its line fills
  // row 1 only, which begins at entry 3.
  for (int f = 0; f < 5; ++f)
    for (pixel px : spr->frames[f]) EXPECT_NE(px, 0u) << "frame " << f;
  EXPECT_EQ(spr->frames[5][3], 0xff16122au);  // the line's row, and nothing above it
  EXPECT_EQ(spr->frames[5][0], 0u);
}

TEST(content, atlas_holds_every_frame_apart) {
  auto s = with_palette();
  std::vector<asset_error> errors;
  parse_sprite_text(s, "sprite a\nsize 3 3\nframe\nAAA\nframe\nNNN\nsprite b\nsize 5 1\nframe\nANANA\n", "f",
                    errors);
  // Parsing only fills the frames; the regions and pages read below come from this call.
  s.build_atlas();
  const auto* a = s.find("a");
  ASSERT_EQ(a->regions.size(), 2u);
  // The page is taken from the region itself, not assumed to be the first. The second frame's top
  // left pixel must be 'N', which the first frame does not contain.
  const auto& pg = s.pages[a->regions[1].page];
  EXPECT_EQ(pg.pixels[a->regions[1].y * pg.w + a->regions[1].x], 0xfff4f1e6u);
  EXPECT_NE(a->regions[0].x, a->regions[1].x);
}

// The baked type reaches the atlas: font_main's 'A' (8 x 16, bold) paints its rows into the
// letter's cell, and a space stays clear.
TEST(content, baked_glyphs_paint_their_cells) {
  asset_store a;
  std::vector<asset_error> errors;
  load_assets(a, TAMSOVAR_ASSET_DIR, errors);
  ASSERT_TRUE(errors.empty());
  const glyph_block& b = a.glyphs[static_cast<int>(font_id::main)];
  const atlas_page& pg = a.pages[b.first.page];
  auto ink = [&](uint32_t cp, int x, int y) {
    const int g = glyph_index(cp);
    // Cells run in rows of b.columns, one pixel apart both ways. With 16 columns of 8 x 16 cells,
    // glyph 33 is in column 1 of row 2, so it starts 9 right of and 34 below the first cell.
    const int cx = b.first.x + (g % b.columns) * (b.first.w + 1), cy = b.first.y + (g / b.columns) * (b.first.h + 1);
    return pg.pixels[static_cast<size_t>(cy + y) * pg.w + cx + x] == 0xffffffffu;
  };
  std::string rows;  // the letter as the baked file has it: rows 2 to 12
  // y stops before 12, so ten rows are read, 2 to 11, giving 80 characters to match the ten joined
  // strings below.
  for (int y = 2; y < 12; ++y)
    for (int x = 0; x < 8; ++x) rows += ink('A', x, y) ? '#' : '.';
  EXPECT_EQ(rows,
            ".#####.."
            "##...##."
            "##...##."
            "##...##."
            "##...##."
            "#######."
            "##...##."
            "##...##."
            "##...##."
            "##...##.");
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_FALSE(ink(' ', x, y));
}

TEST(content, glyph_file_faults_name_the_line) {
  // A correct header, put first so that the fault under test lies in the lines after it. Its 8 x
  // 16 cell makes a glyph 16 rows of 2 hex digits, hence the strings of 32.
  const std::string main_face = "face font_main 16 bold 8 16\n";
  struct fault_case {
    std::string text;
    int line;
    const char* words;
  } cases[] = {
      {"face font_main 16 normal 8 16\n", 1, "the game draws this face as 'face font_main 16 bold 8 16'"},
      {"face font_huge 40 bold 20 40\n", 1, "no such face"},
      {"41 00\n", 1, "a glyph before its face"},
      {main_face + "41 0000\n", 2, "16 rows of 2 hex digits"},
      {main_face + "2603 " + std::string(32, '0') + "\n", 2, "'2603' is no character"},
      {main_face + "41 " + std::string(31, '0') + "g\n", 2, "hex digits"},
      {main_face + "41 " + std::string(32, '0') + "\n41 " + std::string(32, '0') + "\n", 3, "second time"},
      {main_face + main_face, 2, "second time"},
      {main_face + "41 " + std::string(32, '0') + "\n", 1, "font_main lacks 190 characters"},
      {"", 0, "no face font_small"},
  };
  for (auto& c : cases) {
    asset_store s;
    std::vector<asset_error> errors;
    parse_glyph_text(s, c.text, "glyphs.txt", errors);
    // The whole list is searched, not just its first entry, because these short texts can raise
    // other faults too: a face with one glyph also lacks 190 characters.
    auto hit = std::find_if(errors.begin(), errors.end(),
                            [&](const asset_error& e) { return e.message.find(c.words) != std::string::npos; });
    ASSERT_NE(hit, errors.end()) << c.text << (errors.empty() ? "" : " gave: " + errors[0].message);
    // A fault in one glyph names that glyph's line, missing characters name the face's header, and
    // a face that is absent altogether has no line and gives 0.
    EXPECT_EQ(hit->line, c.line) << c.text;
    EXPECT_EQ(hit->file, "glyphs.txt");
  }
}

}  // namespace
}  // namespace tamsovar
