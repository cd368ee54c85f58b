#include "cli/SheetSettings.h"

#include "barcode/BarcodePipeline.h"
#include "cli/ExitStatus.h"
#include "cli/Messages.h"
#include "common/Cp1252.h"
#include "settings/SettingsFile.h"
#include "tickets/TicketSheet.h"

namespace tagwright {

int FillBarcodeLine(HeldControls& controls, std::string* whyNot) {
  BarcodePipeline window;
  window.SetCtype(controls.Text("T1"));
  window.SetCheckDigit(controls.Check("CheckDigit"));
  window.SetText1(controls.Text("Text1"));
  const BarcodeOutcome outcome = window.RefreshBarcode();
  // A symbology none of the window's runs nothing: no earlier barcode stays on the line.
  controls.SetText(kBarcodeOutControl, outcome.Written() ? window.ModifiedText() : std::string());
  if (whyNot != nullptr) *whyNot = WhyNotPrintable(window, outcome);
  return outcome.typingErrors;
}

int SheetSettings::Status() const { return typingErrors > 0 ? kExitRefused : kExitOk; }

UsageMessage LoadSheetSettings(const std::optional<std::string>& settingsFile, SheetBarcode barcode,
                               SheetSettings& sheet, std::ostream& err) {
  // A missing default file is a window that was never saved; a file named on the command
  // line must be there.
  const RestoreOutcome restored = RestoreSettings(sheet.controls, settingsFile.value_or("VomoSett.txt"));
  if (restored != RestoreOutcome::Restored) {
    if (settingsFile) return "the settings file " + ShownText(*settingsFile) + " could not be read";
    ReportNewWindowValues(err);
  }
  if (barcode == SheetBarcode::OfTheItems) return std::nullopt;
  sheet.typingErrors = FillBarcodeLine(sheet.controls);
  ReportTypingErrors(err, sheet.typingErrors);
  return std::nullopt;
}

}  // namespace tagwright
