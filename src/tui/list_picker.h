#pragma once
// The vertical list: a framed box of items with a highlight bar that scrolls
// line by line at its edges and page by page with PgUp and PgDn.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Box flags beyond those of drawBox: save the covered screen and put it back.
inline constexpr uint16_t kListSaveScreen = 0x04;

// Where the box stands (screen columns and rows of its frame), its colours,
// the item the bar starts on, the box flags (kBoxDouble, kBoxShadow,
// kListSaveScreen) and the length of the longest item, when the caller
// knows it already (0: the list measures every item). With startsWith given,
// typed letters move the bar to the next item that begins with them (see
// tui/typed_find.h); without it they do nothing, as before.
struct ListPickerOptions {
  int left;
  int top;
  int bottom;
  uint8_t normalAttr;
  uint8_t selectedAttr;
  uint8_t frameAttr;
  int initial = 1;
  uint16_t flags = 0;
  int width = 0;
  bool (*startsWith)(std::string_view item, std::string_view typed) = nullptr;
};

// The items of a list: an array of strings, or strings lying in one block of
// bytes at the offsets given (a file read whole), so that a long list needs
// no table of its own.
struct ListItems {
  ListItems(const char* const* strings) : strings_(strings) {}
  ListItems(const char* block, const size_t* offsets) : block_(block), offsets_(offsets) {}
  const char* operator[](int i) const { return strings_ ? strings_[i] : block_ + offsets_[i]; }

 private:
  const char* const* strings_ = nullptr;
  const char* block_ = nullptr;
  const size_t* offsets_ = nullptr;
};

// The chosen item (1..count) on Enter, 0 on Esc, -1 on F1, -2 when the box
// would be wider than the screen (then nothing is drawn).
int listPicker(ListItems items, int count, const ListPickerOptions& options);

// Rewrites every window row, each item filled out to width. With fromBottom 0
// itemNo is the item on the first row, otherwise the one on the last row.
void redrawListPage(ListItems items, int rows, int itemNo, int width, uint8_t attr, int fromBottom);

// count copies of ch.
std::string makeFilledString(int count, char ch);
