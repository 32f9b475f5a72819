#pragma once
// The browser page's files, read into memory once at the start: the only
// files the server ever sends to a pupil, looked up by their exact names, so
// no request can reach anything else on the disk.

#include <map>
#include <string>

struct PageFile {
  std::string bytes;
  const char* type;
};

// Where the page is: `web` beside the command (the build tree), else the
// installed share/vectorium/web.
std::string findPageFolder();

// The regular files of folder by name, with index.html in class mode: the
// class mode's script is loaded before the page's. False with why in Russian
// when the folder holds no page.
bool loadPageFiles(const std::string& folder, std::map<std::string, PageFile>& files,
                   std::string& why);
