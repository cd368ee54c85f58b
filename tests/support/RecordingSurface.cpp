#include "RecordingSurface.h"

#include <string>

#include "tickets/TicketSheet.h"

namespace tagwright {

SurfaceCall& RecordingSurface::Record(SurfaceCall::Op op) {
  calls.push_back(SurfaceCall{op, {}, {}, 0, {}, state, {}});
  return calls.back();
}

void RecordingSurface::SetCurrentX(float x) {
  Record(SurfaceCall::Op::SetX).number = x;
  state.x = x;
}

void RecordingSurface::SetCurrentY(float y) {
  Record(SurfaceCall::Op::SetY).number = y;
  state.y = y;
}

void RecordingSurface::SetFontName(std::string_view name) {
  Record(SurfaceCall::Op::FontName).text = std::string(name);
  state.fontName = std::string(name);
}

void RecordingSurface::SetFontSize(double points) {
  Record(SurfaceCall::Op::FontSize).number = points;
  CheckFontSize(points);
  state.fontSize = points;
}

void RecordingSurface::SetFontBold(bool on) {
  Record(SurfaceCall::Op::Bold).number = on;
  state.bold = on;
}

void RecordingSurface::SetFontItalic(bool on) {
  Record(SurfaceCall::Op::Italic).number = on;
  state.italic = on;
}

void RecordingSurface::SetFontStrikethrough(bool on) {
  Record(SurfaceCall::Op::Strikethrough).number = on;
  state.strikethrough = on;
}

void RecordingSurface::SetForeColor(Rgb color) {
  Record(SurfaceCall::Op::ForeColor).color = color;
  state.color = color;
}

float RecordingSurface::TextHeight() const { return static_cast<float>(state.fontSize * kTwipsPerPointOfLine); }

void RecordingSurface::CountPrint() {
  if (printsSoFar_++ == failAtPrint) {
    throw TicketSheetError(TicketSheetError::Reason::Surface, "", "the printer stopped");
  }
}

void RecordingSurface::PrintLine(std::string_view text) {
  CountPrint();
  Record(SurfaceCall::Op::PrintLine).text = std::string(text);
  state.x = 0;
  state.y += TextHeight();
}

void RecordingSurface::PrintOnLine(std::string_view text) {
  CountPrint();
  Record(SurfaceCall::Op::PrintOnLine).text = std::string(text);
  state.x += static_cast<float>(static_cast<double>(text.size()) * state.fontSize * kTwipsPerPointOfChar);
}

void RecordingSurface::PrintBarcodeLine(std::string_view symbology, std::string_view fontText) {
  CountPrint();
  SurfaceCall& call = Record(SurfaceCall::Op::PrintBarcodeLine);
  call.text = std::string(fontText);
  call.symbology = std::string(symbology);
  state.x = 0;
  state.y += TextHeight();
}

void RecordingSurface::PrintMatrix(const ModuleMatrix& matrix, double moduleMm) {
  CountPrint();
  SurfaceCall& call = Record(SurfaceCall::Op::PrintMatrix);
  call.number = moduleMm;
  call.matrix = matrix;
  state.x = 0;
  state.y += static_cast<float>(matrix.HeightWithQuietZone() * moduleMm / 25.4 * 1440);
}

std::vector<SurfaceCall> RecordingSurface::Prints() const {
  std::vector<SurfaceCall> prints;
  for (const SurfaceCall& c : calls) {
    if (c.op == SurfaceCall::Op::PrintLine || c.op == SurfaceCall::Op::PrintOnLine ||
        c.op == SurfaceCall::Op::PrintBarcodeLine || c.op == SurfaceCall::Op::PrintMatrix) {
      prints.push_back(c);
    }
  }
  return prints;
}

}  // namespace tagwright
