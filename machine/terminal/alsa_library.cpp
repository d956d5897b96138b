// The library is loaded by its run-time name (the soname the package depends on) and stays
// loaded until the program ends.
#include "machine/terminal/alsa_library.h"

#include <dlfcn.h>

#include <optional>

namespace machine {
namespace {

constexpr const char* kLibraryName = "libasound.so.2";

// Finds one call of the library; false when it lacks it.
template <class Call>
bool Find(void* library, const char* name, Call& call) {
  call = reinterpret_cast<Call>(dlsym(library, name));
  return call != nullptr;
}

std::optional<AlsaLibrary> Load() {
  void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  AlsaLibrary alsa{};
  const bool complete = Find(library, "snd_lib_error_set_handler", alsa.setErrorHandler) &&
                        Find(library, "snd_pcm_open", alsa.open) &&
                        Find(library, "snd_pcm_nonblock", alsa.nonblock) &&
                        Find(library, "snd_pcm_set_params", alsa.setParams) &&
                        Find(library, "snd_pcm_writei", alsa.writei) &&
                        Find(library, "snd_pcm_recover", alsa.recover) &&
                        Find(library, "snd_pcm_drain", alsa.drain) &&
                        Find(library, "snd_pcm_prepare", alsa.prepare) &&
                        Find(library, "snd_pcm_close", alsa.close);
  if (!complete) return std::nullopt;
  return alsa;
}

}  // namespace

const AlsaLibrary* LoadedAlsa() {
  static const std::optional<AlsaLibrary> alsa = Load();
  return alsa ? &*alsa : nullptr;
}

}  // namespace machine
