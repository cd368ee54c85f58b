// Compiled by the tests, not linked: with FIELD a field's name it compiles; with a name that is
// no field's, or a field of the other kind, it must not.
#include "settings/TicketSettings.h"

int main() {
  const tagwright::TicketSettings settings;
#ifdef CHECK_FIELD
  return settings.Check(tagwright::fields::FIELD);
#else
  return static_cast<int>(settings.Text(tagwright::fields::FIELD).size());
#endif
}
