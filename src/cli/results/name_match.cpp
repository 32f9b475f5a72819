/*
 * Matches names by their folded forms; foldedText must come already folded, since only the name is
 * folded here.
 */
#include "cli/results/name_match.h"

bool nameContains(std::string_view cp866Name, std::string_view foldedText) {
  return foldName(cp866Name).find(foldedText) != std::string::npos;
}

std::set<std::string_view> namesFoldedAlike(const std::vector<ResultRow>& rows,
                                            std::string_view cp866Name) {
  const std::string folded = foldName(cp866Name);
  std::set<std::string_view> alike;
  for (const ResultRow& row : rows)
    if (foldName(row.name) == folded) alike.insert(row.name);
  // The set holds views, so the names' bytes must outlive it.
  return alike;
}
