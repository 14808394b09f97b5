/*
 * Plays a script to the program: take returns keys and breaks, and writes the snapshots and page
 * texts it meets on the way. The item in next_ is loaded ahead, first by the constructor and then
 * after each item used. A failed write is kept in failure_, ends the run and suppresses the end
 * picture.
 */
#include "backends/headless/scripted_platform.h"

#include <filesystem>
#include <stdexcept>
#include <utility>

#include "backends/headless/snapshot.h"
#include "backends/posix/file_writer.h"
#include "backends/shared/page_text.h"
#include "device/canvas.h"
#include "platform/program_end.h"

namespace sarvelina {

// The reader comes from the member script_, since the parameter has been moved from by then;
// script_ must stay declared before reader_.
ScriptedPlatform::ScriptedPlatform(Script script, std::string outDir, FileSystem& files, Console& console)
    : script_(std::move(script)),
      reader_(script_.read()),
      outDir_(std::move(outDir)),
      platform_{*this, *this, console, *this, files} {
  advance();
}

// Keeps the address, not a copy, so the page must still exist when a later take writes it.
void ScriptedPlatform::present(const Canvas& page) { page_ = &page; }

void ScriptedPlatform::giveBack(const Canvas& page) {
  if (!failure_) snapshot("end", page);
}

KeyEvent ScriptedPlatform::take() {
  for (;;) {
    // next_ stays empty, so a further call throws again.
    if (!next_) throw ProgramEnd{kScriptUsedUp};
    ScriptItem item = std::move(*next_);
    // Moving on before the item is handled means a return or throw below cannot replay it.
    advance();
    switch (item.kind) {
      case ScriptItem::Kind::Key:
        return KeyEvent{KeyEvent::Kind::Key, std::move(item.text)};
      case ScriptItem::Kind::Break:
        return KeyEvent{KeyEvent::Kind::Break, {}};
      case ScriptItem::Kind::Snapshot:
      case ScriptItem::Kind::Text:
        if (page_ != nullptr) {
          output(item, *page_);
        } else {
          output(item, Canvas{});  // nothing shown yet: the page as the mode starts it
        }
        if (failure_) throw ProgramEnd{kRunnerFailed};
        break;
    }
  }
}

// Stops at the first event: with b, c and a snapshot next, both keys go and the snapshot stays.
void ScriptedPlatform::discardWaiting() {
  while (next_ && next_->kind == ScriptItem::Kind::Key) advance();
}

std::size_t ScriptedPlatform::keysWaiting() const {
  // Counting on a copy leaves the real reading position alone.
  ScriptReader ahead = reader_;
  std::size_t keys = 0;
  for (std::optional<ScriptItem> item = next_; item && item->kind == ScriptItem::Kind::Key; item = ahead.next()) {
    ++keys;
  }
  return keys;
}

void ScriptedPlatform::output(const ScriptItem& item, const Canvas& page) {
  if (item.kind == ScriptItem::Kind::Text) {
    writeText(item.text, page);
  } else {
    snapshot(item.text, page);
  }
}

void ScriptedPlatform::writeText(const std::string& name, const Canvas& page) {
  const std::string path = (std::filesystem::path(outDir_) / (name + ".txt")).string();
  try {
    writeFile(path, pageTextUtf8(page), "page text");
  } catch (const WriteError& error) {
    failure_ = error.what();
  }
}

void ScriptedPlatform::snapshot(const std::string& name, const Canvas& page) {
  try {
    writeSnapshot(page, (std::filesystem::path(outDir_) / (name + ".png")).string());
  } catch (const std::exception& error) {
    failure_ = error.what();
  }
}

}  // namespace sarvelina
