/*
 * Builds the JSON text of a printed report by joining strings, with no JSON library. reportJson
 * writes the outer object and calls chartJson for the chart; both pass small lambdas to array,
 * which turns a vector into a JSON list. Report text goes through jsonString, while keys and
 * punctuation are literals, so a new field needs its own comma and quotes.
 */
#include "web_report_json.h"

#include <cstdio>

#include "platform/graphics/fill_patterns.h"
#include "platform/text/json_string.h"

namespace {

// Calls item on each element and joins the results with commas; an empty vector gives []. item
// must return a std::string, because the separator before it is a bare char pointer.
template <typename T, typename F>
std::string array(const std::vector<T>& items, F item) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + item(items[i]);
  return out + "]";
}

std::string number(double v) {
  char text[32];
  // Ten significant digits, so 12.5 stays 12.5 and a third becomes 0.3333333333; the longest
  // result, with sign and exponent, fits well within the buffer.
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

// Lines and blocks become bare arrays of four numbers, so their order is part of the format: x1,
// y1, x2, y2 and left, top, right, bottom. Labels and columns are objects with named keys.
std::string chartJson(const ReportChart& c) {
  auto line = [](const ChartLine& l) {
    return "[" + std::to_string(l.x1) + "," + std::to_string(l.y1) + "," + std::to_string(l.x2) +
           "," + std::to_string(l.y2) + "]";
  };
  auto label = [](const ChartLabel& l) {
    // The std::string wrapper is needed because a literal and a char pointer cannot be added.
    return "{\"tick\":" + std::string(l.kind == ChartLabel::Tick ? "true" : "false") +
           ",\"x\":" + std::to_string(l.x) + ",\"y\":" + std::to_string(l.y) +
           ",\"text\":" + jsonString(l.text) + "}";
  };
  auto block = [](const ChartBlock& b) {
    return "[" + std::to_string(b.left) + "," + std::to_string(b.top) + "," +
           std::to_string(b.right) + "," + std::to_string(b.bottom) + "]";
  };
  auto column = [&](const ChartColumn& col) {
    const FillRows& rows = fillRows(col.fillPattern);
    // The pattern's rows are copied into a vector because array takes nothing else; each byte is
    // written as a decimal number, 0xFF as 255.
    return "{\"scale\":" + std::to_string(col.scale) + ",\"value\":" + number(col.value) +
           ",\"blocks\":" + array(col.blocks, block) + ",\"fill\":" +
           array(std::vector<uint8_t>(rows.begin(), rows.end()),
                 [](uint8_t r) { return std::to_string(r); }) +
           ",\"colour\":" + std::to_string(col.fillColour) + "}";
  };
  return "{\"width\":" + std::to_string(c.width) + ",\"height\":" + std::to_string(c.height) +
         ",\"depth\":" + std::to_string(c.depth) + ",\"axisY\":" + std::to_string(c.axisY) +
         ",\"lines\":" + array(c.lines, line) + ",\"labels\":" + array(c.labels, label) +
         ",\"columns\":" + array(c.columns, column) + "}";
}

}  // namespace

std::string reportJson(const PrintedReport& r) {
  auto scale = [](const ReportScale& s) {
    return "{\"name\":" + jsonString(s.name) + ",\"score\":" + std::to_string(s.score) +
           ",\"leading\":" + (s.leading ? "true" : "false") + "}";
  };
  auto section = [](const ReportSection& s) {
    return "{\"heading\":" + array(s.heading, jsonString) +
           ",\"paragraphs\":" + array(s.paragraphs, jsonString) + "}";
  };
  // A part other than Chart or Text is reported as whole. These fixed words need no escaping, so
  // part is quoted by hand below.
  const char* part = r.part == ReportPart::Chart  ? "chart"
                     : r.part == ReportPart::Text ? "text"
                                                  : "whole";
  return "{\"title\":" + jsonString(r.programTitle) +
         ",\"version\":" + jsonString(r.programVersion) + ",\"name\":" + jsonString(r.personName) +
         ",\"date\":" + jsonString(r.testDate) + ",\"sex\":" + jsonString(r.sex) +
         ",\"scales\":" + array(r.scales, scale) + ",\"chartTitle\":" + jsonString(r.chartTitle) +
         ",\"chart\":" + chartJson(r.chart) + ",\"sections\":" + array(r.sections, section) +
         ",\"textMissing\":" + jsonString(r.textMissing) +
         ",\"scaleKinds\":" + array(r.scaleKinds, jsonString) +
         ",\"readingNotes\":" + array(r.readingNotes, jsonString) + ",\"part\":\"" + part + "\"}";
}
