#include "platform/page_printer/page_text.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>

namespace {

// SansBold shares the sans family here; layoutText adds the weight.
const char* familyOf(Face face) {
  return face == Face::Serif ? "PT Serif, DejaVu Serif" : "PT Sans, DejaVu Sans";
}

// Glyphs placed by their outlines, not snapped to a screen's pixels: the
// page is printed at any resolution, and justified lines stay even.
void unhinted(PangoContext* context) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context, options);
  // Pango's context took its own copy, so this one is released here.
  cairo_font_options_destroy(options);
}

const cairo_user_data_key_t kContextKey{};

// The context every text of a drawing shares, made with its first text: a
// context of its own for each layout would load the fonts' metrics anew
// every time. The pages are drawn unscaled, so it stays true to each.
PangoContext* contextOf(cairo_t* cr) {
  if (void* kept = cairo_get_user_data(cr, &kContextKey)) return static_cast<PangoContext*>(kept);
  PangoContext* context = pango_cairo_create_context(cr);
  unhinted(context);
  // Sizes in points on a page whose unit is the point.
  pango_cairo_context_set_resolution(context, 72);
  pango_context_set_language(context, pango_language_from_string("ru"));
  // Glyphs at their exact places: rounded to the page's whole points, the
  // spaces of a justified line and the letters of a word come out uneven.
  pango_context_set_round_glyph_positions(context, FALSE);
  cairo_set_user_data(cr, &kContextKey, context, g_object_unref);
  return context;
}

// The three faces' descriptions, made once.
const PangoFontDescription* fontOf(Face face) {
  static PangoFontDescription* const fonts[] = {
      pango_font_description_from_string(familyOf(Face::Serif)),
      pango_font_description_from_string(familyOf(Face::Sans)),
      [] {
        PangoFontDescription* bold = pango_font_description_from_string(familyOf(Face::Sans));
        pango_font_description_set_weight(bold, PANGO_WEIGHT_BOLD);
        return bold;
      }(),
  };
  return fonts[static_cast<int>(face)];
}

}  // namespace

TextLayout layoutText(cairo_t* cr, const std::string& text, const TextStyle& style, double widthPt,
                      bool markup) {
  TextLayout layout(pango_layout_new(contextOf(cr)));
  PangoFontDescription* font = pango_font_description_copy_static(fontOf(style.face));
  pango_font_description_set_size(font, static_cast<int>(style.size * PANGO_SCALE));
  pango_layout_set_font_description(layout.get(), font);
  pango_font_description_free(font);
  if (widthPt > 0) {
    pango_layout_set_width(layout.get(), static_cast<int>(widthPt * PANGO_SCALE));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  }
  pango_layout_set_alignment(layout.get(), style.align);
  pango_layout_set_justify(layout.get(), style.justify);
  pango_layout_set_indent(layout.get(), static_cast<int>(style.firstLineIndent * PANGO_SCALE));
  if (markup)
    pango_layout_set_markup(layout.get(), text.c_str(), static_cast<int>(text.size()));
  else
    pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
  return layout;
}

namespace {

// The layouts of texts that come again on page after page, kept with the
// drawing. Bounded: a drawing of a thousand different texts starts afresh.
struct SharedLayouts {
  static constexpr size_t kMost = 1024;
  std::unordered_map<std::string, PangoLayout*> kept;
  ~SharedLayouts() { clear(); }
  void clear() {
    for (auto& [key, layout] : kept) g_object_unref(layout);
    kept.clear();
  }
};

const cairo_user_data_key_t kSharedKey{};

}  // namespace

// Both forms: text laid out as it is, or as set makes it.
TextLayout sharedLayout(cairo_t* cr, const std::string& text, const TextStyle& style,
                        double widthPt, bool markup,
                        const std::function<std::string(const std::string&)>& set);

TextLayout sharedLayout(cairo_t* cr, const std::string& text, const TextStyle& style,
                        double widthPt, bool markup) {
  return sharedLayout(cr, text, style, widthPt, markup, nullptr);
}

TextLayout sharedLayout(cairo_t* cr, const std::string& text, const TextStyle& style,
                        double widthPt, const std::function<std::string(const std::string&)>& set) {
  return sharedLayout(cr, text, style, widthPt, false, set);
}

TextLayout sharedLayout(cairo_t* cr, const std::string& text, const TextStyle& style,
                        double widthPt, bool markup,
                        const std::function<std::string(const std::string&)>& set) {
  auto* shared = static_cast<SharedLayouts*>(cairo_get_user_data(cr, &kSharedKey));
  if (!shared) {
    shared = new SharedLayouts;
    cairo_set_user_data(cr, &kSharedKey, shared,
                        [](void* kept) { delete static_cast<SharedLayouts*>(kept); });
  }
  char params[96];
  std::snprintf(params, sizeof params, "\x1f%d %g %d %d %g %g %d", static_cast<int>(style.face),
                style.size, static_cast<int>(style.align), style.justify, style.firstLineIndent,
                widthPt, markup);
  const std::string key = text + params;
  auto found = shared->kept.find(key);
  if (found == shared->kept.end()) {
    if (shared->kept.size() >= SharedLayouts::kMost) shared->clear();
    found =
        shared->kept
            .emplace(key, layoutText(cr, set ? set(text) : text, style, widthPt, markup).release())
            .first;
  }
  return TextLayout(static_cast<PangoLayout*>(g_object_ref(found->second)));
}

double layoutHeight(PangoLayout* layout) {
  int w, h;
  pango_layout_get_size(layout, &w, &h);
  return static_cast<double>(h) / PANGO_SCALE;
}

// The logical width counts the advances, not just the inked marks, so right-aligned text such as a
// page number keeps its normal spacing at the edge.
double layoutWidth(PangoLayout* layout) {
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout, &ink, &logical);
  return static_cast<double>(logical.width) / PANGO_SCALE;
}

void showLayout(cairo_t* cr, PangoLayout* layout, double x, double y) {
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
}

// With "%.2f", 3.468 becomes "3.47" and then "3,47". Output past 31 characters is cut, and every
// dot in the format's own text turns into a comma too.
std::string decimalText(double value, const char* format) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  std::string s = text;
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

std::string escapedMarkup(const std::string& text) {
  gchar* escaped = g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size()));
  std::string out(escaped);
  g_free(escaped);
  return out;
}
