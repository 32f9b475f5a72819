/*
 * Turns a series of PrintedReport values into a PDF stream, using Pango for text and cairo for
 * everything drawn. peerReport sets up one Peer, the drawing state shared by the helpers, then
 * runs person for each index and roster once over the whole set. Text becomes a layout, and a
 * running y that grows by measured heights or fixed steps decides where the next piece goes. Pages
 * end only in footer, so whatever belongs on a page must be drawn before that call.
 */
#include "report_peer.h"

#include <cairo-pdf.h>
#include <hyphen.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Lengths are in PDF points, 72 to the inch, and the page is A4. The text width comes to 595.28 -
// 2 * 56 = 483.28.
constexpr double kWidth = 595.28, kHeight = 841.89, kLeft = 56, kTop = 48, kBottom = 780;
constexpr double kText = kWidth - 2 * kLeft;

// peerReport creates and releases what these pointers refer to; the helpers only borrow them. dict
// may be null, and hyphenated then returns its text unchanged. pages grows by one with each
// footer.
struct Peer {
  cairo_t* cr;
  PangoContext* context;
  HyphenDict* dict;
  cairo_pattern_t* fills[3];
  int pages = 0;
};

// The caller owns the returned layout and must g_object_unref it. A width of 0 leaves lines
// unwrapped, so only newlines in the text break them. With markup set, the text must be valid
// Pango markup.
PangoLayout* layout(Peer& p, const std::string& text, const char* font, double width,
                    bool markup = false, bool justify = false) {
  PangoLayout* l = pango_layout_new(p.context);
  PangoFontDescription* d = pango_font_description_from_string(font);
  pango_layout_set_font_description(l, d);
  pango_font_description_free(d);
  // Pango counts in units of 1/PANGO_SCALE, so a width in points is multiplied on the way in, and
  // height divides on the way out.
  if (width > 0) pango_layout_set_width(l, static_cast<int>(width * PANGO_SCALE));
  pango_layout_set_justify(l, justify);
  if (markup)
    pango_layout_set_markup(l, text.c_str(), -1);
  else
    pango_layout_set_text(l, text.c_str(), -1);
  return l;
}

double height(PangoLayout* l) {
  int w, h;
  pango_layout_get_size(l, &w, &h);
  return h / double(PANGO_SCALE);
}

// Draws text at (x, y) and gives its height.
double show(Peer& p, const std::string& text, const char* font, double x, double y,
            double width = 0, bool markup = false) {
  PangoLayout* l = layout(p, text, font, width, markup);
  cairo_move_to(p.cr, x, y);
  pango_cairo_show_layout(p.cr, l);
  double h = height(l);
  g_object_unref(l);
  return h;
}

void footer(Peer& p, int page, int pages) {
  show(p, "Vectorium", "PT Sans 9.5", kLeft, kHeight - 40);
  show(p, "Страница " + std::to_string(page) + " из " + std::to_string(pages), "PT Sans 9.5",
       kWidth - kLeft - 80, kHeight - 40);
  // Emits the finished page; what is drawn afterwards lands on a new one.
  cairo_show_page(p.cr);
  ++p.pages;
}

// The words of a paragraph with a soft hyphen where libhyphen divides them
// (the patterns are in KOI8-R).
std::string hyphenated(Peer& p, const std::string& text) {
  if (!p.dict) return text;
  gsize size;
  // KOI8-R holds one character per byte, so a byte index in koi counts characters and stays in
  // step with u, which walks the UTF-8 text.
  gchar* koi = g_convert(text.c_str(), -1, "KOI8-R", "UTF-8", nullptr, &size, nullptr);
  // g_convert gives null when a character has no KOI8-R form; the whole paragraph then goes out
  // undivided.
  if (!koi) return text;
  std::string out;
  const char* u = text.c_str();
  for (gsize i = 0; i < size;) {
    gsize end = i;
    while (end < size && static_cast<unsigned char>(koi[end]) >= 0xC0) ++end;
    // Runs shorter than five letters are copied as they are.
    if (end - i >= 5) {
      std::string word(koi + i, end - i);
      std::string lower = word;
      // In KOI8-R the capitals stand 0x20 above their small letters, so 0xE1 becomes 0xC1. Only
      // this copy is folded; the output takes its letters from the original text.
      for (char& c : lower)
        if (static_cast<unsigned char>(c) >= 0xE0) c = static_cast<char>(c - 0x20);
      // libhyphen requires room for five more bytes than the word has.
      std::string marks(lower.size() + 5, '\0');
      char** rep = nullptr;
      int *pos = nullptr, *cut = nullptr;
      hnj_hyphen_hyphenate3(p.dict, lower.data(), static_cast<int>(lower.size()), marks.data(),
                            nullptr, &rep, &pos, &cut, 2, 2, 1, 1);
      for (gsize k = i; k < end; ++k) {
        const char* next = g_utf8_next_char(u);
        out.append(u, next);
        u = next;
        // An odd mark allows a division after that letter. The second test keeps a soft hyphen
        // from following the word's last letter.
        if ((marks[k - i] & 1) && k + 1 < end) out += "\u00AD";
      }
      free(rep);
      free(pos);
      free(cut);
    } else {
      // At a non-letter end equals i, so max makes the loop copy one character, and the same max
      // below moves i on. Without it a space would stop the walk for good.
      for (gsize k = i; k < std::max(end, i + 1); ++k) {
        const char* next = g_utf8_next_char(u);
        out.append(u, next);
        u = next;
      }
    }
    i = std::max(end, i + 1);
  }
  g_free(koi);
  return out;
}

// Draws the chart in its own 640-unit-wide space, shrunk to width, and returns the height used. At
// width 265 the scale is about 0.414, giving 278 * 0.414 + 26, or about 141 points. Each column
// needs at least one block, since the labels read front() and back().
double chart(Peer& p, const PrintedReport& r, double x, double y, double width) {
  const double scale = width / 640;
  // The save and restore keep the scale, the line width and the grey source from reaching the text
  // drawn later.
  cairo_save(p.cr);
  // The top 40 chart units are left out, hence the 40 subtracted from the label positions too.
  cairo_translate(p.cr, x, y - 40 * scale);
  cairo_scale(p.cr, scale, scale);
  cairo_set_line_width(p.cr, 1);
  for (const ChartLine& l : r.chart.lines) {
    cairo_move_to(p.cr, l.x1, l.y1);
    cairo_line_to(p.cr, l.x2, l.y2);
  }
  cairo_set_source_rgb(p.cr, 0.15, 0.15, 0.15);
  cairo_stroke(p.cr);
  for (const ChartColumn& c : r.chart.columns) {
    for (const ChartBlock& b : c.blocks)
      cairo_rectangle(p.cr, b.left, b.top, b.right + 1 - b.left, b.bottom + 1 - b.top);
    // The pattern is set while the scale is in force, so its tiles shrink with the chart.
    cairo_set_source(p.cr, p.fills[c.fillColour == 12 ? 0 : c.fillColour == 1 ? 1 : 2]);
    // Filling consumes the path, so the next loop builds the blocks again for their outlines.
    // Right and bottom edges are inclusive, hence the + 1: left 10 and right 19 make a width of
    // 10.
    cairo_fill(p.cr);
    for (const ChartBlock& b : c.blocks) {
      const double d = r.chart.depth, l = b.left, t = b.top, rt = b.right + 1, bt = b.bottom + 1;
      cairo_rectangle(p.cr, l, t, rt - l, bt - t);
      // The top face, then the side face, each shifted right and up by the chart's depth.
      cairo_move_to(p.cr, l, t);
      cairo_line_to(p.cr, l + d, t - d);
      cairo_line_to(p.cr, rt + d, t - d);
      cairo_line_to(p.cr, rt, t);
      cairo_move_to(p.cr, rt + d, t - d);
      cairo_line_to(p.cr, rt + d, bt - d);
      cairo_line_to(p.cr, rt, bt);
    }
    cairo_set_source_rgb(p.cr, 0.15, 0.15, 0.15);
    cairo_stroke(p.cr);
  }
  cairo_restore(p.cr);
  // Labels are drawn after the restore, so their positions are scaled by hand while the fonts keep
  // their full size.
  for (const ChartLabel& l : r.chart.labels)
    if (l.kind == ChartLabel::Tick)
      show(p, l.text, "PT Sans 9", x + l.x * scale, y + (l.y - 40) * scale - 4);
  for (const ChartColumn& c : r.chart.columns) {
    const double cx = x + (c.blocks.front().left + 4) * scale;
    show(p, std::to_string(static_cast<int>(c.value)), "PT Sans Bold 10.5", cx,
         y + (c.blocks.back().top - 48 - 40) * scale);
    show(p, r.scales[c.scale].name, "PT Sans 9", cx - 20, y + (r.chart.axisY - 35) * scale, 50);
  }
  return (318 - 40) * scale + 26;
}

void person(Peer& p, const PrintedReport& r) {
  cairo_t* cr = p.cr;
  cairo_set_source_rgb(cr, 0, 0, 0);
  double y = kTop;
  y += show(p, "<b>" + r.programTitle + "</b>", "PT Sans 19", kLeft + 150, y, 0, true) + 1;
  y += show(p, "Результаты тестирования: профессиональная направленность личности", "PT Sans 12",
            kLeft + 40, y) +
       8;
  cairo_move_to(cr, kLeft, y);
  cairo_line_to(cr, kLeft + kText, y);
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
  y += 12;
  const double top = y;
  y += show(p, "Фамилия, имя, отчество", "PT Sans 9.5", kLeft, y) + 1;
  y += show(p, r.personName, "PT Sans Bold 15", kLeft, y, 200) + 6;
  std::string leading;
  int best = 0;
  // Several scales may lead: their names are joined with commas, and best keeps the score of the
  // last one.
  for (const ReportScale& s : r.scales)
    if (s.leading) leading += (leading.empty() ? "" : ", ") + s.name, best = s.score;
  y += show(p,
            "Дата тестирования: <b>" + r.testDate + "</b>\nПол: <b>" + r.sex +
                "</b>\nВедущая шкала: <b>" + leading + "</b> (" + std::to_string(best) +
                "\u00A0из\u00A08)",
            "PT Sans 12", kLeft, y, 200, true) +
       10;
  for (const ReportScale& s : r.scales) {
    std::string row = s.leading ? "<b>" + s.name + "</b>" : s.name;
    // A Cyrillic letter takes two bytes in UTF-8, so half the size is the letter count. A name of
    // 8 letters gets 12 dots.
    for (size_t i = s.name.size() / 2; i < 20; ++i) row += " .";
    show(p, row, "PT Sans 12", kLeft, y, 0, true);
    show(p, std::to_string(s.score) + (s.leading ? " ◀ ведущая" : ""), "PT Sans 12", kLeft + 118,
         y);
    y += 14.5;
  }
  show(p, "<b>" + r.chartTitle + "</b>", "PT Sans 13", kLeft + 260, top, 0, true);
  // The two columns start at the same top, and the text resumes below whichever reaches lower.
  y = std::max(y, top + 20 + chart(p, r, kLeft + kText - 265, top + 24, 265)) + 16;
  // The box on reading the result.
  std::string kinds = "<b>Как читать результат</b>", notes;
  // scaleKinds runs parallel to scales, which must be at least as long.
  for (size_t i = 0; i < r.scaleKinds.size(); ++i)
    kinds += "\n<b>" + r.scales[i].name + "</b> — " + r.scaleKinds[i];
  for (const std::string& n : r.readingNotes) notes += (notes.empty() ? "" : "\n") + n;
  cairo_set_source_rgb(cr, 0.955, 0.955, 0.955);
  // The grey box goes down first, then the source returns to black, because later drawing covers
  // earlier.
  cairo_rectangle(cr, kLeft, y, kText, 84);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  show(p, kinds, "PT Sans 9", kLeft + 6, y + 6, kText * 0.47, true);
  PangoLayout* n = layout(p, hyphenated(p, notes), "PT Sans 9", kText * 0.5, false, true);
  cairo_move_to(cr, kLeft + 20 + kText * 0.47, y + 6);
  pango_cairo_show_layout(cr, n);
  g_object_unref(n);
  y += 96;
  // The text, line by line, a page turned where a line does not fit.
  std::vector<int> pageOf;
  int page = 1;
  auto flow = [&](PangoLayout* l, double x) {
    PangoLayoutIter* it = pango_layout_get_iter(l);
    do {
      PangoRectangle logical;
      pango_layout_iter_get_line_extents(it, nullptr, &logical);
      const double h = logical.height / double(PANGO_SCALE);
      if (y + h > kBottom - 54) {
        // The footer closes the old page before the continuation heading is drawn, so the heading
        // falls on the new one; y starts 26 below kTop to clear it.
        footer(p, page++, 0);
        y = kTop + 26;
        show(p, r.personName + " — продолжение", "PT Sans 10", kLeft, kTop);
      }
      // cairo draws a line from its baseline, so the line's ascent is added to y. logical.x
      // carries the centring or the first-line indent.
      cairo_move_to(cr, x + logical.x / double(PANGO_SCALE),
                    y + (pango_layout_iter_get_baseline(it) - logical.y) / double(PANGO_SCALE));
      pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(it));
      y += h;
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
  };
  for (const ReportSection& s : r.sections) {
    std::string heading;
    for (const std::string& h : s.heading) heading += (heading.empty() ? "" : "\n") + h;
    PangoLayout* h = layout(p, heading, "PT Sans Bold 11.5", kText);
    pango_layout_set_alignment(h, PANGO_ALIGN_CENTER);
    y += 6;
    flow(h, kLeft);
    g_object_unref(h);
    y += 6;
    for (const std::string& para : s.paragraphs) {
      PangoLayout* l = layout(p, hyphenated(p, para), "PT Serif 10.5", kText, false, true);
      pango_layout_set_indent(l, static_cast<int>(15.75 * PANGO_SCALE));
      flow(l, kLeft);
      g_object_unref(l);
      y += 2;
    }
  }
  // The remarks sit in the strip that flow keeps free, wherever the text ended.
  y = kBottom - 54;
  y += show(p, "Замечания консультанта:", "PT Sans 11.5", kLeft, y) + 12;
  cairo_move_to(cr, kLeft, y);
  cairo_line_to(cr, kLeft + kText, y);
  cairo_stroke(cr);
  show(p, "Консультант: ____________________   Подпись: ____________", "PT Sans 11.5", kLeft,
       y + 11);
  footer(p, page, page);
}

void roster(Peer& p, size_t count, const std::function<PrintedReport(size_t)>& report) {
  // Each pass fills one page: a count of 65 gives pages of 30, 30 and 5, and a count of 0 gives
  // none.
  for (size_t from = 0; from < count; from += 30) {
    double y = kTop;
    y += show(p, "<b>Список группы</b>", "PT Sans 13", kLeft, y, 0, true) + 20;
    for (size_t i = from; i < std::min(count, from + 30); ++i) {
      // Each report is requested a second time here, after person has used it, so the callback
      // must be able to serve an index again.
      const PrintedReport r = report(i);
      show(p, std::to_string(i + 1), "PT Sans 9", kLeft, y);
      show(p, r.personName, "PT Sans 9", kLeft + 28, y, 150);
      show(p, r.testDate, "PT Sans 9", kLeft + 182, y);
      show(p, r.sex, "PT Sans 9", kLeft + 238, y);
      std::string leading;
      for (const ReportScale& s : r.scales) {
        // The pointer difference is the scale's index, which puts the scores 19 points apart.
        show(p, std::to_string(s.score), "PT Sans 9", kLeft + 288 + 19 * (&s - &r.scales[0]), y);
        if (s.leading) leading += (leading.empty() ? "" : ", ") + s.name;
      }
      show(p, leading, "PT Sans 9", kLeft + 388, y, 95);
      y += 22;
    }
    footer(p, 0, 0);
  }
}

// Paints one pixel in each row of an 8 by 8 tile and leaves the rest transparent. Hatched tiles
// run diagonally from column 7 to 0; the others use columns 0, 2, 4, 6 and repeat. The caller
// destroys the pattern.
cairo_pattern_t* tile(double r, double g, double b, bool hatched) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, r, g, b);
  for (int i = 0; i < 8; ++i) cairo_rectangle(cr, hatched ? 7 - i : i % 4 * 2, i, 1, 1);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
  // The pattern holds its own reference to the surface.
  cairo_surface_destroy(s);
  cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
  return p;
}

}  // namespace

int peerReport(size_t count, const std::function<PrintedReport(size_t)>& report,
               const std::function<void(const unsigned char*, size_t)>& write) {
  // The stream keeps only the address of write, which must stay valid until the surface is
  // finished.
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      [](void* w, const unsigned char* data, unsigned int size) {
        (*static_cast<const std::function<void(const unsigned char*, size_t)>*>(w))(data, size);
        return CAIRO_STATUS_SUCCESS;
      },
      const_cast<std::function<void(const unsigned char*, size_t)>*>(&write), kWidth, kHeight);
  Peer p{cairo_create(surface),
         nullptr,
         hnj_hyphen_load("/usr/share/hyphen/hyph_ru_RU.dic"),
         {tile(1, 0.33, 0.33, true), tile(0, 0, 0.67, true), tile(0.67, 0.67, 0.67, false)}};
  p.context = pango_cairo_create_context(p.cr);
  // At 72 dots per inch a font point equals one cairo unit, so font sizes and page coordinates
  // agree. It must be set before any layout is made.
  pango_cairo_context_set_resolution(p.context, 72);
  for (size_t i = 0; i < count; ++i) person(p, report(i));
  roster(p, count, report);
  g_object_unref(p.context);
  for (cairo_pattern_t* f : p.fills) cairo_pattern_destroy(f);
  if (p.dict) hnj_hyphen_free(p.dict);
  cairo_destroy(p.cr);
  // Finishing writes out what remains of the PDF, so write may still be called here.
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  return p.pages;
}
