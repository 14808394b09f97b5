#include "backends/headless/scripted_platform.h"

#include <filesystem>
#include <stdexcept>
#include <utility>

#include "backends/headless/snapshot.h"
#include "platform/program_end.h"
#include "present/canvas.h"

namespace sarvelina {

ScriptedPlatform::ScriptedPlatform(Script script, std::string outDir, FileSystem& files)
    : script_(std::move(script)), outDir_(std::move(outDir)), platform_{*this, *this, *this, *this, files} {
  typeUpToNextEvent();
}

void ScriptedPlatform::present(const Canvas& page) { page_ = &page; }

void ScriptedPlatform::giveBack(const Canvas& page) {
  if (!failure_) snapshot("end", page);
}

KeyEvent ScriptedPlatform::take() {
  for (;;) {
    if (!waiting_.empty()) {
      KeyEvent key{KeyEvent::Kind::Key, std::move(waiting_.front())};
      waiting_.pop_front();
      return key;
    }
    if (next_ >= script_.size()) throw ProgramEnd{kScriptUsedUp};
    const ScriptItem& event = script_[next_++];
    if (event.kind == ScriptItem::Kind::Break) {
      typeUpToNextEvent();
      return KeyEvent{KeyEvent::Kind::Break, {}};
    }
    if (page_ != nullptr) {
      snapshot(event.text, *page_);
    } else {
      snapshot(event.text, Canvas{});  // nothing shown yet: the page as the mode starts it
    }
    if (failure_) throw ProgramEnd{kRunnerFailed};
    typeUpToNextEvent();
  }
}

void ScriptedPlatform::discardWaiting() { waiting_.clear(); }

void ScriptedPlatform::typeUpToNextEvent() {
  while (next_ < script_.size() && script_[next_].kind == ScriptItem::Kind::Key) {
    waiting_.push_back(script_[next_++].text);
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
