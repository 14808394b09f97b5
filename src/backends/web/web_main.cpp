#include "backends/web/web_main.h"

#include <emscripten.h>

#include <cstdint>
#include <string_view>

#include "backends/shared/page_view.h"
#include "backends/web/browser_file_system.h"
#include "backends/web/browser_key.h"
#include "backends/web/stored_name.h"
#include "backends/web/web_platform.h"
#include "device/page_geometry.h"

namespace sarvelina {

namespace {

// JavaScript, not C++: left as written.
// clang-format off
// The page's script takes what it must agree on with the program from here.
EM_JS(void, pageSetUp, (int ignored, int fullScreen, int picture, int copyText, int pictureWidth,
                        int pictureHeight, int textRows, int textColumns, int keyBufferBytes, int longestName), {
  Module.page.setUp({ ignored, fullScreen, picture, copyText, pictureWidth, pictureHeight, textRows, textColumns,
                      keyBufferBytes, longestName });
});
EM_JS(void, pageStarted, (), { Module.page.started(); });
EM_JS(void, pageEnded, (), { Module.page.ended(); });
EM_ASYNC_JS(void, pageWaitForRestart, (), { await Module.page.waitForRestart(); });
// clang-format on

WebPlatform* thePlatform = nullptr;

// A keydown's code and key, written here by the page's script: two texts,
// each ending in a zero byte.
char keyBuffer[128];

}  // namespace

int webMain(ProgramMain program, CircuitReader circuit) {
  pageSetUp(static_cast<int>(KeyOutcome::Ignored), static_cast<int>(KeyOutcome::FullScreen),
            static_cast<int>(KeyOutcome::Picture), static_cast<int>(KeyOutcome::CopyText), kShownWidth, kShownHeight,
            kTextRows, kTextColumns, static_cast<int>(sizeof keyBuffer), static_cast<int>(kLongestStoredName));
  BrowserFileSystem files;
  WebPlatform web(files);
  web.followCircuit(circuit);
  thePlatform = &web;
  for (;;) {
    pageStarted();
    program(web.platform());
    if (web.takeRestart()) continue;
    pageEnded();
    pageWaitForRestart();
    web.takeRestart();
  }
}

}  // namespace sarvelina

// What the page's script calls, on its events.
extern "C" {

EMSCRIPTEN_KEEPALIVE char* sarvelina_key_buffer() { return sarvelina::keyBuffer; }

// Hands one keydown to the program; returns what the script does with it
// (a sarvelina::KeyOutcome).
EMSCRIPTEN_KEEPALIVE int sarvelina_key(int shift, int ctrl, int alt, int altGraph, int numLock, int repeat) {
  using namespace sarvelina;
  if (thePlatform == nullptr) return static_cast<int>(KeyOutcome::Ignored);
  keyBuffer[sizeof keyBuffer - 1] = '\0';
  const std::string_view code(keyBuffer);
  const char* rest = keyBuffer + code.size() + 1;
  const std::string_view key = rest < keyBuffer + sizeof keyBuffer ? std::string_view(rest) : std::string_view();
  const BrowserModifiers modifiers{shift != 0, ctrl != 0, alt != 0, altGraph != 0, numLock != 0, repeat != 0};
  return static_cast<int>(thePlatform->keyDown(describeBrowserKey(code, key, modifiers), typedText(key)));
}

EMSCRIPTEN_KEEPALIVE void sarvelina_break() {
  if (sarvelina::thePlatform != nullptr) sarvelina::thePlatform->breakPressed();
}

EMSCRIPTEN_KEEPALIVE void sarvelina_restart() {
  if (sarvelina::thePlatform != nullptr) sarvelina::thePlatform->restartRequested();
}

// The page as shown, 640 x 480 RGBA bytes.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* sarvelina_picture() {
  if (sarvelina::thePlatform == nullptr) return nullptr;
  return sarvelina::thePlatform->shownPicture().data();
}

}  // extern "C"
