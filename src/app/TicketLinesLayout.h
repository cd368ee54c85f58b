#pragma once
// The ticket lines window's controls as data, as the main window's are (MainWindowLayout.h): the
// lines that the price rules add to an item's ticket, a column each (prior price, reduction,
// unit price, promotion), a row for each of their settings, and the 2D code's settings below.
// The controls hold fields of the settings record and are bound to it as the main window's are.
#include <span>
#include <string_view>

#include "app/MainWindowLayout.h"

namespace tagwright {

std::span<const ControlSpec> TicketLinesControls() noexcept;

// The window's object name, design size and caption.
inline constexpr std::string_view kTicketLinesName = "TicketLines";
inline constexpr int kTicketLinesWidth = 9495;
inline constexpr int kTicketLinesHeight = 5820;
inline constexpr std::string_view kTicketLinesCaption = "Ticket Lines";

}  // namespace tagwright
