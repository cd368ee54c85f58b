// The chimes played through libcanberra's ALSA backend into an ALSA device that writes what
// it is given to a WAV file, so the test hears what a loudspeaker would have been sent.
#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TestFolder.h"
#include "app/Sound.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The samples of a WAV file: what follows its "data" chunk header.
std::string WavData(const fs::path& p) {
  const std::string bytes = ReadFile(p);
  const auto at = bytes.find("data");
  return at == std::string::npos ? std::string() : bytes.substr(at + 8);
}

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Every test gets a home of its own whose .asoundrc chooses the ALSA default device, and
// libcanberra is held to its ALSA backend, whatever sound server the machine runs.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // XDG_DATA_HOME and XDG_DATA_DIRS: where libcanberra looks for the desktop's sound theme.
    home_.BecomeHome();
    home_.Environment().Set("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    home_.Environment().Unset("ALSA_CONFIG_PATH");
    home_.Environment().Set("CANBERRA_DRIVER", "alsa");
    home_.Environment().Unset("CANBERRA_DEVICE");
    // ALSA reads its configuration once per process, and a player given up on keeps it;
    // this test's .asoundrc must be read afresh.
    snd_config_update_free_global();
  }

  void DeviceWritesToFile() {
    std::ofstream(home_ / ".asoundrc") << "pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \""
                                       << captured_.string() << "\"\n  format \"wav\"\n}\n";
  }
  void NoDevice() {
    std::ofstream(home_ / ".asoundrc") << "pcm.!default {\n  type hw\n  card \"NoSuchSoundCard\"\n}\n";
  }

  testing::TestFolder home_{"sound"};
  fs::path captured_ = home_ / "captured.wav";
};

TEST_F(SoundTest, BothChimesAreShortPcmFilesFoundFromTheBuildTree) {
  for (const char* name : {"start", "end"}) {
    const std::string path = SoundFile(name);
    ASSERT_FALSE(path.empty()) << name;
    EXPECT_EQ(fs::path(path).filename(), std::string(name) + ".wav");
    EXPECT_NEAR(WavSeconds(path), 0.6, 0.05) << path;
    const std::string bytes = ReadFile(path);
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(bytes[22], 1) << "mono";
    EXPECT_EQ(bytes[34], 16) << "16-bit";
  }
  EXPECT_EQ(SoundFile("no-such-sound"), "");
  EXPECT_EQ(SoundFile("../start"), "");
}

TEST_F(SoundTest, TheInstalledLayoutBesideTheExecutableIsLookedInFirst) {
  const auto dirs = SoundDirs();
  ASSERT_FALSE(dirs.empty());
  const fs::path exeDir = fs::read_symlink("/proc/self/exe").parent_path();
  EXPECT_EQ(fs::path(dirs.front()), (exeDir.parent_path() / "share" / "tagwright" / "sounds").lexically_normal());

  fs::create_directories(home_ / "a");
  fs::create_directories(home_ / "b");
  std::ofstream(home_ / "b" / "start.wav") << "x";
  EXPECT_EQ(SoundFile("start", {(home_ / "a").string(), (home_ / "b").string()}), (home_ / "b" / "start.wav").string());
  std::ofstream(home_ / "a" / "start.wav") << "x";
  EXPECT_EQ(SoundFile("start", {(home_ / "a").string(), (home_ / "b").string()}), (home_ / "a" / "start.wav").string());
}

class ChimeTest : public SoundTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ChimeTest, PlaysToItsEndOnTheDevice) {
  DeviceWritesToFile();
  const std::string file = SoundFile(GetParam());
  ASSERT_FALSE(file.empty());
  const double length = WavSeconds(file);

  {
    CanberraPlayer player;
    const auto start = Clock::now();
    EXPECT_TRUE(player.PlaySync(GetParam()));
    EXPECT_LT(SecondsSince(start), length + 1.0);
  }  // libcanberra closes the device after it reports the end; its context's end waits for that

  // The device was sent the whole chime, sample for sample.
  ASSERT_TRUE(fs::exists(captured_));
  EXPECT_NEAR(WavSeconds(captured_.string()), length, 0.01);
  EXPECT_EQ(WavData(captured_), WavData(file));
}

INSTANTIATE_TEST_SUITE_P(StartAndEnd, ChimeTest, ::testing::Values("start", "end"),
                         [](const auto& test) { return std::string(test.param); });

TEST_F(SoundTest, AMissingFilePlaysTheDesktopsEventSoundInstead) {
  DeviceWritesToFile();
  const fs::path empty = home_ / "no-sounds";
  fs::create_directories(empty);
  bool played = false;
  double took = 0;
  {
    CanberraPlayer player({empty.string()});
    const auto start = Clock::now();
    played = player.PlaySync("start");
    took = SecondsSince(start);
  }
  if (fs::exists("/usr/share/sounds/freedesktop/stereo/service-login.oga")) {
    EXPECT_TRUE(played);
    EXPECT_LT(took, 2.5 + 1.0);  // the theme sound's bound and a second
    // service-login runs 2.18 s.
    ASSERT_TRUE(fs::exists(captured_));
    EXPECT_NEAR(WavSeconds(captured_.string()), 2.18, 0.05);
  } else {
    EXPECT_FALSE(played);
    EXPECT_LT(took, 1.0);
  }
}

TEST_F(SoundTest, WithoutADeviceEveryPlayFailsAtOnce) {
  NoDevice();
  const fs::path empty = home_ / "no-sounds";
  fs::create_directories(empty);
  CanberraPlayer player;
  CanberraPlayer withoutFiles({empty.string()});

  const auto start = Clock::now();
  EXPECT_FALSE(player.PlaySync("start"));
  EXPECT_FALSE(player.PlaySync("end"));
  EXPECT_FALSE(withoutFiles.PlaySync("start"));
  EXPECT_LT(SecondsSince(start), 1.0);
  EXPECT_FALSE(fs::exists(captured_));
}

TEST_F(SoundTest, WithoutASoundSystemEveryPlayFailsAtOnce) {
  DeviceWritesToFile();
  home_.Environment().Set("CANBERRA_DRIVER", "no-such-driver");
  CanberraPlayer player;

  const auto start = Clock::now();
  EXPECT_FALSE(player.PlaySync("start"));
  EXPECT_LT(SecondsSince(start), 1.0);
  EXPECT_FALSE(fs::exists(captured_));
}

TEST_F(SoundTest, ADeviceThatStallsIsGivenUpAfterTheSoundAndASecond) {
  // The device writes into a pipe that nobody empties, so it takes a few samples and then
  // stops for good, as a hung sound card would.
  const fs::path pipe = home_ / "stalled";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  fcntl(reader, F_SETPIPE_SZ, 4096);
  captured_ = pipe;
  DeviceWritesToFile();
  const double length = WavSeconds(SoundFile("start"));

  {
    CanberraPlayer player;
    const auto start = Clock::now();
    EXPECT_FALSE(player.PlaySync("start"));
    const double took = SecondsSince(start);
    EXPECT_GE(took, length + 1.0 - 0.05);
    EXPECT_LT(took, length + 1.0 + 1.0);
  }

  // Emptying the pipe lets the cancelled player finish and close it.
  const auto start = Clock::now();
  fcntl(reader, F_SETFL, 0);
  char buffer[4096];
  while (read(reader, buffer, sizeof buffer) > 0) {}
  close(reader);
  EXPECT_LT(SecondsSince(start), 5.0);
}

TEST(WavSecondsTest, ReadsTheLengthFromTheHeaderAndRefusesOtherFiles) {
  testing::TestFolder dir("wav");
  EXPECT_LT(WavSeconds(dir.Write("text.wav", "not a sound")), 0);
  EXPECT_LT(WavSeconds(dir.Path("absent.wav")), 0);
}

}  // namespace
}  // namespace tagwright
