#pragma once
// Results files put together by hand, piece by piece, for the tool's tests.

#include <array>
#include <cstdint>
#include <string>

// The header a new file starts with.
std::string fileHeader();

// One record; name in UTF-8.
std::string record(const std::string& name, uint8_t sex = 1, uint8_t day = 5, uint8_t month = 6,
                   uint8_t year = 95, std::array<uint8_t, 5> scores = {3, 5, 8, 2, 2});

// The count's two bytes.
std::string countBytes(unsigned count);

// What a writing command says while another program holds the folder.
inline constexpr const char* kFolderBusy =
    "vectorium-results: текущая папка занята: в ней сейчас записывает результаты другая "
    "программа; жду, пока она закончит (Ctrl+C — отказаться, ничего не меняя)\n";
