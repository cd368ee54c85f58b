#include "app/Sound.h"

#include <canberra.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

namespace tagwright {

namespace fs = std::filesystem;

SoundPlayer::~SoundPlayer() = default;

std::vector<std::string> SoundDirs() {
  std::vector<std::string> dirs;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) dirs.push_back((exe.parent_path() / ".." / "share" / "tagwright" / "sounds").lexically_normal().string());
#ifdef TAGWRIGHT_SOURCE_SOUNDS
  // A build tree has no share/ beside its binaries; the sources it was built from do.
  dirs.push_back(TAGWRIGHT_SOURCE_SOUNDS);
#endif
  return dirs;
}

std::string SoundFile(const std::string& name, const std::vector<std::string>& dirs) {
  if (name.empty() || name.find('/') != std::string::npos) return "";
  for (const std::string& dir : dirs) {
    const fs::path candidate = fs::path(dir) / (name + ".wav");
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
  }
  return "";
}

std::string SoundFile(const std::string& name) { return SoundFile(name, SoundDirs()); }

namespace {

std::uint32_t Le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t Le16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

}  // namespace

double WavSeconds(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return -1;
  in.seekg(0, std::ios::end);
  const auto fileSize = static_cast<std::uint64_t>(in.tellg());
  in.seekg(0);
  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), 12)) return -1;
  if (std::string(reinterpret_cast<char*>(riff), 4) != "RIFF" ||
      std::string(reinterpret_cast<char*>(riff) + 8, 4) != "WAVE")
    return -1;
  std::uint32_t byteRate = 0;
  // Walk the chunks: "fmt " must come before "data", and others (LIST, fact) are skipped.
  for (;;) {
    unsigned char head[8];
    if (!in.read(reinterpret_cast<char*>(head), 8)) return -1;
    const std::string id(reinterpret_cast<char*>(head), 4);
    const std::uint32_t size = Le32(head + 4);
    const auto start = static_cast<std::uint64_t>(in.tellg());
    if (id == "fmt ") {
      unsigned char fmt[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return -1;
      const std::uint16_t channels = Le16(fmt + 2);
      const std::uint32_t rate = Le32(fmt + 4);
      const std::uint16_t bits = Le16(fmt + 14);
      byteRate = rate * channels * ((bits + 7u) / 8u);
      if (byteRate == 0) return -1;
    } else if (id == "data") {
      if (byteRate == 0) return -1;
      // A writer that never went back to fill in the size leaves it too large: the file's
      // end is where the sound ends.
      const std::uint64_t bytes = std::min<std::uint64_t>(size, fileSize - start);
      return double(bytes) / byteRate;
    }
    in.seekg(static_cast<std::streamoff>(start + size + (size & 1u)));  // chunks are word-aligned
  }
}

std::string FallbackEventId(const std::string& name) {
  if (name == "start") return "service-login";
  if (name == "end") return "complete";  // a short "done" flourish, as the end chime is
  return "bell";
}

struct CanberraPlayer::Waiter {
  std::mutex mutex;
  std::condition_variable finished;
  unsigned id = 0;  // the play being waited for; callbacks of earlier plays are ignored
  bool done = false;
  int result = CA_SUCCESS;
};

namespace {

// Runs on libcanberra's player thread, or inside ca_context_cancel/destroy on ours.
void Finished(ca_context*, uint32_t id, int error, void* userdata) {
  auto* waiter = static_cast<CanberraPlayer::Waiter*>(userdata);
  {
    std::lock_guard lock(waiter->mutex);
    if (id != waiter->id || waiter->done) return;
    waiter->done = true;
    waiter->result = error;
  }
  waiter->finished.notify_all();
}

// libcanberra's ALSA backend plays on detached threads that report the end, then close the
// device and return through the backend's code. Ending the context unloads the backend and
// can pull that code from under a thread still returning, which crashes the program. Loaded
// backends are therefore marked never to be unloaded.
int KeepCanberraBackend(dl_phdr_info* info, size_t, void*) {
  const fs::path object = info->dlpi_name != nullptr ? info->dlpi_name : "";
  if (object.parent_path().filename().string().starts_with("libcanberra-")) {
    // Already loaded, so this only takes a reference and sets the never-unload mark.
    if (void* handle = dlopen(object.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
  }
  return 0;
}

// The theme's event sounds run up to about two seconds (service-login is the longest); their
// files are the theme's, so their length is not read, only bounded.
constexpr double kThemeSoundSeconds = 2.5;

}  // namespace

CanberraPlayer::CanberraPlayer(std::vector<std::string> dirs)
    : dirs_(std::move(dirs)), waiter_(std::make_unique<Waiter>()) {
  if (ca_context_create(&context_) != CA_SUCCESS) {
    context_ = nullptr;
    return;
  }
  ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Tagwright", CA_PROP_APPLICATION_ID, "tagwright",
                          CA_PROP_APPLICATION_ICON_NAME, "tagwright", nullptr);
}

CanberraPlayer::~CanberraPlayer() {
  if (context_ == nullptr) return;
  if (abandoned_) {
    // A play that outran its bound may still hang in the device, and destroying the context
    // would wait for it: the context and its waiter are left behind instead (one player
    // serves the whole run, so this happens at most once, at the program's end). They stay
    // reachable from a list that is never freed, so that a leak checker sees them as kept on
    // purpose rather than lost.
    struct LeftBehind {
      ca_context* context;
      Waiter* waiter;
    };
    static auto* const leftBehind = new std::vector<LeftBehind>;
    leftBehind->push_back({context_, waiter_.release()});
    return;
  }
  ca_context_destroy(context_);  // may still call Finished, so before waiter_ goes
}

bool CanberraPlayer::PlaySync(const std::string& name) {
  if (context_ == nullptr) return false;

  ca_proplist* props = nullptr;
  if (ca_proplist_create(&props) != CA_SUCCESS) return false;
  double seconds = 0;
  const std::string file = SoundFile(name, dirs_);
  if (!file.empty()) {
    seconds = WavSeconds(file);
    if (seconds < 0) {
      ca_proplist_destroy(props);
      return false;
    }
    ca_proplist_sets(props, CA_PROP_MEDIA_FILENAME, file.c_str());
  } else {
    // Our file is missing: the desktop's own event sound stands in for it.
    ca_proplist_sets(props, CA_PROP_EVENT_ID, FallbackEventId(name).c_str());
    seconds = kThemeSoundSeconds;
  }
  ca_proplist_sets(props, CA_PROP_MEDIA_ROLE, "event");
  ca_proplist_sets(props, CA_PROP_EVENT_DESCRIPTION, name == "end" ? "Tagwright ends" : "Tagwright starts");

  const unsigned id = nextId_++;
  {
    std::lock_guard lock(waiter_->mutex);
    waiter_->id = id;
    waiter_->done = false;
    waiter_->result = CA_SUCCESS;
  }
  // Without a server or device this fails at once (no driver, no device, not found).
  const int started = ca_context_play_full(context_, id, props, &Finished, waiter_.get());
  ca_proplist_destroy(props);
  if (started != CA_SUCCESS) return false;
  if (!backendKept_) {
    dl_iterate_phdr(&KeepCanberraBackend, nullptr);
    backendKept_ = true;
  }

  const auto bound = std::chrono::milliseconds(static_cast<long long>((seconds + 1.0) * 1000));
  std::unique_lock lock(waiter_->mutex);
  if (waiter_->finished.wait_for(lock, bound, [this] { return waiter_->done; })) return waiter_->result == CA_SUCCESS;
  lock.unlock();  // cancelling calls Finished, which takes the lock
  ca_context_cancel(context_, id);
  abandoned_ = true;
  return false;
}

}  // namespace tagwright
