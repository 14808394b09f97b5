#include "backends/web/web_platform.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <string>

#include "backends/shared/cp437_text.h"
#include "backends/shared/page_text.h"
#include "backends/shared/page_view.h"
#include "backends/web/page_input.h"
#include "backends/web/page_rgba.h"
#include "device/canvas.h"
#include "platform/program_end.h"

namespace sarvelina {

namespace {

// JavaScript, not C++: left as written.
// clang-format off
// The page's script keeps the canvas, its state and the controls; these are
// the only ways the program reaches it.
EM_JS(void, pageDraw, (const std::uint8_t* rgba, int bytes), {
  Module.page.draw(HEAPU8.subarray(rgba, rgba + bytes));
});
// Resolves at the next key, break or restart; the canvas says "waiting"
// meanwhile, and what it waits for (page_input.h).
EM_ASYNC_JS(void, pageNextEvent, (const char* input), { await Module.page.nextEvent(UTF8ToString(input)); });
EM_ASYNC_JS(void, pageSleep, (int milliseconds), {
  await new Promise(resolve => setTimeout(resolve, milliseconds));
});
// The page's text for the live region and the copy control.
EM_JS(void, pageShowText, (const char* utf8, int length), { Module.page.showText(UTF8ToString(utf8, length)); });
EM_JS(void, pageConsole, (const char* utf8, int length), { Module.page.console(UTF8ToString(utf8, length)); });
EM_JS(void, pageBeep, (), { Module.page.beep(); });
// The circuit's fifteen numbers, for the analysis panel.
EM_JS(void, pageCircuit, (const float* numbers), {
  Module.analysis.circuitChanged(HEAPF32.slice(numbers >> 2, (numbers >> 2) + 15));
});
// clang-format on

}  // namespace

WebPlatform::WebPlatform(FileSystem& files)
    : platform_{*this, *this, *this, *this, files}, frame_(std::size_t{kPageWidth} * kPageHeight * 4) {}

// ---- Display ----

void WebPlatform::present(const Canvas& page) {
  if (drawn_ && page.version() == drawnVersion_) return;
  // Only the bands the page says changed since the version drawn.
  pageToRgba(page, drawn_ ? page.changedBands(drawnVersion_) : PageRecord::kEveryBand, frame_);
  pageDraw(frame_.data(), static_cast<int>(frame_.size()));
  drawnVersion_ = page.version();
  drawn_ = true;
  showText(page);
  input_ = pageInputOf(page);
}

void WebPlatform::showText(const Canvas& page) {
  std::string text = pageTextUtf8(page);
  if (text == shownText_) return;
  pageShowText(text.data(), static_cast<int>(text.size()));
  shownText_ = std::move(text);
}

// The last page stays on the canvas, as the program left it; the page's
// script says that the program has ended.
void WebPlatform::giveBack(const Canvas& page) { present(page); }

const std::vector<std::uint8_t>& WebPlatform::shownPicture() {
  picture_ = shownRgba(frame_);
  return picture_;
}

// ---- Keyboard ----

KeyEvent WebPlatform::take() {
  endIfRestarting();
  return keys_.take();
}

void WebPlatform::discardWaiting() { keys_.clear(); }

void WebPlatform::idle() {
  // Every key the program has handled is behind it now.
  if (circuit_.changed()) pageCircuit(circuit_.numbers().data());
  pageNextEvent(pageInputName(input_));
  endIfRestarting();
}

void WebPlatform::endIfRestarting() {
  if (restart_) throw ProgramEnd{0};
}

bool WebPlatform::takeRestart() {
  const bool restart = restart_;
  restart_ = false;
  discardWaiting();
  // The next run draws on a page of its own.
  drawn_ = false;
  shownText_.clear();
  return restart;
}

KeyOutcome WebPlatform::keyDown(const KeyPress& press, std::string_view text) {
  const KeyCommand command = commandForKeyPress(press);
  switch (command.kind) {
    case KeyCommand::Kind::Key:
      keys_.push(KeyEvent{KeyEvent::Kind::Key, command.code});
      return KeyOutcome::Taken;
    case KeyCommand::Kind::Break:
      keys_.pressBreak();
      return KeyOutcome::Taken;
    case KeyCommand::Kind::ToggleFullScreen:
      return KeyOutcome::FullScreen;
    case KeyCommand::Kind::SavePicture:
      return KeyOutcome::Picture;
    case KeyCommand::Kind::CopyText:
      return KeyOutcome::CopyText;
    case KeyCommand::Kind::None:
      break;
  }
  // A press with Ctrl or Alt that is no command types nothing, as in the
  // window; both together are AltGr, which types.
  if (press.ctrl != press.alt) return KeyOutcome::Ignored;
  const std::string typed = typedTextToCp437(text);
  if (typed.empty()) return KeyOutcome::Ignored;
  for (const char code : typed) keys_.push(KeyEvent{KeyEvent::Kind::Key, std::string(1, code)});
  return KeyOutcome::Taken;
}

// ---- Console ----

void WebPlatform::write(std::string_view text) {
  const std::string utf8 = cp437ToUtf8(text);
  pageConsole(utf8.data(), static_cast<int>(utf8.size()));
}

void WebPlatform::beep() { pageBeep(); }

// ---- Clock ----

void WebPlatform::pause(int milliseconds) {
  pageSleep(std::max(milliseconds, 0));
  endIfRestarting();
}

}  // namespace sarvelina
