#pragma once
// The codes handed to the pupils: a PDF sheet of slips to cut (the class's
// title, the address, the code and a QR code of the address with the code),
// or one code a line.

#include <span>
#include <string>
#include <vector>

#include "platform/files/output_target.h"

// Writes codes to path, as a PDF when it ends in ".pdf"; the file comes
// whole under its name or not at all, and only in the place of a regular
// file that is none of keep (the results file and the files beside it).
// False with why in Russian.
bool writeCodes(const std::string& path, const std::vector<std::string>& codes,
                const std::string& title, const std::string& address,
                std::span<const FileIdentity> keep, std::string& why);

// The address a slip's QR code holds: the page's, with the code to fill in.
std::string codeAddress(const std::string& address, const std::string& code);
