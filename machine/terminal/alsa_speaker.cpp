// The audio thread takes the queued changes in batches and hands them to a SoundStream,
// which renders them and writes the samples. While the speaker sounds, the thread wakes
// every kWriteInterval to render and write the time that has passed; the device's buffer
// (kLatency) covers the gaps. When the speaker goes off the stream is drained, so the
// device plays out what it holds and is ready for the next sound.
#include "machine/terminal/alsa_speaker.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "machine/terminal/alsa_library.h"

namespace machine {
namespace {

constexpr std::chrono::milliseconds kWriteInterval{5};
constexpr unsigned kLatencyMicroseconds = 50000;
constexpr std::int16_t kAmplitude = 6000;

void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The default playback device set up for 16-bit mono, or null where there is none.
snd_pcm_t* OpenDevice(const AlsaLibrary& alsa) {
  alsa.setErrorHandler(SilentAlsaError);
  snd_pcm_t* device = nullptr;
  if (alsa.open(&device, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
    return nullptr;
  }
  if (alsa.nonblock(device, 0) < 0 ||
      alsa.setParams(device, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                     AlsaSpeaker::kSampleRate, 1, kLatencyMicroseconds) < 0) {
    alsa.close(device);
    return nullptr;
  }
  return device;
}

class SoundStream {
 public:
  SoundStream()
      : alsa_(LoadedAlsa()),
        device_(alsa_ ? OpenDevice(*alsa_) : nullptr),
        renderer_(AlsaSpeaker::kSampleRate, kAmplitude) {}
  ~SoundStream() {
    if (device_) alsa_->close(device_);
  }
  SoundStream(const SoundStream&) = delete;
  SoundStream& operator=(const SoundStream&) = delete;

  bool sounding() const { return renderer_.on(); }

  void play(const std::vector<SpeakerState>& changes) {
    for (const SpeakerState& change : changes) {
      bool wasOn = renderer_.on();
      renderer_.apply(change, samples_);
      if (wasOn && !renderer_.on()) finishSound();
    }
    renderer_.renderUntil(std::chrono::steady_clock::now(), samples_);
    write();
  }

 private:
  void write() {
    std::size_t done = 0;
    while (device_ && done < samples_.size()) {
      snd_pcm_sframes_t written =
          alsa_->writei(device_, samples_.data() + done, samples_.size() - done);
      if (written > 0) {
        done += std::size_t(written);
      } else if (written == 0 || alsa_->recover(device_, int(written), 1) < 0) {
        break;
      }
    }
    samples_.clear();
  }

  void finishSound() {
    write();
    if (device_ && alsa_->drain(device_) == 0) alsa_->prepare(device_);
  }

  const AlsaLibrary* alsa_;
  snd_pcm_t* device_;  // null where there is none: the sound is then only rendered
  SpeakerRenderer renderer_;
  std::vector<std::int16_t> samples_;
};

// A sound card, or an ALSA configuration that may lead to a file or a sound server.
bool SoundDeviceMayExist() {
  namespace fs = std::filesystem;
  std::error_code ignored;
  const char* home = std::getenv("HOME");
  return std::getenv("ALSA_CONFIG_PATH") != nullptr || fs::exists("/dev/snd", ignored) ||
         fs::exists("/etc/asound.conf", ignored) ||
         (home != nullptr && fs::exists(fs::path(home) / ".asoundrc", ignored));
}

}  // namespace

AlsaSpeaker::AlsaSpeaker() : deviceMayExist_(SoundDeviceMayExist()) {}

AlsaSpeaker::~AlsaSpeaker() {
  if (!thread_.joinable()) return;
  off();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void AlsaSpeaker::setDivisor(std::uint16_t divisor) { change(divisor, on_); }

void AlsaSpeaker::on() { change(divisor_, true); }

void AlsaSpeaker::off() { change(divisor_, false); }

void AlsaSpeaker::change(std::uint16_t divisor, bool on) {
  SpeakerState state{std::chrono::steady_clock::now(), divisor, on};
  bool wasOn = std::exchange(on_, on);
  divisor_ = divisor;
  if ((!on && !wasOn) || !deviceMayExist_) return;
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  {
    std::lock_guard lock(mutex_);
    changes_.push_back(state);
  }
  wake_.notify_one();
}

// The changes queued since the last call; empty after kWriteInterval while the speaker
// sounds. Nothing once the speaker is to stop and has nothing left to play.
std::optional<std::vector<SpeakerState>> AlsaSpeaker::nextChanges(bool sounding) {
  std::unique_lock lock(mutex_);
  auto ready = [this] { return stopping_ || !changes_.empty(); };
  if (sounding) {
    wake_.wait_for(lock, kWriteInterval, ready);
  } else {
    wake_.wait(lock, ready);
  }
  if (changes_.empty() && stopping_ && !sounding) return std::nullopt;
  return std::exchange(changes_, {});
}

void AlsaSpeaker::run() {
  SoundStream stream;
  while (auto changes = nextChanges(stream.sounding())) stream.play(*changes);
}

}  // namespace machine
