#pragma once
// The barcode line of a ticket, made from the settings' barcode text, symbology and check-digit
// option as the window's pipeline makes it: what the sheet draws, the command line encodes and
// the window shows.
#include <string>

#include "barcode/BarcodePipeline.h"
#include "settings/TicketSettings.h"

namespace tagwright {

struct BarcodeLine {
  std::string symbology;  // the symbology's name (Windows-1252), as the surface draws it
  // The barcode-font text (Windows-1252); empty where nothing was written: a symbology none of
  // the window's, or a typing error that stopped the encoder.
  std::string fontText;
  BarcodeOutcome outcome;
  // Why the barcode cannot be printed (UTF-8), empty where it can: an item that carries it is
  // not marked printed.
  std::string whyNot;
};

// The barcode text as the encoders take it: Windows-1252, a letter beyond it as "?".
std::string BarcodeBytes(const TicketSettings& settings);

// Encodes the settings' barcode on the pipeline given (the window's own keeps its boxes), or on
// a fresh one.
BarcodeLine EncodeBarcodeLine(const TicketSettings& settings, BarcodePipeline& pipeline);
BarcodeLine EncodeBarcodeLine(const TicketSettings& settings);

}  // namespace tagwright
