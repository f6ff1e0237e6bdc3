// Content loaded at start: the palette, every sprite (pixels, origin, collision box,
// animation speed) and the sound clips' scores and lengths. The core loads it so sizes are known
// headless; only the SDL backend turns it into textures and sound buffers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/asset_error.h"
#include "platform/audio.h"
#include "platform/synth/score.h"

namespace tamsovar {

// 0xAARRGGBB; alpha 0 is transparent.
using pixel = uint32_t;

struct atlas_region {
  int page = 0;
  int x = 0, y = 0, w = 0, h = 0;
};

struct sprite_asset {
  std::string name;
  std::string file;
  int line = 0;
  int w = 0, h = 0;                                    // art pixels
  double origin_x = 0, origin_y = 0;                   // art pixels
  int bbox_l = 0, bbox_t = 0, bbox_r = 0, bbox_b = 0;  // art pixels, right/bottom exclusive
  double speed = 0;                                    // frames advanced per game frame at image_speed 1
  double scale = 2;                                    // logical pixels per art pixel
  std::vector<std::vector<pixel>> frames;              // w*h each
  std::vector<atlas_region> regions;                   // where each frame sits in the atlas
  // The box's edges from the origin in art pixels (bbox less origin), worked out when the
  // sprite joins its store (asset_store::add_sprite): every box test reads them.
  double box_l = 0, box_t = 0, box_r = 0, box_b = 0;
  int frame_count() const { return static_cast<int>(frames.size()); }
  double width() const { return w * scale; }   // logical
  double height() const { return h * scale; }  // logical
};

// The fonts of the game: Terminus bitmap faces at fixed pixel sizes (monospace), baked into
// glyphs.txt by tools/glyphs.py; the game never opens a font file.
enum class font_id { small, main, large, title, tiny, count };  // tiny: 6 x 12, the card faces' type
struct font_face {
  const char* name;  // font_small ...
  int size;          // the strike's pixel size
  bool bold;
  int cell_w, cell_h;  // advance and line height in logical pixels
};
const font_face& font_info(font_id f);

struct glyph_block {
  font_id font;
  atlas_region first;  // cell of the first glyph; cells run left to right, row by row
  int columns = 0;
};
// Characters the atlas holds a cell for: printable ASCII and Latin-1.
int glyph_index(uint32_t codepoint);  // -1 if none
constexpr int glyph_count = 95 + 96;

struct atlas_page {
  int w = 0, h = 0;
  std::vector<pixel> pixels;
};

class asset_store {
 public:
  std::vector<pixel> palette_colors;
  std::unordered_map<char, pixel> palette;
  std::vector<std::unique_ptr<sprite_asset>> sprites;
  std::vector<audio_clip> clips;     // names and lengths; samples only once rendered
  std::vector<synth::score> scores;  // what the clips are rendered from
  std::vector<atlas_page> pages;
  glyph_block glyphs[static_cast<int>(font_id::count)];
  // Each face's cells as baked (glyphs.txt): cell_h rows per glyph in glyph_index order, a
  // row's leftmost pixel in bit cell_w - 1. Kept only while pixels are (keep_pixels).
  std::vector<uint32_t> glyph_rows[static_cast<int>(font_id::count)];
  atlas_region white;  // a 2 x 2 block of white, for untextured shapes

  // nullptr when there is no such sprite; the name is then remembered, so a test can prove
  // every sprite the code asks for exists. Games on several threads may share one store.
  const sprite_asset* sprite(std::string_view name) const;
  std::vector<std::string> missing() const;
  const sprite_asset* find(std::string_view name) const;  // asks without remembering

  const sprite_asset* add_sprite(std::unique_ptr<sprite_asset> s);
  // Packs every frame into the atlas pages; the pages then hold the pixels and the sprites'
  // own frames keep only their count (unless paint_pages is false: see there).
  void build_atlas();
  // Rows y0 .. y0 + rows of a page as they are packed (glyph cells included), into out
  // (the page's width times the rows). Reads the painted page, or the frames while the
  // pages are not painted.
  void compose_band(int page, int y0, int rows, pixel* out) const;
  // Frees the pixels of the pages and frames (once they are on the GPU); sizes and regions stay.
  void release_pixels();

  // False where nothing is drawn (silent, windowless runs): sprites and the atlas are laid out
  // with every size and region, but no pixel is kept.
  bool keep_pixels = true;
  // False where the pages go to the GPU straight from the sprites' frames, a band at a time
  // (compose_band): no whole page is painted, and the frames stay until release_pixels.
  bool paint_pages = true;

 private:
  // asked by a view of the name: no string is made for a look-up
  struct name_hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, const sprite_asset*, name_hash, std::equal_to<>> by_name_;
  std::unique_ptr<std::mutex> missing_lock_ = std::make_unique<std::mutex>();  // keeps the store movable
  mutable std::vector<std::string> missing_;
};

// A sprite a kind shows by name again and again (a pose per mode): looked up by its name the
// first time it is asked for, the pointer after that.
class named_sprite {
 public:
  explicit constexpr named_sprite(std::string_view name) : name_(name) {}
  const sprite_asset* get(const asset_store& a) {
    if (!looked_) s_ = a.sprite(name_), looked_ = true;
    return s_;
  }

 private:
  std::string_view name_;
  const sprite_asset* s_ = nullptr;
  bool looked_ = false;
};

// The whole of a file; false when it cannot be read. One read, no stream: the browser's file
// system answers a stream a byte at a time.
bool read_whole_file(const std::filesystem::path& path, std::string& out);

// Loads assets_dir/glyphs.txt into glyph_rows. Faults go to errors with the line; a face that
// is missing or faulty draws no text.
void load_glyphs(asset_store& store, const std::filesystem::path& assets_dir, std::vector<asset_error>& errors);
// Parses the text of a glyphs.txt (exposed for tests).
void parse_glyph_text(asset_store& store, std::string_view text, const std::string& file,
                      std::vector<asset_error>& errors);

// Loads assets_dir/palette.txt and every assets_dir/sprites/*.spr. Faults go to errors with
// file and line; a faulty sprite is skipped, the rest load.
void load_sprites(asset_store& store, const std::filesystem::path& assets_dir, std::vector<asset_error>& errors);
// Parses one .spr text (exposed for tests).
void parse_sprite_text(asset_store& store, std::string_view text, const std::string& file,
                       std::vector<asset_error>& errors);

// Everything: palette, sprites, glyphs, atlas, and the sound scores with their clips' lengths. The
// clips' samples are rendered only where sound is played (render_clips, clip_loader).
void load_assets(asset_store& store, const std::filesystem::path& assets_dir, std::vector<asset_error>& errors);

// Where the content lives: $TAMSOVAR_ASSETS, then ../share/tamsovar from the program's
// folder (as installed), then assets/ beside or above the program, then the source tree the
// program was built from.
std::filesystem::path find_assets_dir(const char* argv0);

}  // namespace tamsovar
