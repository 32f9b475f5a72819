#include "platform/page_printer/pdf_writer.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstring>
#include <memory>

#include "platform/text/cp866.h"
#include "platform/text/utf8.h"

namespace {

constexpr const char* kFontFamily = "DejaVu Sans Mono";
// The baseline under the top of a character cell: nine pin rows, so the
// letters stand where the head's seven upper pins print them.
constexpr double kBaselinePt = 9;
constexpr double kUnderlineBelowPt = 1.5;
constexpr double kUnderlineWidthPt = 0.6;
// Characters of pica width (1/10 inch) are as tall as a 12-point face.
constexpr double kPicaPt = 7.2;

double pointsX(int units) {
  return units * 72.0 / kUnitsPerInchX;
}
double pointsY(int units) {
  return units * 72.0 / kUnitsPerInchY;
}

// What a printer prints for a CP866 code at or above 0x20.
char32_t printedCharacter(uint8_t code) {
  return kCp866ToUnicode[code];
}

cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The four faces, each with its advance at size 1, to scale a glyph to
// exactly its cell.
class Faces {
 public:
  explicit Faces(cairo_t* cr) {
    for (int i = 0; i < 4; ++i) {
      faces_[i] = cairo_toy_font_face_create(
          kFontFamily, i & kStyleItalic ? CAIRO_FONT_SLANT_OBLIQUE : CAIRO_FONT_SLANT_NORMAL,
          i & kStyleBold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
      cairo_set_font_face(cr, faces_[i]);
      cairo_set_font_size(cr, 1);
      cairo_text_extents_t e;
      cairo_text_extents(cr, "0", &e);
      advance_[i] = e.x_advance > 0 ? e.x_advance : 0.6;
    }
  }
  ~Faces() {
    for (auto* f : faces_) cairo_font_face_destroy(f);
  }
  Faces(const Faces&) = delete;
  Faces& operator=(const Faces&) = delete;

  // Selects the face of style with glyphs widthPt wide.
  void select(cairo_t* cr, uint8_t style, double widthPt) const {
    int i = style & (kStyleBold | kStyleItalic);
    cairo_set_font_face(cr, faces_[i]);
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, widthPt / advance_[i], kPicaPt / advance_[i]);
    cairo_set_font_matrix(cr, &m);
  }

 private:
  cairo_font_face_t* faces_[4] = {};
  double advance_[4] = {};
};

// Characters of one style and width side by side on one line: one text
// object, each glyph at its own cell.
void drawRun(cairo_t* cr, const Faces& faces, const PrintedChar* run, size_t count) {
  faces.select(cr, run[0].style, pointsX(run[0].width));
  std::string utf8;
  for (size_t i = 0; i < count; ++i) appendUtf8(utf8, printedCharacter(run[i].code));
  double baseline = pointsY(run[0].y) + kBaselinePt;
  cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
  cairo_glyph_t* glyphs = nullptr;
  int glyphCount = 0;
  cairo_text_cluster_t* clusters = nullptr;
  int clusterCount = 0;
  cairo_text_cluster_flags_t flags;
  if (cairo_scaled_font_text_to_glyphs(font, 0, baseline, utf8.data(),
                                       static_cast<int>(utf8.size()), &glyphs, &glyphCount,
                                       &clusters, &clusterCount, &flags) != CAIRO_STATUS_SUCCESS)
    return;
  // One cluster a character: its glyphs keep their offsets, moved to the cell.
  int g = 0;
  for (int c = 0; c < clusterCount && static_cast<size_t>(c) < count; ++c) {
    double shift = pointsX(run[c].x) - (g < glyphCount ? glyphs[g].x : 0);
    for (int k = 0; k < clusters[c].num_glyphs && g < glyphCount; ++k, ++g) glyphs[g].x += shift;
  }
  cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs, glyphCount,
                         clusters, clusterCount, flags);
  cairo_glyph_free(glyphs);
  cairo_text_cluster_free(clusters);

  if (run[0].style & kStyleUnderline) {
    const PrintedChar& last = run[count - 1];
    cairo_set_line_width(cr, kUnderlineWidthPt);
    cairo_move_to(cr, pointsX(run[0].x), baseline + kUnderlineBelowPt);
    cairo_line_to(cr, pointsX(last.x + last.width), baseline + kUnderlineBelowPt);
    cairo_stroke(cr);
  }
}

bool continuesRun(const PrintedChar& prev, const PrintedChar& c) {
  return c.y == prev.y && c.style == prev.style && c.width == prev.width &&
         c.x == prev.x + prev.width;
}

void drawText(cairo_t* cr, const Faces& faces, const std::vector<PrintedChar>& chars) {
  size_t from = 0;
  for (size_t i = 1; i <= chars.size(); ++i) {
    if (i < chars.size() && continuesRun(chars[i - 1], chars[i])) continue;
    if (i > from) drawRun(cr, faces, &chars[from], i - from);
    from = i;
  }
}

// The image as a 1-bit mask painted black: the PDF keeps it as a stencil of
// exactly its dots.
bool drawImage(cairo_t* cr, const BitImage& image) {
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A1, image.columns, image.rows());
  if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(mask);
    return false;
  }
  cairo_surface_flush(mask);
  unsigned char* data = cairo_image_surface_get_data(mask);
  int stride = cairo_image_surface_get_stride(mask);
  for (int row = 0; row < image.rows(); ++row) {
    auto* words = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(row) * stride);
    std::memset(words, 0, static_cast<size_t>(stride));
    // Pixel x of an A1 row is bit x % 32 of word x / 32, counted from the
    // least significant bit on a little-endian machine.
    for (int col = 0; col < image.columns; ++col) {
      if (!image.dot(col, row)) continue;
      uint32_t bit =
          __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? 1u << (col % 32) : 0x80000000u >> (col % 32);
      words[col / 32] |= bit;
    }
  }
  cairo_surface_mark_dirty(mask);

  cairo_save(cr);
  cairo_translate(cr, pointsX(image.x), pointsY(image.y));
  cairo_scale(cr, pointsX(image.columnUnits), pointsY(kDotRowUnits));
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_mask(cr, pattern);
  cairo_pattern_destroy(pattern);
  cairo_restore(cr);
  cairo_surface_destroy(mask);
  return true;
}

std::string cairoError(cairo_status_t status) {
  if (status == CAIRO_STATUS_NO_MEMORY) return "не хватило памяти для PDF";
  return std::string("не удалось построить PDF (") + cairo_status_to_string(status) + ")";
}

}  // namespace

bool writePdf(const std::vector<PrintedPage>& pages, Paper paper, const std::string& title,
              std::string& pdf, std::string& error) {
  pdf.clear();
  if (pages.empty()) {
    error = "в задании нет ни одной страницы";
    return false;
  }
  PaperGeometry sheet = paperGeometry(paper);
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(appendToString, &pdf, sheet.widthPt, sheet.heightPt);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Vectorium");
  cairo_t* cr = cairo_create(surface);
  bool imagesMade = true;
  {
    Faces faces(cr);
    for (const PrintedPage& page : pages) {
      cairo_save(cr);
      cairo_translate(cr, sheet.leftPt, sheet.topPt);
      cairo_set_source_rgb(cr, 0, 0, 0);
      for (const BitImage& image : page.images) imagesMade = drawImage(cr, image) && imagesMade;
      drawText(cr, faces, page.chars);
      cairo_restore(cr);
      cairo_show_page(cr);
    }
  }
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS || !imagesMade) {
    error = cairoError(status == CAIRO_STATUS_SUCCESS ? CAIRO_STATUS_NO_MEMORY : status);
    pdf.clear();
    return false;
  }
  return true;
}
