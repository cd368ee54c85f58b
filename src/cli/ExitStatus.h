#pragma once
// The exit statuses of tagwright-cli, the same for every command.

namespace tagwright {

inline constexpr int kExitOk = 0;  // the command did its work (a barcode or file written, pages sent,
                                   // the usage shown, a batch read to its end)
inline constexpr int kExitRefused =
    1;                                // the encoder refused the text, a typing error arose, or a
                                      // "Settings Error", or an item list or database that could not be read or written
inline constexpr int kExitUsage = 2;  // bad command line, or a settings file named on it that cannot be read
inline constexpr int kExitOutputFailed = 3;  // the output could not be written
inline constexpr int kExitNothingDone = 4;   // nothing to do: an import that changed no item, or a
                                             // selection of items that holds none to print

}  // namespace tagwright
