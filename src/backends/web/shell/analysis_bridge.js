// The analysis panel's way into the program's code: the solver's report,
// the link text, the file bytes and the circuit's picture for fifteen
// numbers, computed by the wasm (apps/web_analysis.cpp). Built into the
// program's script beside page.js; the panel itself (analysis.js and
// analysis.css) is loaded only once the program's first page is drawn, so
// it never delays it.
(() => {
  'use strict';
  const NUMBERS = 15;
  const LONGEST_LINK = 15 * 24;
  const SHOWN_WIDTH = 640, SHOWN_HEIGHT = 480;

  let panel = null;        // the panel's module, once loaded
  let loading = false;
  let circuit = null;      // the program's circuit as last handed on

  function putNumbers(numbers) {
    HEAPF32.set(Float32Array.from(numbers), _sarvelina_analysis_numbers() >> 2);
  }
  function takeNumbers() {
    const at = _sarvelina_analysis_numbers() >> 2;
    return HEAPF32.slice(at, at + NUMBERS);
  }

  // The panel's script and style sheet, beside the page (or inlined in the offline page).
  function loadPanel() {
    if (loading) return;
    loading = true;
    const started = () => {
      panel = window.sarvelinaAnalysisPanel(Module.analysis);
      if (circuit) panel.follow(circuit);
    };
    if (window.sarvelinaAnalysisPanel) { started(); return; }
    const style = document.createElement('link');
    style.rel = 'stylesheet';
    style.href = 'analysis.css';
    document.head.appendChild(style);
    const script = document.createElement('script');
    script.src = 'analysis.js';
    script.onload = started;
    document.head.appendChild(script);
  }

  Module.analysis = {
    // From the backend, at a wait for a key, when the circuit changed.
    circuitChanged(numbers) {
      circuit = numbers;
      if (panel) panel.follow(numbers);
      // The first circuit comes with the first page: the panel is loaded
      // once that page has been painted (a task after the next frame).
      else requestAnimationFrame(() => setTimeout(loadPanel));
    },
    // sarvelina-solve's JSON document, parsed.
    report(numbers) {
      putNumbers(numbers);
      return JSON.parse(UTF8ToString(_sarvelina_analysis_json()));
    },
    // One of the solver's pictures as SVG text (0 load lines, 1 waveforms,
    // 2 frequency response); empty when the circuit cannot be solved.
    svg(numbers, kind, english) {
      putNumbers(numbers);
      return UTF8ToString(_sarvelina_analysis_svg(kind, english ? 1 : 0));
    },
    linkText(numbers) {
      putNumbers(numbers);
      return UTF8ToString(_sarvelina_analysis_link());
    },
    // The numbers a link's text gives, or null when it is not a circuit.
    readLink(text) {
      if (typeof text !== 'string' || text.length > LONGEST_LINK || !/^[-+.,0-9Ee]*$/.test(text)) return null;
      stringToUTF8(text, _sarvelina_analysis_link_buffer(), LONGEST_LINK + 1);
      return _sarvelina_analysis_read_link() ? takeNumbers() : null;
    },
    // The circuit file's bytes, as a save writes them.
    fileBytes(numbers) {
      putNumbers(numbers);
      return new TextEncoder().encode(UTF8ToString(_sarvelina_analysis_file()));
    },
    // The complete circuit as the program draws it, at its 4:3 shape.
    picture(numbers) {
      putNumbers(numbers);
      const start = _sarvelina_analysis_picture();
      const bytes = new Uint8ClampedArray(HEAPU8.buffer, start, SHOWN_WIDTH * SHOWN_HEIGHT * 4);
      return new ImageData(new Uint8ClampedArray(bytes), SHOWN_WIDTH, SHOWN_HEIGHT);
    },
    storeFile: (name, bytes) => Module.page.storeFile(name, bytes),
    storageLoaded: () => Module.page.storageLoaded,
  };
})();
