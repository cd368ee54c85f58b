#pragma once
// Qt's PostgreSQL driver writes a few warnings of its own to standard error when a server went
// away (it frees its statements on a dead connection, and goes on opening one that was cut).
// The store says what happened in its own sentence, so the program's entry points keep exactly
// those lines off the operator's screen; every other message goes on as before.
namespace tagwright {

void KeepDriverNoiseOffTheScreen();

}  // namespace tagwright
