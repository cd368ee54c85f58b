#pragma once
// The one Qt application object of the command-line tool, made on first need.

namespace tagwright {

// Qt needs an application object for fonts and painting; a command-line tool has no screen,
// so it runs offscreen unless the environment chooses a platform.
void EnsureGuiApplication();

}  // namespace tagwright
