// The lines file beside the settings file: what it keeps and how it reads back, what a missing
// one leaves (the lines the law asks for), and that the settings file stays as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <set>
#include <string>

#include "TestFolder.h"
#include "settings/LinesFile.h"
#include "settings/SettingsFile.h"

namespace tagwright {
namespace {

// A folder of the test's own, removed however the test ends.
class LinesFileTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return folder_.Path(name); }
  std::set<std::string> Listing() const { return folder_.Listing(); }
  // What a file holds, byte for byte (an absolute path, or one inside the folder).
  std::string ReadFile(const std::string& path) const { return folder_.Read(path); }

  testing::TestFolder folder_{"lines"};
};

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

// Settings whose every field of the lines file differs from a new window's.
TicketSettings EveryLineChanged() {
  TicketSettings s = TicketSettings::Loaded();
  for (const TextLineFields* line : {&fields::PriorPrice, &fields::Reduction, &fields::UnitPrice, &fields::Promotion}) {
    s.Set(line->on, s.Check(line->on) == 1 ? 0 : 1);
    s.Set(line->words, "Günstigster Preis der letzten 30 Tage: " + std::to_string(line->on.index));
    s.Set(line->below, "Script");
    s.Set(line->asAbove, 0);
    s.Set(line->font.name, "DejaVu Serif");
    s.Set(line->font.size, "9.5");
    s.Set(line->font.color, "4");
    s.Set(line->font.bold, s.Check(line->font.bold) == 1 ? 0 : 1);
    s.Set(line->font.italic, 2);
  }
  s.Set(fields::CodeKind, "QR with GS1 Digital Link");
  s.Set(fields::CodeModule, "0,6");
  s.Set(fields::CodePlace, "At Left and Top");
  s.Set(fields::CodeLeft, "1200");
  s.Set(fields::CodeTop, "-40");
  return s;
}

TEST(LinesFilePath, StandsBesideTheSettingsFile) {
  const struct {
    std::string_view settings, lines;
  } cases[] = {
      {"VomoSett.txt", "VomoSett-lines.txt"}, {"/home/shop/VomoSett.txt", "/home/shop/VomoSett-lines.txt"},
      {"shop.v2.txt", "shop.v2-lines.txt"},   {"/srv/till.d/settings", "/srv/till.d/settings-lines"},
      {".settings", ".settings-lines"},       {"dir/.settings", "dir/.settings-lines"},
  };
  for (const auto& c : cases) EXPECT_EQ(LinesFilePath(c.settings), c.lines) << c.settings;
}

// Where no lines file exists yet a ticket shows what the law asks for: a reduced ticket its prior
// price and an item its unit price, each below its price, in that price's font at two thirds of
// its size; the reduction, the promotion and the 2D code are off.
TEST_F(LinesFileTest, WithoutTheFileTheLawsLinesAreOn) {
  WriteFile(Path("VomoSett.txt"), "\"900\"\r\n");
  TicketSettings settings = TicketSettings::Loaded();
  ASSERT_EQ(RestoreSettings(settings, Path("VomoSett.txt")).outcome, RestoreOutcome::Restored);
  const LinesRestored restored = RestoreLines(settings, Path("VomoSett.txt"));
  EXPECT_EQ(restored.outcome, RestoreOutcome::NotOpened);
  EXPECT_TRUE(restored.changed.none());
  EXPECT_EQ(settings.Text(fields::LSM), "900");
  for (const TextLineFields* law : {&fields::PriorPrice, &fields::UnitPrice}) {
    EXPECT_TRUE(settings.On(law->on));
    EXPECT_EQ(settings.Text(law->below), "Its price");
    EXPECT_TRUE(settings.On(law->asAbove));
  }
  EXPECT_EQ(settings.Text(fields::PriorPrice.words), "Lowest price of the last 30 days:");
  EXPECT_FALSE(settings.On(fields::Reduction.on));
  EXPECT_FALSE(settings.On(fields::Promotion.on));
  EXPECT_EQ(settings.Text(fields::CodeKind), "None");
}

// Save writes both files; the settings file is the same line, byte for byte, whatever the lines
// hold, and the lines come back whole into a new window.
TEST_F(LinesFileTest, ARoundTripKeepsEveryLineAndLeavesTheSettingsFileAsItWas) {
  const TicketSettings saved = EveryLineChanged();
  ASSERT_EQ(FormatSettingsLine(saved).bytes, FormatSettingsLine(TicketSettings::Loaded()).bytes);
  const std::string path = Path("VomoSett.txt");
  ASSERT_EQ(SaveSettings(saved, path).problem, std::nullopt);
  ASSERT_EQ(SaveLines(saved, path), std::nullopt);
  EXPECT_EQ(Listing(), (std::set<std::string>{"VomoSett.txt", "VomoSett-lines.txt"}));
  EXPECT_EQ(ReadFile(path), FormatSettingsLine(TicketSettings::Loaded()).bytes);

  TicketSettings restored = TicketSettings::Loaded();
  ASSERT_EQ(RestoreSettings(restored, path).outcome, RestoreOutcome::Restored);
  const LinesRestored lines = RestoreLines(restored, path);
  EXPECT_EQ(lines.outcome, RestoreOutcome::Restored);
  EXPECT_EQ(restored, saved);
  EXPECT_EQ(lines.changed.count(), static_cast<std::size_t>(kLinesFieldCount));
  const std::string text = ReadFile(Path("VomoSett-lines.txt"));
  EXPECT_NE(text.find("\nCodeKind=QR with GS1 Digital Link\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nCodeModule=0,6\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("LSM="), std::string::npos) << "the settings file's fields stay in the settings file";
}

TEST_F(LinesFileTest, ReadsWhatItKnowsAndPassesOverTheRest) {
  const std::string text =
      "# written by hand\r\n"
      "PriorWords=Niedrigster Preis (30 Tage):\r\n"
      "PriorOn=0\n"
      "UnitBelow=Sideways\n"   // no such place: kept
      "ReductionOn=7\n"        // no such check: kept
      "ReductionWords=a=b\n"   // the first "=" ends the name
      "LSM=9000\n"             // the settings file's own
      "LaterProgramsLine=1\n"  // a name of a later program
      "PromotionOn\n"          // no value
      "CodeKind=GS1 DataMatrix\n"
      "CodeKind=None\n"  // the last one stands
      "CodeLeft=";       // a last line without its end
  TicketSettings settings = TicketSettings::Loaded();
  const FieldSet changed = ApplyLinesFile(text, settings);
  EXPECT_EQ(settings.Text(fields::PriorPrice.words), "Niedrigster Preis (30 Tage):");
  EXPECT_EQ(settings.Check(fields::PriorPrice.on), 0);
  EXPECT_EQ(settings.Text(fields::UnitPrice.below), "Its price");
  EXPECT_EQ(settings.Check(fields::Reduction.on), 0);
  EXPECT_EQ(settings.Text(fields::Reduction.words), "a=b");
  EXPECT_EQ(settings.Text(fields::LSM), "500");
  EXPECT_EQ(settings.Check(fields::Promotion.on), 0);
  EXPECT_EQ(settings.Text(fields::CodeKind), "None");
  EXPECT_EQ(settings.Text(fields::CodeLeft), "");
  FieldSet expected;
  // CodeKind was set and set back.
  for (const std::uint8_t i : {fields::PriorPrice.words.index, fields::PriorPrice.on.index,
                               fields::Reduction.words.index, fields::CodeKind.index, fields::CodeLeft.index})
    expected.set(i);
  EXPECT_EQ(changed, expected);
}

TEST_F(LinesFileTest, ALineBreakInATextIsWrittenAsABlank) {
  TicketSettings settings = TicketSettings::Loaded();
  settings.Set(fields::Promotion.words, "Offer\r\nvalid");
  ASSERT_EQ(SaveLines(settings, Path("VomoSett.txt")), std::nullopt);
  TicketSettings restored = TicketSettings::Loaded();
  RestoreLines(restored, Path("VomoSett.txt"));
  EXPECT_EQ(restored.Text(fields::Promotion.words), "Offer  valid");
  EXPECT_EQ(restored.Check(fields::Promotion.on), 0);
}

TEST_F(LinesFileTest, AFileThatCannotBeWrittenIsNamed) {
  const std::string path = Path("no/such/VomoSett.txt");
  const MaybeProblem problem = SaveLines(TicketSettings::Loaded(), path);
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->reason, Problem::Reason::Output);
  EXPECT_EQ(problem->text, Path("no/such/VomoSett-lines.txt") + " could not be written: No such file or directory");
}

// A damaged file of more than the most read costs no memory: what lies beyond is not read.
TEST_F(LinesFileTest, NothingBeyondTheMostBytesIsRead) {
  std::string text(kMostLinesFileBytes - 10, 'x');
  text += "\nPriorOn=0\nUnitOn=0\n";
  WriteFile(Path("VomoSett-lines.txt"), text);
  TicketSettings settings = TicketSettings::Loaded();
  EXPECT_EQ(RestoreLines(settings, Path("VomoSett.txt")).outcome, RestoreOutcome::Restored);
  EXPECT_EQ(settings.Check(fields::PriorPrice.on), 0);
  EXPECT_EQ(settings.Check(fields::UnitPrice.on), 1);
}

TEST_F(LinesFileTest, AFolderOrAPipeIsNoFile) {
  std::filesystem::create_directory(Path("VomoSett-lines.txt"));
  TicketSettings settings = TicketSettings::Loaded();
  EXPECT_EQ(RestoreLines(settings, Path("VomoSett.txt")).outcome, RestoreOutcome::NotOpened);
  ASSERT_EQ(::mkfifo(Path("fifo-lines").c_str(), 0600), 0);
  EXPECT_EQ(RestoreLines(settings, Path("fifo")).outcome, RestoreOutcome::NotOpened);
  EXPECT_EQ(settings, TicketSettings::Loaded());
}

}  // namespace
}  // namespace tagwright
