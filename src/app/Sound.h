#pragma once
// The start and end chimes, played to their end before the caller goes on. Playing is a step
// that may fail harmlessly: a player answers false and the caller carries on without sound.
#include <memory>
#include <string>
#include <vector>

struct ca_context;

namespace tagwright {

class SoundPlayer {
 public:
  virtual ~SoundPlayer();
  // Plays the named sound ("start" or "end") and returns when it has ended: true when it
  // played to its end, false when it could not be played at all.
  virtual bool PlaySync(const std::string& name) = 0;
};

// Where the sound files are looked for, in order: <dir of the executable>/../share/tagwright/
// sounds (the installed layout), then the source tree's sounds/ (running from a build tree).
std::vector<std::string> SoundDirs();

// The path of <name>.wav in the first of `dirs` that has it, or "" when none has.
std::string SoundFile(const std::string& name, const std::vector<std::string>& dirs);
std::string SoundFile(const std::string& name);

// The length of a PCM WAV file in seconds, from its header; a negative number when the file
// cannot be read as one.
double WavSeconds(const std::string& path);

// The desktop's event sound that stands in for a missing file (freedesktop sound theme names).
std::string FallbackEventId(const std::string& name);

// Plays through libcanberra, on whichever backend it picks (PulseAudio, ALSA, ...). Without
// a sound server or device every play answers false within milliseconds; a play never takes
// longer than the sound and one second.
class CanberraPlayer : public SoundPlayer {
 public:
  explicit CanberraPlayer(std::vector<std::string> dirs = SoundDirs());
  ~CanberraPlayer() override;
  CanberraPlayer(const CanberraPlayer&) = delete;
  CanberraPlayer& operator=(const CanberraPlayer&) = delete;

  bool PlaySync(const std::string& name) override;

  struct Waiter;

 private:
  std::vector<std::string> dirs_;
  ca_context* context_ = nullptr;
  // Lives as long as the context, so that a late callback of a cancelled play finds it.
  std::unique_ptr<Waiter> waiter_;
  unsigned nextId_ = 1;
  bool abandoned_ = false;    // a play outran its bound and was cancelled
  bool backendKept_ = false;  // libcanberra's backend is marked never to be unloaded
};

}  // namespace tagwright
