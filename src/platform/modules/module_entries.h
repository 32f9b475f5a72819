#pragma once
// What the program and its modules agree on: each module's file and the entry
// points it exports with C linkage, found by name once the module is loaded.
// Both sides are built together, so the C++ types passed are the same.

#include <cstddef>
#include <functional>
#include <string>

class Host;
class ReportPages;
class PrinterSink;
struct WindowOptions;

// The window host, with SDL2 and what it pulls in.
inline constexpr const char* kWindowModuleFile = "vectorium-window.so";
// Opens the window; nullptr and the reason in *error when it cannot.
using OpenWindowEntry = Host* (*)(const WindowOptions& options, std::string* error);
inline constexpr const char* kOpenWindowEntry = "vectorium_open_window";
// An error message box with the program's title.
using ShowMessageEntry = void (*)(const char* message);
inline constexpr const char* kShowMessageEntry = "vectorium_show_message";

// The page printer, with cairo, Pango and CUPS: the sink of a "pdf:DIR" or
// "cups:QUEUE" destination, its sheets the Paper and its layout the
// PageLayout given as numbers.
inline constexpr const char* kPagePrinterModuleFile = "vectorium-page-printer.so";
using OpenPageSinkEntry = PrinterSink* (*)(const char* destination, int paper, int layout);
inline constexpr const char* kOpenPageSinkEntry = "vectorium_open_page_sink";
// A destination of the page printer's own: CUPS's default printer when the
// scheduler has one at the first job, else PDF files in the folder after it.
inline constexpr const char* kCupsElsePdfDestination = "cups-else-pdf:";

// Report pages as one PDF (the group report of the results tool), its bytes
// handed to write as they are made; the Paper as a number, the document's
// title and author.
using PdfBytesWriter = std::function<bool(const unsigned char* data, size_t size)>;
using OpenReportPagesEntry = ReportPages* (*)(int paper, const std::string& title,
                                              const std::string& author,
                                              const PdfBytesWriter& write);
inline constexpr const char* kOpenReportPagesEntry = "vectorium_open_report_pages";
