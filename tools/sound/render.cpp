// Renders every effect and music track of content/sound into WAV files at build time, so the
// game plays them from disk and never synthesises while it runs:
//   nookwell_sound <content/sound> <out dir> <stamp file>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/Synth.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  const std::filesystem::path part = path.string() + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(part, path, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <content/sound> <out dir> <stamp file>\n", argv[0]);
    return 2;
  }
  nw::synth::Library library;
  std::string error;
  if (!library.LoadDirectory(argv[1], &error)) {
    std::fprintf(stderr, "sound: %s\n", error.c_str());
    return 1;
  }
  const std::filesystem::path out = argv[2];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  for (const std::string& name : library.Names()) {
    const nw::synth::Pcm* pcm = library.Render(name);
    if (!pcm || !WriteFile(out / (name + ".wav"), nw::synth::ToWav(*pcm))) {
      std::fprintf(stderr, "sound: cannot render %s into %s\n", name.c_str(), out.c_str());
      return 1;
    }
    library.ClearCache();
  }
  std::ofstream(argv[3]) << library.Names().size() << " clips\n";
  return 0;
}
