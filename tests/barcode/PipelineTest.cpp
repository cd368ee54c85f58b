#include <algorithm>
#include <vector>

#include "EncoderTestSupport.h"
#include "barcode/BarcodePipeline.h"

namespace tagwright::testing {
namespace {

// A pipeline as a new main window holds it, recording what the window does with each
// outcome: the typing-error boxes, then showing and repainting the new barcode, or only the
// pointer reset where no symbology ran.
class PipelineTest : public ::testing::Test {
 protected:
  void Run(std::string_view type, int check, std::string_view text) {
    p.SetSymbology(type);
    p.SetCheckDigit(check);
    p.SetBarcodeText(text);
    events.clear();
    outcome = p.RefreshBarcode();
    events.insert(events.end(), static_cast<std::size_t>(outcome.typingErrors), "error");
    if (outcome.Written()) events.insert(events.end(), {"show", "repaint"});
    if (outcome.kind == BarcodeOutcome::Kind::NoSymbology) events.push_back("pointer");
  }
  BarcodeOutcome outcome;
  BarcodePipeline p;
  std::vector<std::string> events;
};

TEST_F(PipelineTest, EmptyCode39TextFillsEveryBox) {
  Run("Code 39", 1, "");
  EXPECT_EQ(p.Result().BarcodeOut, "(0)");
  EXPECT_EQ(p.ModifiedText(), "(0)");
  EXPECT_EQ(p.CheckDigitsReadout(), "0 CHR$(48)");
  EXPECT_EQ(p.StopReadout(), ") CHR$(41)");
  EXPECT_EQ(p.StartReadout(), "( CHR$(40)");
  EXPECT_EQ(p.AnnotatedText(), "(0)");
  EXPECT_EQ(events, (std::vector<std::string>{"show", "repaint"}));
}

TEST_F(PipelineTest, BlanksBecomeCharacter159) {
  Run("Code 39", 1, "A B");
  EXPECT_EQ(p.Result().CheckDigits, "G");
  EXPECT_EQ(Codes(p.ModifiedText()), Codes("(A" + C(159) + "BG)"));
  EXPECT_EQ(p.AnnotatedText(), "(AChr$(159)BG)");

  // A blank check character: the readout shows character 159 and its code.
  Run("Code 39", 1, "SA");
  EXPECT_EQ(Codes(p.CheckDigitsReadout()), Codes(C(159) + " CHR$(159)"));
}

TEST_F(PipelineTest, ExtendedCode39Readouts) {
  Run("Extended Code 39", 1, "ab");
  EXPECT_EQ(Codes(p.ModifiedText()), Codes(C(167) + "abH" + C(172)));
  EXPECT_EQ(p.AnnotatedText(), "Chr$(167)abHChr$(172)");
  EXPECT_EQ(Codes(p.StopReadout()), Codes(C(172) + " CHR$(172)"));
  EXPECT_EQ(Codes(p.StartReadout()), Codes(C(167) + " CHR$(167)"));
}

TEST_F(PipelineTest, RefusalTextGoesThroughLikeABarcode) {
  Run("Code 39", 1, "Hello");
  EXPECT_EQ(Codes(p.ModifiedText()), Codes("Error" + C(159) + "in" + C(159) + "code"));
  EXPECT_EQ(p.CheckDigitsReadout(), "");
  EXPECT_EQ(p.AnnotatedText(), "ErrorChr$(159)inChr$(159)code");
  EXPECT_EQ(events, (std::vector<std::string>{"show", "repaint"}));  // no message box
}

TEST_F(PipelineTest, UnknownSymbologyOnlyResetsThePointer) {
  Run("EAN-13", 1, "590123412345");
  const std::string required = p.ModifiedText();
  const std::string alttext = p.AnnotatedText();
  Run("code 39", 1, "OTHER");
  EXPECT_EQ(events, (std::vector<std::string>{"pointer"}));
  EXPECT_EQ(p.ModifiedText(), required);
  EXPECT_EQ(p.AnnotatedText(), alttext);
  EXPECT_EQ(p.Result().AltText, "");  // emptied before the name was looked up
  EXPECT_EQ(Codes(p.Result().BarcodeOut), Codes("&[JabCDe/123457]" + C(159) + ">"));
}

// Fields that a run does not write keep the value of the last run that wrote them, whatever
// its symbology.
TEST_F(PipelineTest, CheckDigitsSurviveARunThatDoesNotWriteThem) {
  Run("Code 39", 1, "CODE39");
  Run("EAN-13", 0, "5901234123457");
  EXPECT_EQ(p.Result().CheckDigits, "W");
  EXPECT_EQ(p.CheckDigitsReadout(), "W CHR$(87)");
  EXPECT_EQ(p.AnnotatedText().size(), 15u);  // the raised AltText of EAN-13
}

TEST_F(PipelineTest, AltTextOfThreeOrMoreCharactersIsShownAsItStands) {
  Run("UPC-E", 1, "425261");
  EXPECT_EQ(Codes(p.AnnotatedText()), (std::vector<int>{251, 229, 195, 230, 227, 199, 194, 253}));
}

// An encoder failure shows the box once; the box then keeps the BarcodeOut of the last run
// that wrote one.
TEST_F(PipelineTest, EncoderFailureKeepsTheLastBarcodeText) {
  Run("Code 39", 1, "AB");
  Run("Code 39", 1, std::string(782, '%'));
  EXPECT_EQ(events, (std::vector<std::string>{"error", "show", "repaint"}));
  EXPECT_EQ(p.ModifiedText(), "(ABL)");
  EXPECT_EQ(p.CheckDigitsReadout(), "");
}

TEST_F(PipelineTest, AnEanAddOnFailureAndARaiseFailureShowTheBoxTwice) {
  Run("EAN+2", 0, "59012341234" + C(200) + "7" + C(250) + "1");
  EXPECT_EQ(std::count(events.begin(), events.end(), "error"), 2);
  // AltText was left unraised, so its gap blanks are annotated.
  EXPECT_EQ(Codes(p.AnnotatedText()), Codes("[JabCDe/1234" + C(200) + "7]Chr$(159)Chr$(159)Chr$(159)"));
}

TEST(BlankHelpers, ReplaceEveryBlank) {
  std::string s = "  a b  ";
  SubstituteBlanks(s);
  EXPECT_EQ(Codes(s), Codes(C(159) + C(159) + "a" + C(159) + "b" + C(159) + C(159)));
  std::string a = " x  y ";
  AnnotateBlanks(a);
  EXPECT_EQ(a, "Chr$(159)xChr$(159)Chr$(159)yChr$(159)");
  std::string none = "xyz";
  AnnotateBlanks(none);
  EXPECT_EQ(none, "xyz");
}

TEST(SymbologyTable, NamesInTheListOrder) {
  const auto all = Symbologies();
  ASSERT_EQ(all.size(), 28u);
  EXPECT_EQ(all.front().name, "Code 39");
  EXPECT_EQ(all[4].name, "Royal Mail");
  EXPECT_EQ(all.back().name, "UPCE+5");
  EXPECT_EQ(FindSymbology("Code 39"), &all[0]);
  EXPECT_EQ(FindSymbology("code 39"), nullptr);
  EXPECT_EQ(FindSymbology("Code 39 "), nullptr);
}

}  // namespace
}  // namespace tagwright::testing
