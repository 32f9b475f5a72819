/*
 * Makes the hand-out of access codes and puts it on disk, as PDF slips or as plain lines.
 * writeCodes first asks whether the target may be replaced, then builds the whole output in
 * memory, and only then replaces the file, so a failed drawing leaves an earlier file as it was.
 * For a PDF, pdfOf lays out the pages, drawSlip one slip and drawQr its QR code; a failure in
 * drawQr comes up as false through each of them and ends the loop.
 */
#include "cli/class/code_sheet.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <qrencode.h>

#include <cerrno>

#include "platform/files/file_place.h"
#include "platform/files/posix_file.h"
#include "platform/files/system_error_text.h"

namespace {

// A4 in points, cut into two columns of five slips.
constexpr double kPageW = 595.28, kPageH = 841.89;
constexpr int kColumns = 2, kRows = 5;
// A slip is 595.28 / 2 = 297.64 points wide and 841.89 / 5 = 168.378 high.
constexpr double kSlipW = kPageW / kColumns, kSlipH = kPageH / kRows;
constexpr double kQrSize = 112;

// Cairo hands over the PDF in pieces; closure is the string in pdfOf, which must outlive the
// surface.
cairo_status_t toString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// y is the baseline of the letters, not their top.
void text(cairo_t* cr, double x, double y, double size, bool bold, const char* family,
          const std::string& s) {
  cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, s.c_str());
}

// x and y are the top left corner of the square with its quiet zone. Version 0 lets the library
// choose the smallest symbol that holds content; null means it could not encode it.
bool drawQr(cairo_t* cr, double x, double y, const std::string& content) {
  QRcode* qr = QRcode_encodeString(content.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
  if (!qr) return false;
  // A symbol 29 modules wide gives 112 / (29 + 8), about 3.03 points a module, so every code fills
  // the same square whatever its length.
  const double module = kQrSize / (qr->width + 8);  // four modules of quiet zone a side
  // The lowest bit of a module's byte says dark. The dark squares gather in one path, filled at
  // once in the colour the caller has set.
  for (int row = 0; row < qr->width; ++row)
    for (int col = 0; col < qr->width; ++col)
      if (qr->data[row * qr->width + col] & 1)
        cairo_rectangle(cr, x + (col + 4) * module, y + (row + 4) * module, module, module);
  cairo_fill(cr);
  QRcode_free(qr);
  return true;
}

bool drawSlip(cairo_t* cr, double left, double top, const std::string& code,
              const std::string& title, const std::string& address) {
  // Set for each slip, since the slip before it left the context grey from its cutting lines.
  cairo_set_source_rgb(cr, 0, 0, 0);
  const double x = left + 18;
  text(cr, x, top + 30, 12, true, "DejaVu Sans", title.empty() ? "Векториум" : title);
  text(cr, x, top + 54, 9, false, "DejaVu Sans", "Наберите в браузере адрес:");
  text(cr, x, top + 70, 10, true, "DejaVu Sans Mono", address);
  text(cr, x, top + 96, 9, false, "DejaVu Sans", "Ваш код:");
  text(cr, x, top + 124, 20, true, "DejaVu Sans Mono", code);
  text(cr, x, top + 148, 7.5, false, "DejaVu Sans", "Код действует один раз. Или наведите камеру:");
  // The QR square stands 8 points from the right edge, at left + 177.64, and is centred in height,
  // at top + 28.189.
  if (!drawQr(cr, left + kSlipW - kQrSize - 8, top + (kSlipH - kQrSize) / 2,
              codeAddress(address, code)))
    return false;
  // The cutting lines.
  cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
  cairo_set_line_width(cr, 0.5);
  const double dash[] = {4, 3};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_rectangle(cr, left, top, kSlipW, kSlipH);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  return true;
}

std::string pdfOf(const std::vector<std::string>& codes, const std::string& title,
                  const std::string& address, bool& ok) {
  std::string bytes;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(toString, &bytes, kPageW, kPageH);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE,
                                 ("Коды: " + (title.empty() ? "Векториум" : title)).c_str());
  cairo_t* cr = cairo_create(surface);
  ok = true;
  for (size_t i = 0; i < codes.size() && ok; ++i) {
    // Code 13, counted from 0, has onPage 3: column 3 % 2 = 1, row 3 / 2 = 1 of the second page.
    const size_t onPage = i % (kColumns * kRows);
    // The page is turned before the next slip, not after the tenth, so ten codes make one page and
    // no blank one after it.
    if (i > 0 && onPage == 0) cairo_show_page(cr);
    ok = drawSlip(cr, static_cast<double>(onPage % kColumns) * kSlipW,
                  static_cast<double>(onPage / kColumns) * kSlipH, codes[i], title, address);
  }
  cairo_show_page(cr);
  cairo_destroy(cr);
  // Finishing sends the rest of the PDF into bytes, so the status is read after it, and before the
  // surface is destroyed.
  cairo_surface_finish(surface);
  ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return bytes;
}

}  // namespace

std::string codeAddress(const std::string& address, const std::string& code) {
  return address + "?code=" + code;
}

bool writeCodes(const std::string& path, const std::vector<std::string>& codes,
                const std::string& title, const std::string& address,
                std::span<const FileIdentity> keep, std::string& why) {
  mode_t mode = 0600;  // readable by its owner only: whoever reads the codes can use them
  if (std::optional<std::string> refusal = outputRefusal(path, keep, true, mode)) {
    why = *refusal;
    return false;
  }
  std::string bytes;
  // The test is case-sensitive and wants a name before the ending: "a.pdf" gets slips, while
  // "a.PDF" and a bare ".pdf" get plain lines.
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".pdf") == 0) {
    bool ok;
    bytes = pdfOf(codes, title, address, ok);
    if (!ok) {
      why = "не составлен PDF с кодами";
      return false;
    }
  } else {
    for (const std::string& code : codes) bytes += code + "\n";
  }
  const FilePlace place = placeOf(path);
  Fd dir(::open(place.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // When the folder does not open, replaceFile is not called, so errno still tells of the open.
  if (!dir.ok() ||
      replaceFile(dir.get(), place.name.c_str(),
                  std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                  0600) == Replaced::No) {
    why = "не записан " + path + ": " + systemErrorText(errno);
    return false;
  }
  return true;
}
