#include "cli/Cli.h"

#include <ostream>

#include "cli/BarcodeCommand.h"
#include "cli/EncodeCommand.h"
#include "cli/ExitStatus.h"
#include "cli/ItemsCommand.h"
#include "cli/Messages.h"
#include "cli/PrintCommand.h"
#include "cli/RenderCommand.h"
#include "cli/StockCommand.h"
#include "cli/SymbolCommand.h"
#include "common/Cp1252.h"

namespace tagwright {

const std::string_view kCliUsage = R"(Usage:
  tagwright-cli encode [--type NAME] [--check 0|1|2] [--hex] [--json] [--] TEXT
  tagwright-cli encode --batch
  tagwright-cli barcode [--type NAME] [--check 0|1|2] [--size POINTS] [--hex] [--] TEXT --out FILE
  tagwright-cli encode|barcode --type "GS1 DataMatrix"|DataMatrix|QR [--hex] [--json]
                [--module MM] [--] TEXT [--out FILE]
  tagwright-cli encode|barcode --type QR --digital-link [--json] [--module MM] [--]
                ELEMENT_STRING [--out FILE]
  tagwright-cli encode|barcode --type "EAN-13 price" --layout NAME --prefix NN --item N
                --price AMOUNT|--weight KG [--json] [--size POINTS] [--out FILE]
  tagwright-cli render [--settings FILE] [--pages N] [--stock PRODUCT] [--items DB] --out FILE
  tagwright-cli print [--settings FILE] [--stock PRODUCT] [--items DB]
  tagwright-cli items import|export|list ...
  tagwright-cli stock search [--json] [--limit N] [--] TEXT...
  tagwright-cli --help

encode turns TEXT into the barcode-font text of a symbology, as the main window's
"Modified Barcode text" box shows it, and prints it as UTF-8 with a line end.
Blanks come out as character 159 ("Ÿ"), as the barcode font needs them. A
text that the symbology refuses prints nothing: the refusal ("Error in code",
"Incorrect number of digits") goes to standard error.

barcode draws the same barcode as bars, with its quiet zones, into FILE: SVG,
PNG (300 dpi) or PDF, chosen by the file's ending. POINTS is the barcode line's
font size (default 24, where one module is 0.33 mm). A text that has no bars
(a refusal text) is drawn as plain text. A PNG has at most 1,000,000 dots and
a PDF page at most 14,400 points (200 inches) each way; a larger barcode is
refused with status 3 (SVG takes any size). FILE is replaced only once it is
written whole; a device or a pipe is written directly. Exit statuses as for
encode.

2D symbols: --type "GS1 DataMatrix" takes a GS1 element string, each
application identifier in brackets: "(01)09520123456788(3103)000350", or in
square brackets where a value holds a round one: [10]AB(C). libzint checks
the identifiers, their values and check digits. DataMatrix and QR take TEXT as
bytes (with --hex too), a GS1 Digital Link URI among them; --type QR
--digital-link takes a GS1 element string, checked as GS1 DataMatrix checks
it, and carries it as its GS1 Digital Link URI on the shop's domain
(DigitalLink/Domain in Tagwright.conf, else https://id.gs1.org), as a ticket's
QR does. barcode draws the
symbol with its quiet zone (1 module for Data Matrix, 4 for QR); --module is
the module in millimetres (default 0.495), rounded to whole dots of the file
(300 dpi for PNG, 1200 for SVG and PDF) and never below 0.396 mm, the least
that GS1 asks of 2D symbols read at tills. encode prints the modules, a row a
line (1 dark, 0 light), and with --json the symbology identifier, the data as
a scanner sends it ("carried", a GS1 separator as code 29) and the text
printed beneath it ("hri"). Data the symbol cannot carry is refused with
libzint's words, status 1; so is a warning of libzint's.

A weighed item's EAN-13: --type "EAN-13 price" builds the 13 digits from a
layout, the prefix (20 to 29), the item number and the price (2,49) or, in a
layout of W digits, the weight in kilograms (0,750). The layouts, I the item
number, V the check digit of the price (or weight), P the price in cents, W
the weight in grams:
  IIIII V PPPP    IIIII PPPPP    IIII V PPPPP    IIIII V WWWW    IIIII WWWWW
so --layout "IIIII V PPPP" --prefix 21 --item 12345 --price 2,49 gives
2112345102498. encode prints its barcode-font text, as encode --type EAN-13
does; barcode draws it as the EAN-13 symbology does.

render lays out ticket sheets from a settings file into a PDF or PNG; see
'tagwright-cli render --help'.

print sends the settings' number of pages to the default printer, as the main
window's Print does; see 'tagwright-cli print --help'. With --items DB both
step through the shop's item list, a ticket per item as the item window does.

items brings a till system's item list in, writes it out or lists it; see
'tagwright-cli items --help'.

Options:
  --type NAME    the symbology, written exactly as the symbology list names it
                 (default "Code 39"); a wrong name lists the names
  --check 0|1|2  "Include check-digits": 0 clear, 1 ticked (default), 2 greyed
  --digital-link QR: TEXT is a GS1 element string, carried as a Digital Link URI
  --hex          TEXT is bytes 0 to 255 in hexadecimal, two digits per byte,
                 for example "41 42" or "4142"; blanks and tabs may stand
                 between bytes but not inside one
  --json         print one JSON object instead of the text (see below)
  --size POINTS  barcode: the font size, 4 to 400 points (default 24)
  --out FILE     barcode: the file to write
  --module MM    barcode, 2D symbols: the module, 0.1 to 10 mm (default 0.495)
  --layout NAME  EAN-13 price: the layout of the digits (above)
  --prefix NN    EAN-13 price: the first digits, 20 to 29
  --item N       EAN-13 price: the item number
  --price AMOUNT EAN-13 price: the price, at most two decimals ("2,49")
  --weight KG    EAN-13 price: the weight in kilograms, at most three decimals
  --batch        read JSON requests from standard input (see below)
  --             ends the options, for a TEXT that starts with "--"

TEXT is UTF-8 and every character must exist in Windows-1252; use --hex for
any other byte. TEXT may be empty ("").

JSON output: one object on one line with the keys StartChar, StopChar,
CheckDigits, BarcodeOut, AltText (the encoder's fields) and required, cdigit,
stopc, startc, alttext (the window's boxes), each an array of character codes
0 to 255, and errors, the number of "Barcode Typing Error" boxes the run showed.

Batch: each line of standard input is one request
  {"type": NAME, "check": 0|1|2, "text_hex": HEX}   optionally with "keep": true
and gives one line of output, the JSON object above. A request starts from a
newly opened window; with "keep": true it goes on from the state that the
request before it left. An unknown type name is taken as a name typed into
the window: nothing is encoded and the state is shown as it stands. A line
that is not such a request gives {"error": "..."} and changes no state; so does
a line with a NUL byte, one nested deeper than 8 levels, and one longer than
16 MiB (16777216 bytes), which is skipped to its end unread.

Exit status:
  0  a barcode was written; for --batch, the input was read to its end
  1  the encoder refused the text, or a "Barcode Typing Error" arose
     (its message goes to standard error)
  2  the command line was wrong
  3  the output could not be written
)";

int RunCli(std::span<const std::string> args, std::istream& in, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << kCliUsage;
    return kExitUsage;
  }
  const std::string& command = args[0];
  const std::span<const std::string> words = args.subspan(1);
  if (command == "--help" || command == "-h" || command == "help") return ShowUsage(out, err, kCliUsage);
  if ((command == "encode" || command == "barcode") && NamesSymbolType(words))
    return RunSymbolCommand(command, words, out, err);
  if (command == "encode") return RunEncodeCommand(words, in, out, err);
  if (command == "barcode") return RunBarcodeCommand(words, out, err);
  if (command == "render") return RunRenderCommand(words, out, err);
  if (command == "print") return RunPrintCommand(words, out, err);
  if (command == "items") return RunItemsCommand(words, out, err);
  if (command == "stock") return RunStockCommand(words, out, err);
  return ReportUsageError(err, "unknown command \"" + ShownText(command) + "\"");
}

}  // namespace tagwright
