#pragma once
// Errors the X server reports back about requests made for the window.

// From now on an X error about a window that is gone is passed over instead
// of ending the program, as the X library would by default. SDL sends its own
// window a wake-up from a second connection, and the server may take it after
// the window is gone at the end; the error comes back while SDL closes, and
// would turn a clean end into a failed one, or, in the middle of a session,
// end it with a result in hand. Any other error still ends the program as
// before: a window that could not be made must not leave it running unseen.
void passOverErrorsOfGoneWindows();
