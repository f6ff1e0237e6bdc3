// Loads every sound (assets/sounds/*.snd) and music track (assets/music/*.mus) and renders
// them, at start, into the clips the audio service plays.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "platform/asset_error.h"
#include "platform/audio.h"
#include "platform/synth/score.h"

namespace tamsovar {

// Every sound and track the game asks for by name; a missing one is a content fault.
std::span<const std::string_view> required_clip_names();

// Parses every score file under assets_dir; faults go to `errors` (file paths relative to
// assets_dir). A name defined twice, or a required name missing, is a fault too.
std::vector<synth::score> load_scores(const std::filesystem::path& assets_dir,
                                      std::vector<asset_error>& errors);

// Renders scores to clips, in the order given (several at a time: each is independent).
std::vector<audio_clip> render_clips(const std::vector<synth::score>& scores);

// load_scores then render_clips.
std::vector<audio_clip> load_audio(const std::filesystem::path& assets_dir,
                                   std::vector<asset_error>& errors);

}  // namespace tamsovar
