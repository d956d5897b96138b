// ALSA's library, loaded the first time a sound is to be played rather than when the program
// starts: a run that sounds nothing (no sound device, or the tune left out) never pays for
// loading the library and relocating it, about half a millisecond of every start.
#pragma once

#include <alsa/asoundlib.h>

namespace machine {

// The ALSA calls the speaker makes.
struct AlsaLibrary {
  decltype(&snd_lib_error_set_handler) setErrorHandler;
  decltype(&snd_pcm_open) open;
  decltype(&snd_pcm_nonblock) nonblock;
  decltype(&snd_pcm_set_params) setParams;
  decltype(&snd_pcm_writei) writei;
  decltype(&snd_pcm_recover) recover;
  decltype(&snd_pcm_drain) drain;
  decltype(&snd_pcm_prepare) prepare;
  decltype(&snd_pcm_close) close;
};

// The library, loaded by the first call from any thread; null where it cannot be loaded or
// lacks a call, and the speaker then stays silent.
const AlsaLibrary* LoadedAlsa();

}  // namespace machine
