#pragma once
// Which printer Print uses, and how each printer is corrected. Kept in the user's configuration
// (QSettings, under the XDG config folder), never in the settings file, whose fields stay as
// they are.
#include <string>

namespace tagwright {

// A printer's correction of where it places a page: offsets move every printed page, scales
// stretch it from the printable area's top-left corner. Applied to what is printed only.
struct Calibration {
  double offsetXMillimetres = 0;
  double offsetYMillimetres = 0;
  double scaleXPercent = 100;
  double scaleYPercent = 100;
  // What of the kept values was no number, each taken as its neutral value ("ScaleXPercent is
  // "abc""); empty where every value was read.
  std::string unreadable;
  bool IsNeutral() const noexcept;
};
inline constexpr double kMostCalibrationOffsetMillimetres = 10;
inline constexpr double kLeastCalibrationScalePercent = 95;
inline constexpr double kMostCalibrationScalePercent = 105;
// The calibration brought into its ranges; a value that is not a number is the neutral one.
Calibration Bounded(Calibration c);

// The user's configuration of printing: the chosen printer's name ("" for the default printer)
// and each printer's calibration, under the printer's name.
std::string SavedPrinterChoice();
void SavePrinterChoice(const std::string& name);
Calibration SavedCalibration(const std::string& printer);
void SaveCalibration(const std::string& printer, const Calibration& calibration);

}  // namespace tagwright
