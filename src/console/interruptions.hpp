// Ctrl-C and SIGTERM caught rather than ending the program where it stands, so that a fight can
// close its file and say what it kept. Held back while the program works (a save is never cut
// short), they are let in only while it waits for the game master's input, which they end as the
// end of input does. On Windows nothing is caught here (see ConsoleSession).
#pragma once

namespace skada {

// From now on SIGINT and SIGTERM only note themselves, and only while waitForInput waits; a
// signal the program was started to ignore stays ignored.
void catchInterruptions();
// The signal caught (SIGINT or SIGTERM), or 0.
int caughtInterruption();
// Waits until `descriptor` can be read: false where a signal was caught first, or before.
// Without catchInterruptions it returns true at once.
bool waitForInput(int descriptor);
// Once everything is closed: ends the program by the signal caught, as it would have ended
// uncaught (a shell shows 130 for SIGINT, 143 for SIGTERM). Returns where none was caught.
void endByCaughtInterruption();

}  // namespace skada
