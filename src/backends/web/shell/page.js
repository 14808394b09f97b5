// The page around the program: the canvas and its state, the keyboard, the
// controls and the stored circuit files. Built into the program's script, so
// it shares the runtime's scope (HEAPU8, the exports) and sets up
// Module.page before main runs.
(() => {
  'use strict';
  // The circuit files: one IndexedDB store of name -> bytes, all read at load.
  const DATABASE = 'sarvelina';
  const FILE_STORE = 'archivos';
  const KEY_BUFFER_BYTES = 128;
  // What the program did with a key (web_platform.h, KeyOutcome).
  const IGNORED = 0, FULL_SCREEN = 2, PICTURE = 3, COPY_TEXT = 4;
  // Keys that only change others; they reach the program with the key they change.
  const MODIFIERS = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'CapsLock', 'NumLock',
                             'ScrollLock', 'Fn', 'FnLock', 'Hyper', 'Super', 'Symbol', 'SymbolLock']);

  const canvas = document.getElementById('page');
  const context = canvas.getContext('2d', { alpha: false });
  const image = context.createImageData(canvas.width, canvas.height);
  const status = document.getElementById('status');
  const pageText = document.getElementById('page-text');
  const fileList = document.getElementById('files');
  const uploadInput = document.getElementById('upload-file');

  let running = false;     // a run of the program is under way
  let wakeProgram = null;  // resolves the program's wait for an event
  let restartWaiter = null;
  const files = new Map(); // name -> Uint8Array, as stored
  let database = null;     // null: storage refused, files last for the tab
  let notice = '';
  let endLine = '';
  let refusedUpload = '';
  let audio = null;
  let tones = 0;           // beeps still sounding

  const setState = state => { canvas.dataset.state = state; };
  const showStatus = () => { status.textContent = [endLine, notice, refusedUpload].filter(Boolean).join(' '); };

  // The program has something to do: it is busy until it waits again.
  function arrived() {
    setState('busy');
    const wake = wakeProgram;
    wakeProgram = null;
    if (wake) wake();
  }

  const done = request => new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  const committed = transaction => new Promise((resolve, reject) => {
    transaction.oncomplete = resolve;
    transaction.onerror = transaction.onabort = () => reject(transaction.error);
  });

  function openDatabase() {
    const request = indexedDB.open(DATABASE, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(FILE_STORE);
    return done(request);
  }

  function storageRefused() {
    database = null;
    notice = 'Este navegador no guarda archivos: lo grabado dura solo mientras la pestaña siga abierta.';
    showStatus();
  }

  function download(name, blob) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  function listFiles() {
    const names = [...files.keys()].sort();
    fileList.replaceChildren(...names.map(name => {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = 'Descargar';
      button.dataset.file = name;
      button.addEventListener('click', () => {
        download(name, new Blob([files.get(name)], { type: 'application/octet-stream' }));
      });
      item.append(`${name} `, button);
      return item;
    }));
  }

  // Puts a file in place (a save, an upload) and writes it back to the storage at once.
  async function storeFile(name, bytes) {
    files.set(name, bytes);
    listFiles();
    if (!database) return;
    try {
      const transaction = database.transaction(FILE_STORE, 'readwrite');
      transaction.objectStore(FILE_STORE).put(bytes, name);
      await committed(transaction);
    } catch (error) {
      storageRefused();
    }
  }

  function sendKey(event) {
    const buffer = _sarvelina_key_buffer();
    const written = stringToUTF8(event.code || '', buffer, KEY_BUFFER_BYTES / 2) + 1;
    stringToUTF8(event.key || '', buffer + written, KEY_BUFFER_BYTES - written);
    return _sarvelina_key(event.shiftKey, event.ctrlKey, event.altKey, event.getModifierState('AltGraph'),
                          event.getModifierState('NumLock'), event.repeat);
  }

  function pad(n) { return String(n).padStart(2, '0'); }

  function savePicture() {
    const width = 640, height = 480;
    const start = _sarvelina_picture();
    const pixels = HEAPU8.slice(start, start + width * height * 4);
    const picture = document.createElement('canvas');
    picture.width = width;
    picture.height = height;
    picture.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(pixels.buffer), width, height), 0, 0);
    const t = new Date();
    const name = `sarvelina-${t.getFullYear()}-${pad(t.getMonth() + 1)}-${pad(t.getDate())}-` +
                 `${pad(t.getHours())}${pad(t.getMinutes())}${pad(t.getSeconds())}.png`;
    picture.toBlob(blob => download(name, blob), 'image/png');
  }

  function copyText() {
    // No "?.": the build's minifier does not read it.
    if (navigator.clipboard) navigator.clipboard.writeText(pageText.textContent).catch(() => {});
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.getElementById('screen').requestFullscreen().catch(() => {});
  }

  canvas.addEventListener('keydown', event => {
    // Once the program has ended, the keys are the browser's again.
    if (!running) return;
    // A dead key starts a character that the next press types; held back, it would type nothing.
    if (MODIFIERS.has(event.key) || event.key === 'Dead' || event.isComposing || event.metaKey) return;
    // The page's keys are the program's: none of the browser's shortcuts.
    event.preventDefault();
    const outcome = sendKey(event);
    if (outcome === FULL_SCREEN) toggleFullScreen();
    else if (outcome === PICTURE) savePicture();
    else if (outcome === COPY_TEXT) copyText();
    else if (outcome !== IGNORED) arrived();
  });

  document.getElementById('break').addEventListener('click', () => {
    if (!running) return;
    _sarvelina_break();
    arrived();
  });
  document.getElementById('restart').addEventListener('click', () => {
    _sarvelina_restart();
    const waiter = restartWaiter;
    restartWaiter = null;
    if (waiter) waiter();
    arrived();
  });
  document.getElementById('copy').addEventListener('click', copyText);
  document.getElementById('upload').addEventListener('click', () => uploadInput.click());
  uploadInput.addEventListener('cancel', () => canvas.focus());
  uploadInput.addEventListener('change', async () => {
    refusedUpload = '';
    for (const file of uploadInput.files) {
      // The file keeps its own name, as the file menu can type it.
      const name = file.name;
      if (!name || name === '.' || name === '..' || name.includes('/') ||
          new TextEncoder().encode(name).length > 255) {
        refusedUpload = `No se puede guardar un archivo con el nombre «${name}».`;
        showStatus();
        continue;
      }
      await storeFile(name, new Uint8Array(await file.arrayBuffer()));
    }
    uploadInput.value = '';
    canvas.focus();
  });
  // Typing goes on at once after any control.
  document.getElementById('controls').addEventListener('click', event => {
    if (event.target.closest('button') && event.target.id !== 'upload') canvas.focus();
  });

  // The stored files are read while the program's wasm is still being
  // compiled; the program starts once both are ready.
  async function loadStorage() {
    try {
      database = await openDatabase();
      const store = database.transaction(FILE_STORE).objectStore(FILE_STORE);
      const [names, contents] = await Promise.all([done(store.getAllKeys()), done(store.getAll())]);
      names.forEach((name, i) => files.set(name, contents[i]));
    } catch (error) {
      storageRefused();
    }
    listFiles();
    canvas.focus();
  }

  Module.page = {
    draw(rgba) {
      image.data.set(rgba);
      context.putImageData(image, 0, 0);
    },
    nextEvent() {
      setState('waiting');
      return new Promise(resolve => { wakeProgram = resolve; });
    },
    showText(text) { pageText.textContent = text; },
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
      endLine = '';
      showStatus();
      setState('busy');
    },
    ended() {
      running = false;
      endLine = 'El programa ha terminado. «Reiniciar» lo empieza de nuevo.';
      showStatus();
      setState('ended');
    },
    waitForRestart() { return new Promise(resolve => { restartWaiter = resolve; }); },
    storageLoaded: loadStorage(),
    file: name => files.get(name),
    storeFile,
  };
})();
