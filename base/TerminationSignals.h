#pragma once
// How both programs meet the signals that would otherwise end them in the middle of a write.
//
// SIGPIPE and SIGXFSZ are ignored: a write to a closed pipe or past the file size limit then
// fails with EPIPE or EFBIG and takes the ordinary failure path (a message naming the file, the
// old file kept, the temporary removed).
//
// SIGTERM, SIGINT and SIGHUP end the program without a temporary left behind: a file being
// replaced is either the old one or the new one.

// Ignores SIGPIPE and SIGXFSZ.
void IgnoreWriteSignals();

// The command line: a termination signal removes the temporaries of the writes in progress and
// ends the program by that signal (a shell sees the status 128 + the signal).
void EndOnTerminationSignals();

// The desktop: a termination signal writes its number as one byte to the descriptor returned,
// for the event loop to keep the user's unsaved work and then call EndByTerminationSignal. A
// second signal before that ends the program at once, as the command line does. -1 when the
// descriptor could not be made (the signals then end the program as the command line does).
int TerminationSignalsToDescriptor();

// Removes the temporaries of the writes in progress and ends the program by `signal`.
[[noreturn]] void EndByTerminationSignal(int signal);
