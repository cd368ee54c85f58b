#pragma once
// What the sheet layout needs of a drawing target: a printer page or the preview window's
// image. Free of Qt, so that the layout can be tested on a recording surface.
//
// Positions are twips (1/1440 inch) in single precision, from the top-left corner of the
// drawable area, x to the right and y downwards. The font and colour settings stay until they
// are set again, also from one sheet to the next, so a surface outlives DrawTicketSheet.
//
// A surface reports its own failures (a printer that stops working, a font size its fonts do
// not take) by throwing TicketSheetError with the reason Surface; the layout lets them through
// to its caller, which reports them like every other failure of a sheet.
#include <string_view>

#include "matrix/ModuleMatrix.h"
#include "tickets/QbPalette.h"

namespace tagwright {

// The largest font size a surface takes: beyond it no printer or screen font is of use, and
// Qt's own limits are near.
inline constexpr double kLargestFontPoints = 2048;

// A surface's refusal of a font size not above 0 or above kLargestFontPoints: throws the
// Surface failure, as SetFontSize does.
void CheckFontSize(double points);

class TicketSurface {
 public:
  virtual ~TicketSurface() = default;

  virtual float CurrentX() const = 0;
  virtual float CurrentY() const = 0;
  virtual void SetCurrentX(float x) = 0;
  virtual void SetCurrentY(float y) = 0;

  // Font of the text that follows. The name is Windows-1252 and never fails (a font that is
  // not installed is the platform's to replace); a size may be refused by throwing.
  virtual void SetFontName(std::string_view name) = 0;
  virtual void SetFontSize(double points) = 0;
  virtual void SetFontBold(bool on) = 0;
  virtual void SetFontItalic(bool on) = 0;
  virtual void SetFontStrikethrough(bool on) = 0;
  virtual void SetForeColor(Rgb color) = 0;

  // One line height of the current font, its character height with its leading.
  virtual float TextHeight() const = 0;

  // Draws the text (UTF-8, as the ticket's boxes show it) with the top-left corner of its first
  // character cell at the current position, painting no background, then moves to x = 0 and
  // y + TextHeight().
  // An empty text draws nothing and only moves; on a printer the first output of a page is
  // what opens its document.
  virtual void PrintLine(std::string_view text) = 0;
  // The same drawing, then x moves to just behind the text and y stays.
  virtual void PrintOnLine(std::string_view text) = 0;

  // The barcode line: fontText is the barcode-font text (Windows-1252 bytes, as the encoders
  // make it) of the symbology named (the main window's symbology box). It is drawn and ends the line like PrintLine, in
  // the current font. A surface on which the named font is installed writes the text in it, which is all a barcode font
  // needs; one where it is not draws the symbology's bars itself, so the barcode still scans. That choice is the
  // platform's, so it lives here, not in the layout.
  virtual void PrintBarcodeLine(std::string_view symbology, std::string_view fontText) = 0;

  // A 2D symbol, its modules moduleMm wide or as near as the device's whole dots come (never
  // below the least a till reads), in black, with the top-left corner of its quiet zone at the
  // current position, which it keeps clear; then x moves to 0 and y below the quiet zone.
  virtual void PrintMatrix(const ModuleMatrix& matrix, double moduleMm) = 0;
};

}  // namespace tagwright
