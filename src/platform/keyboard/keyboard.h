#pragma once
// The BIOS keyboard over the installed host's key stream.

// One key without echo: the character, or 0 and then the scan code on the
// next call for an extended key.
int getch();

// cmd 1: nonzero when a key waits, which stays waiting; cmd 0: removes the
// next key and returns scan code * 256 + character (Esc is 0x011B).
int bioskey(int cmd);

// Drops any waiting key and a half-read extended key.
void resetKeyboard();

// Called as each key wait begins (getch, bioskey(0), and bioskey(1) finding
// nothing waiting), before the host presents the PC.
using KeyWaitListener = void (*)();
void addKeyWaitListener(KeyWaitListener listener);

// Forgets every listener: a start with nobody listening, as each test starts.
void removeKeyWaitListeners();
