#include "backends/sdl/sdl_platform.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <vector>

#include "backends/sdl/picture_file.h"
#include "backends/shared/cp437_text.h"
#include "backends/shared/key_map.h"
#include "backends/shared/page_text.h"
#include "backends/shared/page_view.h"
#include "backends/shared/palette.h"
#include "device/canvas.h"
#include "platform/program_end.h"

namespace sarvelina {

namespace {

// How long one idle look waits for an event when nothing else is due. Any
// event ends the wait at once, so this only bounds how often an untouched
// window wakes up.
constexpr std::chrono::milliseconds kIdleWait{500};
// While the sound device is open, the idle wait comes back this often to
// let it go once the beeps are over.
constexpr std::chrono::milliseconds kBeepCheck{100};
// How long the title tells that F12 could not save the picture.
constexpr std::chrono::seconds kNoticeShown{5};
constexpr const char* kTitle = "Sarvelina";

PhysicalKey physicalKey(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_RETURN:
      return PhysicalKey::Enter;
    case SDL_SCANCODE_RETURN2:
      return PhysicalKey::Enter;
    case SDL_SCANCODE_ESCAPE:
      return PhysicalKey::Escape;
    case SDL_SCANCODE_BACKSPACE:
      return PhysicalKey::Backspace;
    case SDL_SCANCODE_TAB:
      return PhysicalKey::Tab;
    case SDL_SCANCODE_F1:
      return PhysicalKey::F1;
    case SDL_SCANCODE_F2:
      return PhysicalKey::F2;
    case SDL_SCANCODE_F3:
      return PhysicalKey::F3;
    case SDL_SCANCODE_F4:
      return PhysicalKey::F4;
    case SDL_SCANCODE_F5:
      return PhysicalKey::F5;
    case SDL_SCANCODE_F6:
      return PhysicalKey::F6;
    case SDL_SCANCODE_F7:
      return PhysicalKey::F7;
    case SDL_SCANCODE_F8:
      return PhysicalKey::F8;
    case SDL_SCANCODE_F9:
      return PhysicalKey::F9;
    case SDL_SCANCODE_F10:
      return PhysicalKey::F10;
    case SDL_SCANCODE_F11:
      return PhysicalKey::F11;
    case SDL_SCANCODE_F12:
      return PhysicalKey::F12;
    case SDL_SCANCODE_HOME:
      return PhysicalKey::Home;
    case SDL_SCANCODE_END:
      return PhysicalKey::End;
    case SDL_SCANCODE_PAGEUP:
      return PhysicalKey::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
      return PhysicalKey::PageDown;
    case SDL_SCANCODE_UP:
      return PhysicalKey::Up;
    case SDL_SCANCODE_DOWN:
      return PhysicalKey::Down;
    case SDL_SCANCODE_LEFT:
      return PhysicalKey::Left;
    case SDL_SCANCODE_RIGHT:
      return PhysicalKey::Right;
    case SDL_SCANCODE_INSERT:
      return PhysicalKey::Insert;
    case SDL_SCANCODE_DELETE:
      return PhysicalKey::Delete;
    case SDL_SCANCODE_PAUSE:
      return PhysicalKey::Pause;
    case SDL_SCANCODE_KP_0:
      return PhysicalKey::Keypad0;
    case SDL_SCANCODE_KP_1:
      return PhysicalKey::Keypad1;
    case SDL_SCANCODE_KP_2:
      return PhysicalKey::Keypad2;
    case SDL_SCANCODE_KP_3:
      return PhysicalKey::Keypad3;
    case SDL_SCANCODE_KP_4:
      return PhysicalKey::Keypad4;
    case SDL_SCANCODE_KP_5:
      return PhysicalKey::Keypad5;
    case SDL_SCANCODE_KP_6:
      return PhysicalKey::Keypad6;
    case SDL_SCANCODE_KP_7:
      return PhysicalKey::Keypad7;
    case SDL_SCANCODE_KP_8:
      return PhysicalKey::Keypad8;
    case SDL_SCANCODE_KP_9:
      return PhysicalKey::Keypad9;
    case SDL_SCANCODE_KP_PERIOD:
      return PhysicalKey::KeypadPeriod;
    case SDL_SCANCODE_KP_ENTER:
      return PhysicalKey::KeypadEnter;
    default:
      return PhysicalKey::Other;
  }
}

KeyPress describe(const SDL_KeyboardEvent& event) {
  KeyPress press;
  press.key = physicalKey(event.keysym.scancode);
  const SDL_Keycode sym = event.keysym.sym;
  // SDL's keycodes for printable ASCII are the characters themselves, with capitals folded so that
  // Shift shows only in press.shift. A Cyrillic letter such as 0x441 lies above the range and goes
  // by position instead; F1 matches neither branch and sets no character.
  if (sym >= 0x20 && sym < 0x7F) {
    press.character = static_cast<char>(sym >= 'A' && sym <= 'Z' ? sym - 'A' + 'a' : sym);
  } else if (event.keysym.scancode >= SDL_SCANCODE_A && event.keysym.scancode <= SDL_SCANCODE_Z) {
    // A layout whose letters are not Latin still has Ctrl+C and Alt+X: the
    // key's position names the letter.
    press.character = static_cast<char>('a' + (event.keysym.scancode - SDL_SCANCODE_A));
  }
  const Uint16 mod = event.keysym.mod;
  press.shift = (mod & KMOD_SHIFT) != 0;
  press.ctrl = (mod & KMOD_CTRL) != 0;
  // Only the left Alt counts. On many layouts the right one is AltGr, which types characters such
  // as @ and must not turn them into commands.
  press.alt = (mod & KMOD_LALT) != 0;
  press.numLock = (mod & KMOD_NUM) != 0;
  press.repeat = event.repeat != 0;
  return press;
}

// A new surface's memory is mapped in page by page as it is first written,
// a fault for each page (some 1,200 at the usual size); asked for ahead,
// the kernel maps them all in one pass. Only a hint: where the kernel
// cannot, nothing changes.
void mapInAhead(const SDL_Surface& surface) {
#ifdef MADV_POPULATE_WRITE
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(surface.pixels);
  // madvise needs an address on a page boundary, so the start is rounded up and the end down,
  // leaving out partly used pages. With pages of 0x1000, pixels at 0x1010 and 0x3000 bytes, from
  // is 0x2000 and to is 0x4000. The mask works because a page size is a power of two.
  const std::uintptr_t from = (start + page - 1) & ~(page - 1);
  const std::uintptr_t bytes = static_cast<std::uintptr_t>(surface.pitch) * static_cast<std::uintptr_t>(surface.h);
  const std::uintptr_t to = (start + bytes) & ~(page - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
  (void)surface;
#endif
}

[[noreturn]] void unavailable(const char* step) { throw WindowUnavailable{std::string(step) + ": " + SDL_GetError()}; }

}  // namespace

SdlPlatform::SdlPlatform(FileSystem& files) : platform_{*this, *this, *this, *this, files} {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{};
  const WindowSize size = defaultWindowSize(usable.w, usable.h);
  window_.reset(SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) unavailable("cannot create the window");
  SDL_SetWindowMinimumSize(window_.get(), kShownWidth / 2, kShownHeight / 2);

  // A small page shown only when it changes needs no renderer: it is
  // scaled straight into the window's own pixels, and a frame sends only
  // the rows that changed.
  if (shownSurface() == nullptr) unavailable("cannot draw in the window");

  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(window_.get(), &mode) == 0 && mode.refresh_rate > 0) {
    frameInterval_ = std::chrono::microseconds(1'000'000 / mode.refresh_rate);
  }
  // No black frame of its own: the program's first page follows at once,
  // and a frame drawn only to be replaced would cost as much as the page.
  SDL_StartTextInput();
}

SdlPlatform::~SdlPlatform() = default;

// Asks SDL afresh each time, because a resize replaces the surface and makes the old pointer
// invalid. Gives null without a window or surface, or for pixels of other than 4 or 2 bytes, the
// sizes scaleRows is used with. When the surface or the view differs from last time, the lookup
// tables are rebuilt and shownValid_ is cleared, so the next frame is painted in full.
SDL_Surface* SdlPlatform::shownSurface() {
  SDL_Surface* const surface = window_ ? SDL_GetWindowSurface(window_.get()) : nullptr;
  if (surface == nullptr) return nullptr;
  const int bytes = surface->format->BytesPerPixel;
  if (bytes != 4 && bytes != 2) return nullptr;
  const ViewRect view = pageViewport(surface->w, surface->h);
  if (surface != surface_ || view.x != view_.x || view.y != view_.y || view.w != view_.w || view.h != view_.h) {
    // A new surface (the window was resized) holds nothing yet.
    if (surface != surface_ && surface->pixels != nullptr) mapInAhead(*surface);
    surface_ = surface;
    view_ = view;
    shownValid_ = false;
    // The tables are worked out once for each size, so that scaling a frame needs only lookups. A
    // negative width would turn into a huge std::size_t, hence the max with 0.
    pageColumnOf_.resize(static_cast<std::size_t>(std::max(view.w, 0)));
    for (int x = 0; x < view.w; ++x) pageColumnOf_[static_cast<std::size_t>(x)] = pageColumnAt(x, view.w);
    pageRowOf_.resize(static_cast<std::size_t>(std::max(view.h, 0)));
    for (int y = 0; y < view.h; ++y) pageRowOf_[static_cast<std::size_t>(y)] = pageRowAt(y, view.h);
  }
  return surface;
}

template <typename Pixel>
void SdlPlatform::scaleRows(SDL_Surface& surface, int from, int to, const std::array<std::uint32_t, 16>& colours) {
  const std::uint8_t* const page = page_->pixels().data();
  const std::size_t rowBytes = static_cast<std::size_t>(view_.w) * sizeof(Pixel);
  auto* out = static_cast<std::uint8_t*>(surface.pixels) +
              static_cast<std::size_t>(view_.y + from) * static_cast<std::size_t>(surface.pitch) +
              static_cast<std::size_t>(view_.x) * sizeof(Pixel);
  for (int row = from; row < to; ++row, out += surface.pitch) {
    const int pageRow = pageRowOf_[static_cast<std::size_t>(row)];
    if (row > from && pageRowOf_[static_cast<std::size_t>(row - 1)] == pageRow) {
      std::memcpy(out, out - surface.pitch, rowBytes);
      continue;
    }
    const std::uint8_t* const source = page + static_cast<std::size_t>(pageRow) * kPageWidth;
    auto* const shown = reinterpret_cast<Pixel*>(out);
    if (view_.w == 2 * kPageWidth) {
      // The common window: each page pixel shown twice, no column lookup.
      for (int x = 0; x < kPageWidth; ++x)
        shown[2 * x] = shown[2 * x + 1] = static_cast<Pixel>(colours[source[x] & 0x0F]);
      continue;
    }
    for (int x = 0; x < view_.w; ++x)
      shown[x] = static_cast<Pixel>(colours[source[pageColumnOf_[static_cast<std::size_t>(x)]] & 0x0F]);
  }
}

void SdlPlatform::scaleChangedRows(SDL_Surface& surface, std::vector<SDL_Rect>& bands) {
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t v = 0; v < colours.size(); ++v) {
    const std::uint32_t rgb = colourRgb(page_->palette()[v]);
    colours[v] = SDL_MapRGB(surface.format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  }
  // The page says which of its bands changed since the version shown.
  const std::uint32_t changedBands = shownValid_ ? page_->changedBands(shownVersion_) : PageRecord::kEveryBand;
  const auto changed = [&](int pageRow) { return ((changedBands >> (pageRow / kCellSize)) & 1u) != 0; };
  // Runs of shown rows whose page rows changed; a page row shown on
  // several rows is scaled once.
  int y = 0;
  while (y < view_.h) {
    if (!changed(pageRowOf_[static_cast<std::size_t>(y)])) {
      ++y;
      continue;
    }
    int end = y + 1;
    while (end < view_.h && changed(pageRowOf_[static_cast<std::size_t>(end)])) ++end;
    if (surface.format->BytesPerPixel == 4) {
      scaleRows<std::uint32_t>(surface, y, end, colours);
    } else {
      scaleRows<std::uint16_t>(surface, y, end, colours);
    }
    bands.push_back(SDL_Rect{view_.x, view_.y + y, view_.w, end - y});
    y = end;
  }
}

// ---- Display ----

void SdlPlatform::present(const Canvas& page) {
  // Only the pointer is kept, so the page must stay alive until giveBack() or another present():
  // later frames, pictures and text copies read it.
  page_ = &page;
  showIfDue();
}

// The surface belongs to the window, so the pointer to it is dropped before the window goes. With
// no page and no window, framePending() is false and later waits draw nothing.
void SdlPlatform::giveBack(const Canvas&) {
  page_ = nullptr;
  SDL_StopTextInput();
  surface_ = nullptr;
  window_.reset();
}

void SdlPlatform::showIfDue() {
  if (!framePending()) return;
  if (Time::now() < nextFrameTime()) return;  // idle() comes back for it in time
  render();
}

// A frame is wanted when the surface holds nothing valid, when the page's version differs from the
// one shown, or when a window event marked the frame stale.
bool SdlPlatform::framePending() const {
  if (page_ == nullptr || !window_) return false;
  return !shownValid_ || page_->version() != shownVersion_ || frameStale_;
}

void SdlPlatform::render() {
  SDL_Surface* const surface = shownSurface();
  if (surface == nullptr) return;
  // Read after shownSurface(), which may clear shownValid_. A frame that is only stale is not
  // scaled again, but the whole surface is sent, as the page's rows are still in it.
  const bool whole = !shownValid_ || frameStale_;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  if (!shownValid_) {
    // Black only round the page: the page covers the rest.
    const SDL_Rect target{view_.x, view_.y, view_.w, view_.h};
    // For a view of 800 x 600 at x 100 in a surface of 1000 x 600, the top and bottom bars have
    // height 0 and are skipped, and the side bars are 100 wide each.
    const SDL_Rect bars[] = {
        {0, 0, surface->w, target.y},
        {0, target.y + target.h, surface->w, surface->h - target.y - target.h},
        {0, target.y, target.x, target.h},
        {target.x + target.w, target.y, surface->w - target.x - target.w, target.h},
    };
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    for (const SDL_Rect& bar : bars) {
      if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
    }
  }
  changedBands_.clear();
  if (!shownValid_ || page_->version() != shownVersion_) scaleChangedRows(*surface, changedBands_);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  shownVersion_ = page_->version();
  shownValid_ = true;
  if (whole) {
    SDL_UpdateWindowSurface(window_.get());
  } else if (!changedBands_.empty()) {
    SDL_UpdateWindowSurfaceRects(window_.get(), changedBands_.data(), static_cast<int>(changedBands_.size()));
  }
  lastFrame_ = Time::now();
  frameStale_ = false;
}

// ---- Keyboard ----

KeyEvent SdlPlatform::take() {
  pumpEvents();
  // A close seen while pumping ends the program before another key is given out, even if keys are
  // waiting.
  endIfClosed();
  return keys_.take();
}

// Pumps first so that presses still in SDL's queue are thrown away too. Commands among them, such
// as full screen, are still carried out, and a close is remembered in closed_ for the next call
// that checks it.
void SdlPlatform::discardWaiting() {
  pumpEvents();
  keys_.clear();
}

void SdlPlatform::idle() {
  beeper_.settle();
  const Time::time_point now = Time::now();
  Time::time_point deadline = now + kIdleWait;
  if (framePending()) {
    deadline = std::min(deadline, nextFrameTime());
  }
  if (beeper_.active()) deadline = std::min(deadline, now + kBeepCheck);
  if (titleRestore_) deadline = std::min(deadline, *titleRestore_);
  waitEvents(deadline);
  restoreTitleIfDue();
  showIfDue();
  endIfClosed();
}

void SdlPlatform::pumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handle(event);
}

void SdlPlatform::waitEvents(Time::time_point deadline) {
  // Rounded up because SDL counts whole milliseconds: 0.4 ms cut down to 0 would make the callers
  // spin until the deadline. A deadline already past gives a negative number, raised to 0 because
  // SDL takes -1 as waiting without limit.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Time::now()).count();
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>(std::max<decltype(left)>(left, 0))) != 0) {
    handle(event);
    pumpEvents();
  }
}

// handle() only sets closed_, so the exception is thrown from here, once the events at hand have
// been dealt with.
void SdlPlatform::endIfClosed() const {
  if (closed_) throw ProgramEnd{0};
}

void SdlPlatform::handle(const SDL_Event& event) {
  // A press and the text it types arrive as neighbouring events; a text
  // that does not follow its press directly (composed, or from an input
  // method) is always taken.
  const bool dropText = dropNextText_;
  // Cleared at each event, so the mark covers only the very next one: Alt+A sets it, and an "a"
  // arriving directly afterwards is dropped.
  dropNextText_ = false;
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closed_ = true;
          break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: {
          SDL_DisplayMode mode{};
          // Another display may refresh at another rate; where the new rate is unknown, the former
          // interval stays.
          if (window_ && SDL_GetWindowDisplayMode(window_.get(), &mode) == 0 && mode.refresh_rate > 0) {
            frameInterval_ = std::chrono::microseconds(1'000'000 / mode.refresh_rate);
          }
          frameStale_ = true;
          break;
        }
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          // Only marks the frame for sending again. A changed size is found by shownSurface() at
          // the next render.
          frameStale_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      handleKeyDown(event.key);
      break;
    case SDL_TEXTINPUT:
      if (!dropText) handleText(event.text.text);
      break;
    default:
      break;
  }
}

void SdlPlatform::handleKeyDown(const SDL_KeyboardEvent& key) {
  const KeyPress press = describe(key);
  const KeyCommand command = commandForKeyPress(press);
  // Only character keys type text along with their command (Alt+A, Ctrl+A).
  dropNextText_ = command.kind != KeyCommand::Kind::None && press.key == PhysicalKey::Other;
  // A press without a command queues nothing here; what it types arrives as a text event and goes
  // through handleText().
  switch (command.kind) {
    case KeyCommand::Kind::None:
      break;
    case KeyCommand::Kind::Key:
      keys_.push(KeyEvent{KeyEvent::Kind::Key, command.code});
      break;
    case KeyCommand::Kind::Break:
      keys_.pressBreak();
      break;
    case KeyCommand::Kind::ToggleFullScreen:
      toggleFullScreen();
      break;
    case KeyCommand::Kind::SavePicture:
      savePictureOfPage();
      break;
    case KeyCommand::Kind::CopyText:
      copyPageText();
      break;
  }
}

void SdlPlatform::handleText(const char* utf8) {
  // One text event can carry several characters, and each becomes a key event of its own, in
  // order.
  for (const char code : typedTextToCp437(utf8)) keys_.push(KeyEvent{KeyEvent::Kind::Key, std::string(1, code)});
}

void SdlPlatform::toggleFullScreen() {
  if (!window_) return;
  // Tells the state before the switch, so the cursor is shown on leaving full screen and hidden on
  // entering it. If the switch fails, the cursor stays as it was.
  const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
  if (SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
  }
  frameStale_ = true;
}

void SdlPlatform::savePictureOfPage() {
  if (page_ == nullptr) return;
  try {
    savePicture(*page_, ".", std::time(nullptr));
  } catch (const std::exception& error) {
    // Nothing goes on the page: the page belongs to the program. A user who
    // started the window from a menu has no terminal, so the title tells it too.
    std::fprintf(stderr, "sarvelina: %s\n", error.what());
    if (!window_) return;
    SDL_SetWindowTitle(window_.get(), pictureFailureTitle(error).c_str());
    titleRestore_ = Time::now() + kNoticeShown;
  }
}

void SdlPlatform::restoreTitleIfDue() {
  if (!titleRestore_ || Time::now() < *titleRestore_) return;
  titleRestore_.reset();
  if (window_) SDL_SetWindowTitle(window_.get(), kTitle);
}

void SdlPlatform::copyPageText() {
  if (page_ == nullptr) return;
  if (SDL_SetClipboardText(pageTextUtf8(*page_).c_str()) != 0) {
    std::fprintf(stderr, "sarvelina: cannot copy the text: %s\n", SDL_GetError());
  }
}

// ---- Console ----

void SdlPlatform::write(std::string_view text) {
  const std::string utf8 = cp437ToUtf8(text);
  // Written by length, so a null byte in the text would not cut it short.
  std::fwrite(utf8.data(), 1, utf8.size(), stderr);
  std::fflush(stderr);
}

void SdlPlatform::beep() { beeper_.beep(); }

// ---- Clock ----

void SdlPlatform::pause(int milliseconds) {
  // Zero or a negative number gives an end already reached, so the loop is skipped and no events
  // are handled.
  const Time::time_point end = Time::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
  while (Time::now() < end) {
    Time::time_point deadline = end;
    if (framePending()) {
      // A frame time already past is raised to now, so the wait is zero and the frame is drawn at
      // once. An event also ends the wait early, and the loop then waits out what is left; keys
      // pressed meanwhile stay queued for take().
      deadline = std::min(deadline, std::max(nextFrameTime(), Time::now()));
    }
    waitEvents(deadline);
    showIfDue();
    endIfClosed();
  }
}

}  // namespace sarvelina
