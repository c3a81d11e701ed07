#pragma once
// The desktop program on SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, Ctrl-C in the
// terminal it was started from): it asks nothing, since nobody may be there to answer; it keeps
// the changed text of every editor window in its recovery file, removes the temporaries of the
// writes in progress and ends by the signal. A write that is at work when the signal comes
// finishes first (the window's thread takes the signal between two events), so that no file is
// left half-written. SIGPIPE and SIGXFSZ are ignored, as in orvant-cli.
//
// Installed once the application object exists.
void EndOnTerminationSignalsKeepingEditorTexts();
