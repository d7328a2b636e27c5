#pragma once
// The quilledit program: what its main does, callable from tests.

// Makes the application (unless one exists), opens the window on the file the arguments name
// and runs the event loop until the window closes; answers the loop's exit code.
int QuilleditMain(int argc, char** argv);
