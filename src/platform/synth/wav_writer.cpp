/*
 * Turns clips into WAV files: each clip becomes a complete byte image in memory, which is then
 * written out in one go. The byte helpers append to the end of a vector, so the calls that build
 * the image must stay in file order.
 */
#include "platform/synth/wav_writer.h"

#include <cstdint>
#include <fstream>

namespace tamsovar {
namespace {

void put16(std::vector<unsigned char>& b, uint32_t v) {
  b.push_back(static_cast<unsigned char>(v & 0xff));
  b.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}
void put32(std::vector<unsigned char>& b, uint32_t v) {
  put16(b, v & 0xffff);
  put16(b, v >> 16);
}
// The array size makes a tag of another length fail to compile; the literal's closing NUL is not
// written.
void put_tag(std::vector<unsigned char>& b, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(tag[i]));
}

}  // namespace

std::vector<unsigned char> wav_bytes(const audio_clip& clip) {
  const uint32_t data_size = static_cast<uint32_t>(clip.samples.size() * 2);
  const uint32_t rate = static_cast<uint32_t>(clip.rate);
  std::vector<unsigned char> b;
  b.reserve(44 + data_size);
  put_tag(b, "RIFF");
  // Counts the bytes after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header,
  // then the samples. Three samples give 42 here and a 50-byte file.
  put32(b, 36 + data_size);
  put_tag(b, "WAVE");
  put_tag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, 1);  // mono
  put32(b, rate);
  put32(b, rate * 2);  // bytes per second
  put16(b, 2);         // bytes per frame
  put16(b, 16);        // bits per sample
  put_tag(b, "data");
  put32(b, data_size);
  for (int16_t s : clip.samples) put16(b, static_cast<uint16_t>(s));  // little-endian on every host
  return b;
}

bool export_wavs(const std::filesystem::path& dir, const std::vector<audio_clip>& clips, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = dir.string() + ": " + ec.message();
    return false;
  }
  for (const audio_clip& clip : clips) {
    const std::filesystem::path path = dir / (clip.name + ".wav");
    const std::vector<unsigned char> bytes = wav_bytes(clip);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a late write error shows in the test below.
    out.close();
    if (!out) {
      error = path.string() + ": cannot be written";
      return false;
    }
  }
  return true;
}

}  // namespace tamsovar
