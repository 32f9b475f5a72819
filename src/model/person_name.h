#pragma once
// A person's name is stored in one spelling however it was typed: the Latin
// letters that look like Cyrillic ones (typed in the wrong layout, or mixed
// in) become those Cyrillic letters, and each word starts with a capital.
// The program does it to a typed name, and the results tool folds a name it
// looks for the same way, so both meet.

#include <cstdint>
#include <string>

// The Cyrillic letter (CP866) that the Latin one looks like, or 0: A B C E H
// K M O P T X a c e k o p x y are А В С Е Н К М О Р Т Х а с е к о р х у.
uint8_t cyrillicLookAlike(char latin);

// The name typed, in CurrentTest.personName, as it is stored: look-alikes
// made Cyrillic, then each space-separated word given a capital first letter
// and lower case after it.
void normalizeName();
