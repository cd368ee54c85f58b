#pragma once
// A ticket surface drawn with a Qt painter: a printer page, the preview window's image, or a
// PDF or PNG file. Every target goes through this one painter path, so that what the preview
// shows is what prints.
#include <QFont>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>

#include "tickets/TicketSurface.h"

class QPainter;

namespace tagwright {

class PainterSurface : public TicketSurface {
 public:
  // The painter is begun on the target. Its coordinates are the device's dots, dotsPerInch to
  // the inch, with the drawable area's top-left corner at `origin` (a printer's printable
  // area, or 0, 0 for an image).
  PainterSurface(QPainter& painter, double dotsPerInch, QPointF origin = {});

  // The font and colour that the last output left. A printer keeps them from one page to the
  // next, and each page is a surface of its own, so the print run hands them on.
  struct Pen {
    QFont font;  // sized for this surface's device and resolution
    Rgb color;
  };
  Pen CurrentPen() const { return {font_, color_}; }
  void ResumePen(const Pen& pen) {
    font_ = pen.font;
    color_ = pen.color;
  }

  // Everything drawn so far, as the text cells and barcodes took their room, in twips from the
  // drawable area's top-left corner; empty while nothing was drawn.
  QRectF DrawnBounds() const { return drawn_; }

  float CurrentX() const override;
  float CurrentY() const override;
  void SetCurrentX(float x) override;
  void SetCurrentY(float y) override;
  void SetFontName(std::string_view name) override;
  void SetFontSize(double points) override;
  void SetFontBold(bool on) override;
  void SetFontItalic(bool on) override;
  void SetFontStrikethrough(bool on) override;
  void SetForeColor(Rgb color) override;
  float TextHeight() const override;
  void PrintLine(std::string_view text) override;
  void PrintOnLine(std::string_view text) override;
  void PrintBarcodeLine(std::string_view symbology, std::string_view fontText) override;
  void PrintMatrix(const ModuleMatrix& matrix, double moduleMm) override;

 private:
  // Draws a line of text and ends it.
  void Line(const QString& text);
  // Adds a cell of that many dots at the current position, and the ink beyond it, to what
  // was drawn.
  void Took(QSizeF dots, QMarginsF overhang = {});
  // Adds a drawing of that many dots that ends its line, and moves below it.
  void TookLine(QSizeF dots);

  QPainter& painter_;
  double dotsPerInch_;
  QPointF origin_;
  float x_ = 0;  // twips
  float y_ = 0;
  QFont font_;
  Rgb color_{0, 0, 0};
  QRectF drawn_;
};

}  // namespace tagwright
