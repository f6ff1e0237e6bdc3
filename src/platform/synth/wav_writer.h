// Writes clips as 16-bit mono PCM WAV files (for `tamsovar --export-audio DIR`).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace tamsovar {

// The complete file image of one clip.
std::vector<unsigned char> wav_bytes(const audio_clip& clip);

// Writes DIR/NAME.wav for every clip; false (with `error` set) on the first failure.
bool export_wavs(const std::filesystem::path& dir, const std::vector<audio_clip>& clips, std::string& error);

}  // namespace tamsovar
