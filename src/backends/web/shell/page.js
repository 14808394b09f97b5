// The page around the program: the canvas and its state, the keyboard, the
// touch keypad (keypad.js), the controls and the stored circuit files
// (files.js). Built into the program's script, so it shares the runtime's
// scope (HEAPU8, the exports) and sets up Module.page before main runs.
(() => {
  'use strict';
  // Keys that only change others; they reach the program with the key they change.
  const MODIFIERS = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'CapsLock', 'NumLock',
                             'ScrollLock', 'Fn', 'FnLock', 'Hyper', 'Super', 'Symbol', 'SymbolLock']);

  const element = id => document.getElementById(id);
  const canvas = element('page');
  const context = canvas.getContext('2d', { alpha: false });
  const image = context.createImageData(canvas.width, canvas.height);
  const status = element('status');
  const pageText = element('page-text');
  const changedText = element('page-changes');
  const uploadInput = element('upload-file');

  // What the program says it agrees on with the page: its key outcomes, its
  // picture and text sizes, its limits (set up before its first run starts).
  let program = {};
  let running = false;     // a run of the program is under way
  let wakeProgram = null;  // resolves the program's wait for an event
  let restartWaiter = null;
  let loading = true;      // no page drawn yet
  let heldMessage = '';    // said while loading, shown after it
  let audio = null;
  let tones = 0;           // beeps still sounding
  let announced = [];      // the rows the live region last read out

  // The status line says what the last action did, nothing older.
  function say(message) {
    if (loading) heldMessage = message;
    else status.textContent = message;
  }
  function sayBriefly(message) {
    say(message);
    setTimeout(() => { if (status.textContent === message) status.textContent = ''; }, 2500);
  }

  const files = storedFiles({ list: element('files'), say, maxNameBytes: () => program.longestName });

  const setState = state => { canvas.dataset.state = state; };

  // The program has something to do: it is busy until it waits again.
  function arrived() {
    setState('busy');
    const wake = wakeProgram;
    wakeProgram = null;
    if (wake) wake();
  }

  // One key for the program as a keydown describes it; returns the program's outcome.
  function sendKey(code, key, shift, ctrl, alt, altGraph, numLock, repeat) {
    const buffer = _sarvelina_key_buffer();
    const bytes = program.keyBufferBytes;
    const written = stringToUTF8(code, buffer, bytes / 2) + 1;
    stringToUTF8(key, buffer + written, bytes - written);
    return _sarvelina_key(shift, ctrl, alt, altGraph, numLock, repeat);
  }

  function handleOutcome(outcome) {
    if (outcome === program.fullScreen) toggleFullScreen();
    else if (outcome === program.picture) savePicture();
    else if (outcome === program.copyText) copyText();
    else if (outcome !== program.ignored) arrived();
  }

  // A key from the keypad or the system keyboard's field: as a keydown
  // without modifiers of a keyboard that names the key but not its place.
  function press(code, key) {
    if (running) handleOutcome(sendKey(code, key, false, false, false, false, false, false));
  }

  function pressBreak() {
    if (!running) return;
    _sarvelina_break();
    arrived();
  }

  const pad = n => String(n).padStart(2, '0');

  function savePicture() {
    const width = program.pictureWidth, height = program.pictureHeight;
    const start = _sarvelina_picture();
    const pixels = HEAPU8.slice(start, start + width * height * 4);
    const picture = document.createElement('canvas');
    picture.width = width;
    picture.height = height;
    picture.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(pixels.buffer), width, height), 0, 0);
    const t = new Date();
    const name = `sarvelina-${t.getFullYear()}-${pad(t.getMonth() + 1)}-${pad(t.getDate())}-` +
                 `${pad(t.getHours())}${pad(t.getMinutes())}${pad(t.getSeconds())}.png`;
    picture.toBlob(blob => files.download(name, blob), 'image/png');
  }

  // A page served over plain http (a school's server) has no clipboard API:
  // there the text goes through a selection and the copy command.
  function copyText() {
    const text = pageText.textContent;
    const copied = () => sayBriefly('Texto copiado');
    if (navigator.clipboard && window.isSecureContext) {
      navigator.clipboard.writeText(text).then(copied, () => copyBySelection(text) && copied());
    } else if (copyBySelection(text)) {
      copied();
    }
  }

  function copyBySelection(text) {
    const field = document.createElement('textarea');
    field.value = text;
    field.setAttribute('readonly', '');
    field.className = 'unseen';
    document.body.appendChild(field);
    field.select();
    let ok = false;
    try {
      ok = document.execCommand('copy');
    } catch (error) {
      // Nothing copied: the page's text is still there to select by hand.
    }
    field.remove();
    canvas.focus();
    return ok;
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else element('screen').requestFullscreen().catch(() => {});
  }

  // The first control after the canvas: F6 leaves the canvas for the controls.
  const firstControl = () => document.querySelector('#controls button');

  canvas.addEventListener('keydown', event => {
    // Once the program has ended, the keys are the browser's again.
    if (!running) return;
    // A dead key starts a character that the next press types; held back, it would type nothing.
    if (MODIFIERS.has(event.key) || event.key === 'Dead' || event.isComposing || event.metaKey) return;
    // The page's keys are the program's: none of the browser's shortcuts, but
    // F6, which goes to the controls, so that no keyboard is trapped here.
    event.preventDefault();
    if (event.key === 'F6' && !event.ctrlKey && !event.altKey) {
      firstControl().focus();
      return;
    }
    handleOutcome(sendKey(event.code || '', event.key || '', event.shiftKey, event.ctrlKey, event.altKey,
                          event.getModifierState('AltGraph'), event.getModifierState('NumLock'), event.repeat));
  });

  // A tap on a menu line sends its key: the cell's row reads "N)…" or
  // "(L)…" there, in the page's text as the screen reader gets it.
  function menuKeyAt(row, column) {
    const text = [...(pageText.textContent.split('\n')[row] || '')];
    let key = '';
    const line = text.join('');
    for (const match of line.matchAll(/(?:^|[^\w(])(\d)\)|\(([A-Z])\)/g)) {
      const start = [...line.slice(0, match.index)].length;
      if (start > column) break;
      key = match[1] || match[2];
    }
    return key;
  }

  // As the finger lifts, as on the keypad.
  canvas.addEventListener('pointerup', event => {
    if (event.button !== 0) return;
    const box = canvas.getBoundingClientRect();
    const row = Math.floor((event.clientY - box.top) / box.height * program.textRows);
    const column = Math.floor((event.clientX - box.left) / box.width * program.textColumns);
    const key = menuKeyAt(row, column);
    if (key) press('', key);
  });

  // And back: F6 on a control returns to the canvas.
  document.addEventListener('keydown', event => {
    if (event.key === 'F6' && event.target !== canvas && !event.ctrlKey && !event.altKey) {
      event.preventDefault();
      canvas.focus();
    }
  });

  // A click anywhere outside a control gives the canvas the keys again.
  document.addEventListener('click', event => {
    if (!event.target.closest('button, input, a, select, textarea, label')) canvas.focus();
  });

  const hint = element('hint');
  const showFocus = () => {
    hint.textContent = document.activeElement === canvas
      ? 'Las teclas van al programa. F6: a los controles; Tab, Mayús+Tab: recorrerlos.'
      : 'Pulse aquí para escribir';
  };
  canvas.addEventListener('focus', showFocus);
  canvas.addEventListener('blur', showFocus);

  const keypadElement = element('keypad');
  const keypadToggle = element('keypad-toggle');
  const keypad = touchKeypad({ pad: keypadElement, field: element('typed'), press, pressBreak,
                               done: () => canvas.focus() });
  function showKeypad(shown) {
    keypadElement.hidden = !shown;
    document.body.classList.toggle('with-keypad', shown);
    keypadToggle.setAttribute('aria-pressed', String(shown));
  }
  // Shown at once on a touch screen; a keyboard's user may show it too.
  showKeypad(navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches);
  keypadToggle.addEventListener('click', () => showKeypad(keypadElement.hidden));

  element('break').addEventListener('click', pressBreak);
  element('restart').addEventListener('click', () => {
    _sarvelina_restart();
    const waiter = restartWaiter;
    restartWaiter = null;
    if (waiter) waiter();
    arrived();
  });
  element('copy').addEventListener('click', copyText);
  element('upload').addEventListener('click', () => uploadInput.click());
  uploadInput.addEventListener('cancel', () => canvas.focus());
  uploadInput.addEventListener('change', async () => {
    await files.upload(uploadInput.files);
    uploadInput.value = '';
    canvas.focus();
  });
  // Typing goes on at once after any control.
  element('controls').addEventListener('click', event => {
    const control = event.target.closest('button');
    if (control && control.id !== 'upload' && control.id !== 'keypad-toggle') canvas.focus();
  });

  // The live region reads out only the rows that changed since it last spoke;
  // the whole text stays in the element the canvas is described by.
  function showText(text) {
    pageText.textContent = text;
    const rows = text.split('\n');
    const changed = rows.filter((row, i) => row !== announced[i] && row.trim() !== '');
    announced = rows;
    changedText.textContent = changed.join('\n');
  }

  // Installed as an app, the page opens with the network gone: the service
  // worker keeps its files. A new version is fetched in the background and
  // taken at the next visit.
  function offerOffline() {
    if (!('serviceWorker' in navigator) || !location.protocol.startsWith('http')) return;
    const hadVersion = Boolean(navigator.serviceWorker.controller);
    navigator.serviceWorker.register('sarvelina-sw.js').then(registration => {
      registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        worker.addEventListener('statechange', () => {
          if (worker.state === 'activated' && hadVersion) {
            say('Hay una versión nueva de Sarvelina: se usará la próxima vez que abra la página.');
          }
        });
      });
    }, () => {});
  }

  Module.page = {
    setUp(constants) { program = constants; },
    draw(rgba) {
      image.data.set(rgba);
      context.putImageData(image, 0, 0);
      if (loading) {
        loading = false;
        canvas.focus();
        showFocus();
        status.textContent = heldMessage;
        // After the first page, not before it: nothing else competes with it.
        setTimeout(offerOffline, 0);
      }
    },
    nextEvent(input) {
      canvas.dataset.input = input;
      keypad.waitingFor(input);
      setState('waiting');
      return new Promise(resolve => { wakeProgram = resolve; });
    },
    showText,
    console(text) { console.log(text); },
    beep() {
      try {
        audio = audio || new AudioContext();
        const tone = audio.createOscillator();
        const gain = audio.createGain();
        tone.type = 'square';
        tone.frequency.value = 800;
        gain.gain.value = 0.05;
        tone.connect(gain).connect(audio.destination);
        // The sound device is let go after the beeps: an idle page uses no audio thread.
        tone.onended = () => { tones -= 1; if (tones === 0) audio.suspend(); };
        tones += 1;
        audio.resume();
        tone.start();
        tone.stop(audio.currentTime + 0.2);
      } catch (error) {
        // A page without sound stays silent.
      }
    },
    started() {
      running = true;
      // A restart clears the end's line; the first start leaves what loading said.
      if (!loading) say('');
      setState('busy');
    },
    ended() {
      running = false;
      say('El programa ha terminado. «Reiniciar» lo empieza de nuevo.');
      setState('ended');
    },
    waitForRestart() { return new Promise(resolve => { restartWaiter = resolve; }); },
    storageLoaded: files.ready,
    file: files.get,
    storeFile: files.store,
  };
})();
