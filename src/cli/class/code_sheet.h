#pragma once
// The codes handed to the pupils: a PDF sheet of slips to cut (the class's
// title, the address, the code and a QR code of the address with the code),
// or one code a line.

#include <string>
#include <vector>

// Writes codes to path, as a PDF when it ends in ".pdf"; the file comes
// whole under its name or not at all. False with why in Russian.
bool writeCodes(const std::string& path, const std::vector<std::string>& codes,
                const std::string& title, const std::string& address, std::string& why);

// The address a slip's QR code holds: the page's, with the code to fill in.
std::string codeAddress(const std::string& address, const std::string& code);
