// The PC speaker on the sound card through ALSA. The calls only note the new state with the
// time it changed; a small audio thread, started at the first sound, renders the square
// wave of those changes (SpeakerRenderer) at their exact instants and writes it to the
// "default" device while the speaker is on, waking every few milliseconds meanwhile and
// sleeping while it is off. The device is opened without blocking and with ALSA's own
// messages silenced; where none can be opened the speaker is silent, and the tunes keep
// their timing, which the clock gives. ALSA's library is loaded only then (alsa_library.h),
// and where no device can exist at all (no sound card and no ALSA configuration that could
// name another device) ALSA is neither loaded nor asked, which spares each run the cost of
// loading it and reading its configuration.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "machine/speaker.h"
#include "machine/terminal/speaker_renderer.h"

namespace machine {

class AlsaSpeaker : public Speaker {
 public:
  static constexpr unsigned kSampleRate = 48000;

  AlsaSpeaker();
  // Switches the speaker off and waits until the sound has been written.
  ~AlsaSpeaker() override;
  AlsaSpeaker(const AlsaSpeaker&) = delete;
  AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;

  void setDivisor(std::uint16_t divisor) override;
  void on() override;
  void off() override;
  // Whether the speaker sounds where someone may hear it: it is on and a sound device may
  // exist.
  bool heard() const { return on_ && deviceMayExist_; }

 private:
  void change(std::uint16_t divisor, bool on);
  std::optional<std::vector<SpeakerState>> nextChanges(bool sounding);
  void run();

  bool deviceMayExist_;
  std::uint16_t divisor_ = 0;
  bool on_ = false;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<SpeakerState> changes_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace machine
