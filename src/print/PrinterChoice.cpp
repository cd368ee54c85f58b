#include "print/PrinterChoice.h"

#include <QSettings>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace tagwright {
namespace {

// The user's configuration file of the program: $XDG_CONFIG_HOME/Tagwright/Tagwright.conf.
QSettings Configuration() { return QSettings(QStringLiteral("Tagwright"), QStringLiteral("Tagwright")); }

QString PrinterGroup(const std::string& printer) {
  return QStringLiteral("Printers/") + QString::fromStdString(printer);
}

double Within(double value, double least, double most, double neutral) {
  return std::isfinite(value) ? std::clamp(value, least, most) : neutral;
}

}  // namespace

bool Calibration::IsNeutral() const noexcept {
  return offsetXMillimetres == 0 && offsetYMillimetres == 0 && scaleXPercent == 100 && scaleYPercent == 100;
}

Calibration Bounded(Calibration c) {
  constexpr double kOffset = kMostCalibrationOffsetMillimetres;
  c.offsetXMillimetres = Within(c.offsetXMillimetres, -kOffset, kOffset, 0);
  c.offsetYMillimetres = Within(c.offsetYMillimetres, -kOffset, kOffset, 0);
  c.scaleXPercent = Within(c.scaleXPercent, kLeastCalibrationScalePercent, kMostCalibrationScalePercent, 100);
  c.scaleYPercent = Within(c.scaleYPercent, kLeastCalibrationScalePercent, kMostCalibrationScalePercent, 100);
  return c;
}

std::string SavedPrinterChoice() {
  return Configuration().value(QStringLiteral("Printing/Printer")).toString().toStdString();
}

void SavePrinterChoice(const std::string& name) {
  QSettings settings = Configuration();
  if (name.empty()) {
    settings.remove(QStringLiteral("Printing/Printer"));
  } else {
    settings.setValue(QStringLiteral("Printing/Printer"), QString::fromStdString(name));
  }
}

Calibration SavedCalibration(const std::string& printer) {
  QSettings settings = Configuration();
  settings.beginGroup(PrinterGroup(printer));
  Calibration c;
  // A value typed into the file by hand that is no number ("abc", "100,0", "100 %") is the
  // neutral one, not whatever its reading comes to, and the run says so.
  const auto read = [&](const char* key, double& value) {
    const QVariant kept = settings.value(QString::fromLatin1(key));
    if (!kept.isValid()) return;
    bool number = false;
    const double given = kept.toDouble(&number);
    if (number && std::isfinite(given)) {
      value = given;
      return;
    }
    c.unreadable +=
        std::string(c.unreadable.empty() ? "" : ", ") + key + " is \"" + kept.toString().left(40).toStdString() + "\"";
  };
  read("OffsetXMillimetres", c.offsetXMillimetres);
  read("OffsetYMillimetres", c.offsetYMillimetres);
  read("ScaleXPercent", c.scaleXPercent);
  read("ScaleYPercent", c.scaleYPercent);
  return Bounded(c);
}

void SaveCalibration(const std::string& printer, const Calibration& calibration) {
  const Calibration c = Bounded(calibration);
  QSettings settings = Configuration();
  settings.beginGroup(PrinterGroup(printer));
  settings.setValue(QStringLiteral("OffsetXMillimetres"), c.offsetXMillimetres);
  settings.setValue(QStringLiteral("OffsetYMillimetres"), c.offsetYMillimetres);
  settings.setValue(QStringLiteral("ScaleXPercent"), c.scaleXPercent);
  settings.setValue(QStringLiteral("ScaleYPercent"), c.scaleYPercent);
}

}  // namespace tagwright
