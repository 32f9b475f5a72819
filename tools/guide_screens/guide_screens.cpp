// Pictures of the program's screens for the user's guide, made by running the
// program itself on a script of keys: the guide never shows a screen the
// program no longer draws. Each named stop writes NAME.png, the text screen in
// the PC's font and colours or the chart's 640x480 pixels.
//
//   guide_screens OUT_DIR KVTTOLK_DAT

#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/main_program.h"
#include "platform/capture/png_capture.h"
#include "platform/graphics/framebuffer.h"
#include "platform/host/host.h"
#include "platform/keyboard/keys.h"
#include "platform/screen/screen.h"
#include "platform/text/cp866.h"
#include "platform/time/clock.h"
#include "platform/virtual_pc.h"
#include "platform/picture/pc_picture.h"

namespace {

struct ScriptDone {};

struct Snapshot {
  std::string name;
};
using Step = std::variant<KeyEvent, Snapshot>;

// The text screen's picture: 0xAARRGGBB pixels, which little-endian memory
// holds as blue, green, red, alpha.
bool writeTextPng(const std::string& path, const std::vector<uint32_t>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kTextPictureWidth;
  image.height = kTextPictureHeight;
  image.format = PNG_FORMAT_BGRA;
  return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

// Plays the steps; a snapshot is taken of the screen as it stands at the
// next key wait, as a person would see it there.
class GuideHost : public Host {
 public:
  GuideHost(std::deque<Step> steps, std::string outDir)
      : steps_(std::move(steps)), outDir_(std::move(outDir)) {}

  KeyEvent waitKey() override {
    while (!steps_.empty() && std::holds_alternative<Snapshot>(steps_.front())) {
      save(std::get<Snapshot>(steps_.front()).name);
      steps_.pop_front();
    }
    if (steps_.empty()) throw ScriptDone{};
    KeyEvent k = std::get<KeyEvent>(steps_.front());
    steps_.pop_front();
    return k;
  }
  bool failed() const { return failed_; }

  std::optional<KeyEvent> pollKey() override {
    if (!steps_.empty() && std::holds_alternative<KeyEvent>(steps_.front())) return waitKey();
    return std::nullopt;
  }

 private:
  void save(const std::string& name) {
    const Framebuffer& fb = framebuffer();
    std::string path = outDir_ + "/" + name + ".png";
    std::string error;
    bool ok;
    if (fb.active) {
      ok = writeFramebufferPng(fb, path, error);
    } else {
      std::vector<uint32_t> pixels(kTextPictureWidth * kTextPictureHeight);
      drawTextPicture(textScreen(), {.characters = true, .cursor = true}, pixels.data());
      ok = writeTextPng(path, pixels);
    }
    if (!ok) {
      std::fprintf(stderr, "guide_screens: cannot write %s %s\n", path.c_str(), error.c_str());
      failed_ = true;
    }
  }

  std::deque<Step> steps_;
  std::string outDir_;
  bool failed_ = false;
};

void press(std::deque<Step>& steps, KeyEvent k, int times = 1) {
  for (int i = 0; i < times; ++i) steps.push_back(k);
}
void type(std::deque<Step>& steps, std::string_view cp866) {
  for (char c : cp866) steps.push_back(keys::character(static_cast<uint8_t>(c)));
}
void snap(std::deque<Step>& steps, const char* name) {
  steps.push_back(Snapshot{name});
}

// The date, the name and the sex, as a counsellor types them.
void personalData(std::deque<Step>& s, const char* name, bool female, const char* shot) {
  press(s, keys::Enter);  // today's date as offered
  type(s, name);
  press(s, keys::Enter);
  if (female) press(s, keys::Right);
  if (shot) snap(s, shot);
  press(s, keys::Enter);
}

std::deque<Step> guideScript() {
  std::deque<Step> s;
  snap(s, "main_menu");
  press(s, keys::Enter);  // Тестирование
  snap(s, "testing_menu");
  press(s, keys::Enter);  // Опрос
  personalData(s, "Петрова Анна Сергеевна"_cp866, true, "personal_data");
  snap(s, "question");
  for (int q = 1; q <= 20; ++q) {
    if (q % 3 == 0) press(s, keys::Down);
    press(s, keys::Enter);
  }
  snap(s, "chart");
  press(s, keys::Esc);  // the chart closes on any key
  press(s, keys::Right);
  press(s, keys::Enter);  // Толкователь
  snap(s, "interpretation");
  press(s, keys::Esc);
  press(s, keys::Right, 3);
  press(s, keys::Enter);  // Печать
  snap(s, "print_menu");
  press(s, keys::Esc);
  press(s, keys::Right);
  press(s, keys::Enter);  // Запись
  snap(s, "save_dialog");
  press(s, keys::Enter);  // Да
  press(s, keys::Left, 5);
  press(s, keys::Enter);  // Тестирование
  press(s, keys::Down);
  press(s, keys::Enter);  // Бланк
  personalData(s, "Иванов Пётр"_cp866, false, nullptr);
  press(s, keys::Space);
  press(s, keys::Right, 2);
  press(s, keys::Space);
  press(s, keys::Down);
  press(s, keys::Space);
  snap(s, "answer_sheet");
  press(s, keys::Esc);
  press(s, keys::Right, 2);
  press(s, keys::Enter);  // Чтение: the guard first, the result in hand is unsaved
  snap(s, "unsaved_guard");
  press(s, keys::Right);
  press(s, keys::Enter);  // Записать
  snap(s, "results_list");
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: guide_screens OUT_DIR KVTTOLK_DAT\n");
    return 2;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path out = fs::absolute(argv[1]);
  fs::create_directories(out, ec);
  // The program keeps its files in the current folder: a fresh one of its own.
  char work[] = "/tmp/vectorium-guide-XXXXXX";
  if (!mkdtemp(work) || !fs::copy_file(argv[2], fs::path(work) / "kvttolk.dat", ec) ||
      chdir(work) != 0) {
    std::fprintf(stderr, "guide_screens: cannot prepare %s\n", work);
    return 1;
  }
  setFixedDate(Date{2026, 15, 9});
  GuideHost host(guideScript(), out.string());
  installHost(&host);
  resetVirtualPc();
  bool done = false;
  try {
    mainProgram();
  } catch (const ScriptDone&) {
    done = true;
  }
  installHost(nullptr);
  fs::remove_all(work, ec);
  if (!done) std::fprintf(stderr, "guide_screens: the program ended before the script\n");
  return done && !host.failed() ? 0 : 1;
}
