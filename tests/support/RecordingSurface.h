#pragma once
// A surface that draws nothing and keeps a record of every call with the surface's state at
// that moment, for the tests of the layout and of what calls it. Its metrics are fixed so
// that positions can be worked out by hand: a line is 25 twips per point of the font size
// (300 at 12 points), a character 10 twips per point wide (120 at 12 points); a 2D symbol
// takes its modules at exactly the size asked for, its quiet zone included.
#include <string>
#include <vector>

#include "tickets/TicketSurface.h"

namespace tagwright {

struct SurfaceState {
  float x = 0;
  float y = 0;
  std::string fontName;
  double fontSize = 10;
  bool bold = false;
  bool italic = false;
  bool strikethrough = false;
  Rgb color;
};

struct SurfaceCall {
  enum class Op {
    SetX,
    SetY,
    FontName,
    FontSize,
    Bold,
    Italic,
    Strikethrough,
    ForeColor,
    PrintLine,
    PrintOnLine,
    PrintBarcodeLine,
    PrintMatrix,
  };
  Op op;
  std::string text;       // the text printed, the font name, or the barcode-font text
  std::string symbology;  // PrintBarcodeLine only
  double number = 0;      // position, size, 0/1 for the switches, or a 2D symbol's module in mm
  Rgb color;              // ForeColor only
  SurfaceState before;    // the state as the call found it: where and how a print is drawn
  ModuleMatrix matrix;    // PrintMatrix only
};

class RecordingSurface : public TicketSurface {
 public:
  static constexpr double kTwipsPerPointOfLine = 25;
  static constexpr double kTwipsPerPointOfChar = 10;

  float CurrentX() const override { return state.x; }
  float CurrentY() const override { return state.y; }
  void SetCurrentX(float x) override;
  void SetCurrentY(float y) override;
  void SetFontName(std::string_view name) override;
  void SetFontSize(double points) override;  // refuses sizes as every surface does
  void SetFontBold(bool on) override;
  void SetFontItalic(bool on) override;
  void SetFontStrikethrough(bool on) override;
  void SetForeColor(Rgb color) override;
  float TextHeight() const override;
  void PrintLine(std::string_view text) override;
  void PrintOnLine(std::string_view text) override;
  void PrintBarcodeLine(std::string_view symbology, std::string_view fontText) override;
  void PrintMatrix(const ModuleMatrix& matrix, double moduleMm) override;

  // The print calls alone, in order.
  std::vector<SurfaceCall> Prints() const;

  SurfaceState state;
  std::vector<SurfaceCall> calls;
  // When at least 0: the print call with this index (counting from 0) fails as a printer would.
  int failAtPrint = -1;

 private:
  SurfaceCall& Record(SurfaceCall::Op op);
  void CountPrint();
  int printsSoFar_ = 0;
};

}  // namespace tagwright
