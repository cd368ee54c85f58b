#pragma once
// One encoder per symbology family. Each reads the barcode text and, where its symbology has
// one, the check option from the context, and fills the result record as its family defines.
#include <string>
#include <string_view>

#include "barcode/EncodeContext.h"

namespace tagwright {

void EncodeCode39(EncodeContext& ctx, int extended);
std::string ExpandCode39FullAscii(std::string_view text);

void EncodeCode93(EncodeContext& ctx, int extended);
std::string ExpandCode93FullAscii(std::string_view text);

void EncodeCode11(EncodeContext& ctx);

void EncodeMsiPlessey(EncodeContext& ctx, int checkScheme);
std::string MsiMod10CheckDigit(std::string_view digits);

void EncodeInterleaved2of5(EncodeContext& ctx);

void EncodeEan13(EncodeContext& ctx, int addOnLength);
void EncodeEanAddOn(EncodeContext& ctx, std::string_view addOn, int addOnLength);
void EncodeEan8(EncodeContext& ctx, int addOnLength);
void EncodeUpcA(EncodeContext& ctx, int addOnLength);
void EncodeUpcE(EncodeContext& ctx, int addOnLength);

void EncodeCode128(EncodeContext& ctx, int variant);

void EncodePostNet(EncodeContext& ctx);
void EncodeRoyalMail(EncodeContext& ctx, int unused);

void EncodeTelepen(EncodeContext& ctx);

}  // namespace tagwright
