#pragma once
// The class mode of the browser page: before the main screen, the pupil's
// code, asked in a box of the program's own and checked by the class's
// server (see vectorium-class).

// True when the page was served by the class's server.
bool inClassMode();

// Asks for the code until the server takes one; the page then has the
// pupil's own folder mounted and made the current directory.
void askClassCode();
