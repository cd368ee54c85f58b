#pragma once
// The program's configuration file, Tagwright.conf in the configuration folder as it is now
// ($XDG_CONFIG_HOME, else ~/.config): the file QSettings keeps for organization and application
// "Tagwright", where the printer choice is kept too.
#include <QString>

namespace tagwright {

QString ConfigurationFile();

}  // namespace tagwright
