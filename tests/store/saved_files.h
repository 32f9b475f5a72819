#pragma once
// What the results file and its folder should hold after saves, for the
// robustness tests of the writer.

#include <filesystem>
#include <string>
#include <vector>

// The record the saver writes as its i-th save of name.
std::string saverRecord(const std::string& name, long i);

// old (a valid file, or empty for none) after the saver's records from..to
// of name were appended.
std::string withSaverRecords(const std::string& old, const std::string& name, long from, long to);

// A valid file of count records: the saver's records 1..count of name.
std::string savedFile(const std::string& name, long count);

// The names in folder other than the results file itself, sorted.
std::vector<std::string> otherEntries(const std::filesystem::path& folder);

// True for a name the writer gives its temporary files.
bool isTempName(const std::string& name);

// The saver's records of name in a file that passes the check, in file
// order, as their numbers i; each is expected byte for byte the saver's
// record i. Empty for a file that does not pass.
std::vector<long> savedNumbers(const std::string& file, const std::string& name);

// The person names of a file that passes the check, in file order.
std::vector<std::string> recordNames(const std::string& file);
