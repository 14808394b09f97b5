// The analysis panel beside the program: the solver's report for the
// circuit the program holds, as headings, tables and plain text a screen
// reader reads in order; in Spanish or English; printed as a worksheet or
// as the problem alone; and the circuit carried in a link.
//
// Loaded by analysis_bridge.js once the program's first page is drawn. It
// builds everything with textContent and createElement: nothing that comes
// from a report or a link is ever read as HTML.
window.sarvelinaAnalysisPanel = analysis => {
  'use strict';
  const LANGUAGE_KEY = 'sarvelina-idioma';
  const FOLDED_KEY = 'sarvelina-analisis-plegado';
  const SHARED_FILE = 'compartido';
  const LINK_PREFIX = '#c=';

  const TEXTS = {
    es: {
      title: 'Análisis',
      language: 'Idioma',
      printSheet: 'Imprimir hoja',
      printProblem: 'Imprimir problema',
      share: 'Compartir',
      circuit: 'Circuito',
      circuitPicture: 'El circuito completo tal como lo dibuja el programa',
      name: 'Magnitud', formula: 'Fórmula', substituted: 'Con los números', result: 'Resultado', value: 'Valor', unit: 'Unidad',
      linkCopied: 'Enlace copiado.',
      linkShown: 'Copie el enlace del cuadro.',
      link: 'Enlace al circuito',
      shared: `Circuito compartido, guardado como «${SHARED_FILE}»: se carga con 8, C, ${SHARED_FILE}.`,
      notACircuit: 'El enlace no describe un circuito y se ha ignorado.',
      failed: (step, message) => `No se puede calcular ${step}: ${message}.`,
      answerBox: 'Respuesta',
      sheetTitle: 'Amplificador en emisor común: hoja de trabajo', problemTitle: 'Amplificador en emisor común: problema',
      undefined: 'indefinida', yes: 'sí', no: 'no',
      plots: 'Gráficas',
      loadLines: (q) => `Rectas de carga estática y dinámica con el punto Q${q}.`,
      waveforms: (vs, clips) => `Formas de onda para VS = ${vs} mV: vs, vce e ic con RE desacoplada y sin desacoplar${clips}.`,
      response: (fl) => `Respuesta en baja frecuencia: |Av| en dB frente a la frecuencia${fl}.`,
      clipsYes: '; la salida recorta', clipsNo: '; la salida no recorta',
    },
    en: {
      title: 'Analysis',
      language: 'Language',
      printSheet: 'Print worksheet',
      printProblem: 'Print problem',
      share: 'Share',
      circuit: 'Circuit',
      circuitPicture: 'The complete circuit as the program draws it',
      name: 'Quantity', formula: 'Formula', substituted: 'With the numbers', result: 'Result', value: 'Value', unit: 'Unit',
      linkCopied: 'Link copied.',
      linkShown: 'Copy the link from the box.',
      link: 'Link to the circuit',
      shared: `Shared circuit, stored as “${SHARED_FILE}”: load it with 8, C, ${SHARED_FILE}.`,
      notACircuit: 'The link does not describe a circuit and was ignored.',
      failed: (step, message) => `${step} cannot be computed: ${message}.`,
      answerBox: 'Answer',
      sheetTitle: 'Common-emitter amplifier: worksheet', problemTitle: 'Common-emitter amplifier: problem',
      undefined: 'undefined', yes: 'yes', no: 'no',
      plots: 'Plots',
      loadLines: (q) => `Static and dynamic load lines with the Q point${q}.`,
      waveforms: (vs, clips) => `Waveforms for VS = ${vs} mV: vs, vce and ic with RE bypassed and unbypassed${clips}.`,
      response: (fl) => `Low-frequency response: |Av| in dB against frequency${fl}.`,
      clipsYes: '; the output clips', clipsNo: '; the output does not clip',
    },
  };
  // The report's members by name; a member without one is shown by its own name.
  const LABELS = {
    es: {
      values: 'Valores del circuito', options: 'Supuestos del cálculo', steps: 'Punto de operación, paso a paso',
      physical: 'Circuito físico', holds: 'Es un circuito físico', problems: 'Problemas',
      region: 'Región de operación', name: 'Región', threshold: 'Umbral de saturación de VCEQ',
      page_figures_hold: 'Valen las cifras de la página',
      swing: 'Excursión simétrica máxima sin distorsión', limit: 'Limitada por',
      saturation_side: 'Hasta saturación', cutoff_side: 'Hasta corte',
      bias: 'Tensiones y corrientes de polarización', forced_beta: 'β forzada',
      small_signal: 'Pequeña señal (modelo re)', re: 're′', rpi: 'rπ',
      bypassed: 'Con RE desacoplada (circuito de alterna)', unbypassed: 'Con RE sin desacoplar (circuito completo)',
      clips: 'Recorta con esta VS', first_side: 'Recorta primero en', output: '|vo| en voltios',
      max_VS: 'VS máxima sin distorsión',
      low_frequency_bypassed: 'Baja frecuencia, RE desacoplada',
      low_frequency_unbypassed: 'Baja frecuencia, RE sin desacoplar', fL: 'fL (−3 dB)',
      beta: 'Dispersión de β', stiff: 'Divisor rígido (RTH ≤ 0.1 × β mín. × RE)', stiff_limit: '0.1 × β mín. × RE',
      beta_min: 'β mín.', beta_nominal: 'β (HFE)', beta_max: 'β máx.',
      ICQ_min: 'ICQ con β mín.', ICQ_nominal: 'ICQ con HFE', ICQ_max: 'ICQ con β máx.',
      VCEQ_min: 'VCEQ con β mín.', VCEQ_nominal: 'VCEQ con HFE', VCEQ_max: 'VCEQ con β máx.',
      region_min: 'Región con β mín.', region_nominal: 'Región con HFE', region_max: 'Región con β máx.',
      ICQ_change: 'Cambio de ICQ', vt: 'VT', rs: 'Rs', ce: 'CE', no_load: 'Sin carga (RL ausente)',
      active: 'activa', saturation: 'saturación', 'cut-off': 'corte',
    },
    en: {
      values: 'Circuit values', options: 'Assumptions', steps: 'Operating point, step by step',
      physical: 'Physical circuit', holds: 'Is a physical circuit', problems: 'Problems',
      region: 'Operating region', name: 'Region', threshold: 'Saturation threshold of VCEQ',
      page_figures_hold: "The page's figures hold",
      swing: 'Largest undistorted symmetric swing', limit: 'Limited by',
      saturation_side: 'Up to saturation', cutoff_side: 'Up to cut-off',
      bias: 'Bias voltages and currents', forced_beta: 'Forced β',
      small_signal: 'Small signal (re model)', re: 're′', rpi: 'rπ',
      bypassed: 'RE bypassed (AC equivalent)', unbypassed: 'RE unbypassed (complete circuit)',
      clips: 'Clips at this VS', first_side: 'Clips first at', output: '|vo| in volts',
      max_VS: 'Largest undistorted VS',
      low_frequency_bypassed: 'Low frequency, RE bypassed',
      low_frequency_unbypassed: 'Low frequency, RE unbypassed', fL: 'fL (−3 dB)',
      beta: 'β spread', stiff: 'Stiff divider (RTH ≤ 0.1 × β min × RE)', stiff_limit: '0.1 × β min × RE',
      beta_min: 'β min', beta_nominal: 'β (HFE)', beta_max: 'β max',
      ICQ_min: 'ICQ at β min', ICQ_nominal: 'ICQ at HFE', ICQ_max: 'ICQ at β max',
      VCEQ_min: 'VCEQ at β min', VCEQ_nominal: 'VCEQ at HFE', VCEQ_max: 'VCEQ at β max',
      region_min: 'Region at β min', region_nominal: 'Region at HFE', region_max: 'Region at β max',
      ICQ_change: 'Change of ICQ', vt: 'VT', rs: 'Rs', ce: 'CE', no_load: 'No load (RL absent)',
      active: 'active', saturation: 'saturation', 'cut-off': 'cut-off',
    },
  };
  // Units of the figures the report does not give one for: the prompts' and
  // the derivation's own words.
  const UNITS = {
    'values.R1': 'Ohms', 'values.R2': 'Ohms', 'values.RC': 'Ohms', 'values.RE': 'Ohms', 'values.RL': 'Ohms',
    'values.VCC': 'V', 'values.VS': 'mV', 'values.C1': 'uf', 'values.C2': 'uf',
    VTH: 'V', RTH: 'Ohms', ICQ: 'A', rd: 'Ohms', VCEQ: 'V', vce: 'V', ic: 'A', ICSAT: 'A', IB: 'A',
    'region.threshold': 'V', swing: 'V',
  };
  // The page's own controls and messages in English, by their Spanish words
  // as the page writes them; a text with a name in it by its pattern.
  const CONTROL_WORDS = new Map([
    ['Teclado', 'Keypad'], ['Interrumpir (Ctrl+Break)', 'Break (Ctrl+Break)'], ['Reiniciar', 'Restart'],
    ['Copiar texto', 'Copy text'], ['Subir archivo', 'Upload files'], ['Descargar', 'Download'], ['Borrar', 'Delete'],
    ['Pulse aquí para escribir', 'Press here to type'],
    ['Las teclas van al programa. F6: a los controles; Tab, Mayús+Tab: recorrerlos.',
     'Keys go to the program. F6: to the controls; Tab, Shift+Tab: through them.'],
    ['Espacio', 'Space'], ['Intro', 'Enter'], ['Inic', 'Home'], ['Fin', 'End'], ['Supr', 'Del'],
    ['Interrumpir', 'Break'], ['Punto', 'Point'], ['Menos', 'Minus'], ['Retroceso', 'Backspace'],
    ['Izquierda', 'Left'], ['Derecha', 'Right'], ['Inicio', 'Home'], ['Suprimir', 'Delete'], ['Insertar', 'Insert'],
    ['Arriba', 'Up'], ['Abajo', 'Down'], ['Escribir con el teclado del sistema', 'Type with the system keyboard'],
    ['Teclas del programa', "The program's keys"], ['Archivos guardados', 'Stored files'],
    ['Texto para el programa', 'Text for the program'], ['Texto copiado', 'Text copied'], ['Cargando…', 'Loading…'],
    ['El programa ha terminado. «Reiniciar» lo empieza de nuevo.', 'The program has ended. “Restart” starts it again.'],
    ['Hay una versión nueva de Sarvelina: se usará la próxima vez que abra la página.',
     'There is a new version of Sarvelina: it is used the next time the page opens.'],
    ['Este navegador no guarda archivos: lo grabado dura solo mientras la pestaña siga abierta.',
     'This browser keeps no files: what is saved lasts only while the tab stays open.'],
  ]);
  const CONTROL_PATTERNS = [
    [/^Descargar (.+)$/, 'Download $1'], [/^Borrar (.+)$/, 'Delete $1'], [/^«(.+)» borrado\.$/, '“$1” deleted.'],
    [/^«(.+)» subido\.$/, '“$1” uploaded.'],
    [/^No se puede guardar un archivo con el nombre «(.+)»\.$/, 'A file cannot be stored under the name “$1”.'],
  ];
  const CONTROL_AREAS = ['controls', 'hint', 'keypad', 'typed'];

  const remembered = key => { try { return localStorage.getItem(key); } catch (error) { return null; } };
  const remember = (key, value) => { try { localStorage.setItem(key, value); } catch (error) { /* not kept */ } };

  function browserLanguage() {
    for (const tag of navigator.languages || [navigator.language || '']) {
      const primary = String(tag).toLowerCase().split('-')[0];
      if (primary === 'es' || primary === 'en') return primary;
    }
    return 'es';
  }

  let language = remembered(LANGUAGE_KEY);
  if (!TEXTS[language]) language = browserLanguage();
  let shown = null;     // the numbers shown
  let report = null;    // their report
  let sharedNote = false;  // the notice says a shared circuit was stored
  let keepShared = false;  // the program's first circuit does not replace it
  let notice = '';

  const element = (tag, properties = {}, ...children) => {
    const made = document.createElement(tag);
    Object.assign(made, properties);
    made.append(...children);
    return made;
  };

  // ---- The panel's frame ----
  const panel = document.getElementById('analysis') || document.body.appendChild(element('section', { id: 'analysis' }));
  const title = element('h2', { id: 'analysis-title' });
  const toggle = element('button', { type: 'button', id: 'analysis-toggle' });
  toggle.setAttribute('aria-controls', 'analysis-body');
  const languages = element('div', { className: 'analysis-languages' });
  languages.setAttribute('role', 'group');
  const languageButtons = ['es', 'en'].map(code => {
    const button = element('button', { type: 'button', lang: code, textContent: code === 'es' ? 'Español' : 'English' });
    button.dataset.language = code;
    button.addEventListener('click', () => setLanguage(code));
    return button;
  });
  languages.append(languageButtons[0], ' / ', languageButtons[1]);
  const printSheet = element('button', { type: 'button', id: 'print-sheet' });
  const printProblem = element('button', { type: 'button', id: 'print-problem' });
  const share = element('button', { type: 'button', id: 'share' });
  const linkBox = element('input', { id: 'share-link', type: 'text', readOnly: true, hidden: true });
  const noticeLine = element('p', { id: 'analysis-notice' });
  noticeLine.setAttribute('role', 'status');
  const actions = element('div', { className: 'analysis-actions' }, printSheet, printProblem, share, linkBox);
  const picture = element('canvas', { id: 'analysis-circuit', width: 640, height: 480 });
  picture.setAttribute('role', 'img');
  const pictureHeading = element('h3');
  const sections = element('div', { id: 'analysis-report' });
  // Paper's own title, for the sheet or the problem.
  const sheetTitle = element('span', { className: 'sheet' });
  const problemTitle = element('span', { className: 'problem' });
  const body = element('div', { id: 'analysis-body' }, element('p', { className: 'print-title' }, sheetTitle, problemTitle),
                       noticeLine, actions,
                       element('div', { className: 'analysis-circuit' }, pictureHeading, picture), sections);
  title.append(toggle);
  panel.replaceChildren(element('div', { className: 'analysis-bar' }, title, languages), body);
  panel.setAttribute('aria-labelledby', 'analysis-title');

  function setFolded(folded) {
    body.hidden = folded;
    toggle.setAttribute('aria-expanded', String(!folded));
    remember(FOLDED_KEY, folded ? '1' : '0');
  }
  toggle.addEventListener('click', () => setFolded(!body.hidden));

  // ---- The report as HTML ----
  // A figure is {value, text, unit?, formula?, substituted?}; a figure the
  // circuit leaves undefined has a null text and says why.
  const isFigure = node => node !== null && typeof node === 'object' && 'text' in node && 'value' in node;
  const isStep = node => isFigure(node) && 'formula' in node;
  const labelOf = key => LABELS[language][key] || key;
  const wordOf = word => (typeof word === 'boolean' ? TEXTS[language][word ? 'yes' : 'no'] : labelOf(String(word)));
  const unitOf = (path, node) => (node.unit !== undefined ? node.unit
    : (UNITS[path] || UNITS[node.name] || UNITS[path.split('.').pop()] || ''));
  const rowName = text => {
    const cell = element('th', { textContent: text });
    cell.scope = 'row';
    return cell;
  };
  // The answer's place on the printed problem: an empty box.
  const box = () => element('span', { className: 'box', title: TEXTS[language].answerBox });

  // One figure's row: its name, the formula and the numbers put in where the
  // report gives them, the result (an answer unless it is a value given)
  // and the unit.
  function figureRow(path, name, node, given, withFormulas) {
    const result = element('td');
    if (node.text === null) {
      const why = node.undefined ? ` (${node.undefined})` : '';
      result.append(element('span', { className: 'undefined answer', textContent: TEXTS[language].undefined + why }));
    } else {
      const text = element('span', { className: given ? 'figure' : 'figure answer', textContent: String(node.text).trim() });
      text.dataset.path = path;
      result.append(text);
    }
    if (!given) result.append(box());
    const cells = [rowName(name)];
    if (withFormulas) {
      cells.push(element('td', { className: 'formula', textContent: node.formula || '' }),
                 element('td', { className: 'answer', textContent: node.substituted || '' }));
    }
    const unit = node.text === null ? '' : unitOf(path, node);
    cells.push(result, element('td', { className: given ? 'unit' : 'unit answer', textContent: unit }));
    return element('tr', {}, ...cells);
  }

  // A word's row: a region, a side, a yes or no, a list of problems.
  function wordRow(path, name, word, columns) {
    const words = Array.isArray(word) ? word.map(wordOf).join('; ') : wordOf(word);
    const text = element('span', { className: 'answer word', textContent: words });
    text.dataset.path = path;
    const cell = element('td', {}, text, box());
    cell.colSpan = columns - 1;
    return element('tr', {}, rowName(name), cell);
  }

  function table(rows, withFormulas, given) {
    const t = TEXTS[language];
    const result = given ? t.value : t.result;
    const names = withFormulas ? [t.name, t.formula, t.substituted, result, t.unit] : [t.name, result, t.unit];
    const head = element('tr', {}, ...names.map(name => {
      const cell = element('th', { textContent: name });
      cell.scope = 'col';
      return cell;
    }));
    return element('table', { className: withFormulas ? 'steps' : 'figures' }, element('thead', {}, head),
                   element('tbody', {}, ...rows));
  }

  const isWord = member => ['string', 'number', 'boolean'].includes(typeof member) ||
    (Array.isArray(member) && member.every(item => typeof item === 'string'));

  // A member of the report: a heading, a table of its figures and words, and
  // its inner members each as a section of its own.
  function section(path, key, node, depth) {
    const given = path === 'values' || path === 'options';
    const part = element('section', {}, element(depth === 0 ? 'h3' : 'h4', { textContent: labelOf(key) }));
    part.dataset.member = path;
    if (Array.isArray(node) && node.every(isStep)) {
      part.append(table(node.map((step, i) => figureRow(`${path}.${i}`, step.name, step, given, true)), true));
      return part;
    }
    const members = Object.entries(node).filter(([name, member]) =>
      member !== null && !(isFigure(node) && ['value', 'text', 'unit', 'formula', 'substituted'].includes(name)));
    const figures = members.filter(([, member]) => isFigure(member));
    const withFormulas = [node, ...figures.map(([, member]) => member)].some(isStep);
    const columns = withFormulas ? 5 : 3;
    const rows = [];
    if (isFigure(node)) rows.push(figureRow(path, labelOf(key), node, given, withFormulas));
    for (const [name, member] of members) {
      if (isFigure(member)) rows.push(figureRow(`${path}.${name}`, labelOf(name), member, given, withFormulas));
      else if (isWord(member) && !(Array.isArray(member) && member.length === 0)) {
        rows.push(wordRow(`${path}.${name}`, labelOf(name), member, columns));
      }
    }
    if (rows.length) part.append(table(rows, withFormulas, given));
    for (const [name, member] of members) {
      if (typeof member === 'object' && !isFigure(member) && !isWord(member)) {
        part.append(section(`${path}.${name}`, name, member, depth + 1));
      }
    }
    return part;
  }

  // The members not shown: the schema's number, and the page's figures that
  // the derivation already shows one by one.
  const UNSHOWN = new Set(['schema', 'page']);

  // The solver's three pictures, inline, each with its text alternative.
  const PICTURES = [
    { kind: 0, name: 'load-lines' }, { kind: 1, name: 'waveforms' }, { kind: 2, name: 'frequency-response' },
  ];
  const textAt = (path) => {
    let node = report;
    for (const key of path.split('.')) node = node === null || node === undefined ? undefined : node[key];
    return node && node.text !== null && node.text !== undefined ? String(node.text).trim() : null;
  };
  function caption(kind) {
    const t = TEXTS[language];
    if (kind === 0) {
      const vceq = textAt('steps.4'), icq = textAt('steps.2');
      return t.loadLines(vceq && icq ? `: VCEQ = ${vceq} V, ICQ = ${icq} A` : '');
    }
    if (kind === 1) {
      const clips = report.bypassed && typeof report.bypassed.clips === 'boolean'
        ? (report.bypassed.clips ? t.clipsYes : t.clipsNo) : '';
      return t.waveforms(textAt('values.VS') || '', clips);
    }
    const fl = textAt('low_frequency_bypassed.fL');
    return t.response(fl ? ` (fL = ${fl} Hz)` : '');
  }
  // The plots are drawn when they come into view, or for paper: a change of
  // value redraws only what is seen (the three take longer than the rest of
  // the panel together), and their captions are there at once.
  const parser = new DOMParser();
  let plotsSection = null;
  let plotsDrawn = null;   // the numbers and language the plots show
  function plots() {
    const figures = PICTURES.map(({ kind, name }) => {
      const id = `analysis-plot-${name}`;
      const figure = element('figure', { className: 'plot' }, element('figcaption', { id, textContent: caption(kind) }));
      figure.dataset.kind = String(kind);
      return figure;
    });
    plotsSection = element('section', { className: 'plots answer' },
                           element('h3', { textContent: TEXTS[language].plots }), ...figures);
    plotsSection.dataset.member = 'plots';
    plotsDrawn = null;
    plotWatch.disconnect();
    plotWatch.observe(plotsSection);
    return [plotsSection];
  }
  function drawPlots() {
    const drawing = `${language} ${shown}`;
    if (!plotsSection || plotsDrawn === drawing) return;
    const start = performance.now();
    for (const figure of plotsSection.querySelectorAll('figure.plot')) {
      const text = analysis.svg(shown, Number(figure.dataset.kind), language === 'en');
      const svg = text ? parser.parseFromString(text, 'image/svg+xml').documentElement : null;
      const old = figure.querySelector('svg');
      if (old) old.remove();
      if (!svg || svg.nodeName !== 'svg') continue;
      const picture = document.importNode(svg, true);
      picture.removeAttribute('width');
      picture.removeAttribute('height');
      picture.setAttribute('role', 'img');
      picture.setAttribute('aria-labelledby', figure.querySelector('figcaption').id);
      figure.prepend(picture);
    }
    plotsDrawn = drawing;
    panel.dataset.plotsMs = (performance.now() - start).toFixed(2);
  }
  const plotWatch = new IntersectionObserver(entries => {
    if (entries.some(entry => entry.isIntersecting)) drawPlots();
  });

  function drawReport() {
    const t = TEXTS[language];
    if (report.error) {
      plotsSection = null;
      sections.replaceChildren(element('p', { className: 'answer', textContent: t.failed(report.error.step, report.error.message) }));
      return;
    }
    const members = Object.entries(report);
    // The circuit's values come first; the calculation's assumptions last.
    const place = ([key]) => (key === 'values' ? 0 : key === 'options' ? 2 : 1);
    sections.replaceChildren(...members.sort((a, b) => place(a) - place(b))
      .filter(([key, node]) => !UNSHOWN.has(key) && node !== null && typeof node === 'object')
      .map(([key, node]) => section(key, key, node, 0)), ...plots());
  }

  // The picture's text alternative: the circuit's values, as the page labels them.
  function describePicture() {
    const t = TEXTS[language];
    const values = report && report.values ? Object.entries(report.values)
      .map(([name, figure]) => `${name} ${String(figure.text).trim()} ${unitOf(`values.${name}`, figure)}`.trim()) : [];
    picture.setAttribute('aria-label', [t.circuitPicture, ...values].join(', '));
  }

  function showNotice() { noticeLine.textContent = notice; }

  // ---- The page's own controls in the panel's language ----
  const english = text => {
    if (CONTROL_WORDS.has(text)) return CONTROL_WORDS.get(text);
    for (const [pattern, replacement] of CONTROL_PATTERNS) if (pattern.test(text)) return text.replace(pattern, replacement);
    return null;
  };
  // A text the page wrote in Spanish is kept beside its English one, so
  // that Spanish comes back as the page wrote it.
  function relabel(node, read, write, kept) {
    const text = read();
    if (text === null || text === '') return;
    if (language === 'en') {
      const translated = english(text);
      if (translated !== null) { node.dataset[kept] = text; write(translated); }
    } else if (node.dataset[kept] !== undefined) {
      if (english(node.dataset[kept]) === text) write(node.dataset[kept]);
      delete node.dataset[kept];
    }
  }
  let relabelling = false;
  function relabelControls() {
    relabelling = true;
    for (const id of CONTROL_AREAS) {
      const area = document.getElementById(id);
      if (!area) continue;
      area.lang = language;
      for (const node of [area, ...area.querySelectorAll('*')]) {
        if (node.childElementCount === 0 && node.id !== 'page-text') {
          relabel(node, () => node.textContent, text => { node.textContent = text; }, 'esText');
        }
        relabel(node, () => node.getAttribute('aria-label'), text => node.setAttribute('aria-label', text), 'esLabel');
      }
    }
    relabelling = false;
  }
  // The page rewrites its controls (a file stored, the focus moved): the
  // new Spanish words are turned again.
  const controlWatch = new MutationObserver(() => { if (!relabelling && language === 'en') relabelControls(); });
  for (const id of CONTROL_AREAS) {
    const area = document.getElementById(id);
    if (area) controlWatch.observe(area, { subtree: true, childList: true, characterData: true, attributeFilter: ['aria-label'] });
  }

  function draw() {
    const t = TEXTS[language];
    panel.lang = language;
    toggle.textContent = t.title;
    languages.setAttribute('aria-label', t.language);
    for (const button of languageButtons) button.setAttribute('aria-pressed', String(button.dataset.language === language));
    printSheet.textContent = t.printSheet;
    printProblem.textContent = t.printProblem;
    share.textContent = t.share;
    linkBox.setAttribute('aria-label', t.link);
    pictureHeading.textContent = t.circuit;
    sheetTitle.textContent = t.sheetTitle;
    problemTitle.textContent = t.problemTitle;
    relabelControls();
    if (report) {
      drawReport();
      describePicture();
    }
    showNotice();
  }

  function setLanguage(code) {
    language = code;
    remember(LANGUAGE_KEY, code);
    if (sharedNote) notice = TEXTS[language].shared;
    draw();
  }

  // Shows the analysis of these numbers; the time it took is kept on the
  // panel for whoever measures it.
  function show(numbers) {
    const start = performance.now();
    shown = Float32Array.from(numbers);
    report = analysis.report(shown);
    drawReport();
    describePicture();
    // Laid out before the clock stops: the time is the whole update's.
    void sections.offsetHeight;
    panel.dataset.updateMs = (performance.now() - start).toFixed(2);
    panel.dataset.shown = analysis.linkText(shown);
    panel.dataset.updates = String(Number(panel.dataset.updates || 0) + 1);
  }

  // ---- Printing ----
  // The circuit's picture is for paper only: drawn as printing starts.
  let pictureDrawn = null;
  window.addEventListener('beforeprint', () => {
    if (!shown) return;
    if (pictureDrawn !== String(shown)) {
      picture.getContext('2d').putImageData(analysis.picture(shown), 0, 0);
      pictureDrawn = String(shown);
    }
    drawPlots();
  });
  function print(mode) {
    document.documentElement.dataset.print = mode;
    window.print();
  }
  window.addEventListener('afterprint', () => { delete document.documentElement.dataset.print; });
  printSheet.addEventListener('click', () => print('sheet'));
  printProblem.addEventListener('click', () => print('problem'));

  // ---- Sharing ----
  function copied(link) {
    notice = TEXTS[language].linkCopied;
    sharedNote = false;
    showNotice();
    linkBox.value = link;
  }
  function copyByHand(link) {
    linkBox.value = link;
    linkBox.hidden = false;
    linkBox.select();
    let done = false;
    try { done = document.execCommand('copy'); } catch (error) { done = false; }
    notice = done ? TEXTS[language].linkCopied : TEXTS[language].linkShown;
    sharedNote = false;
    showNotice();
  }
  share.addEventListener('click', () => {
    if (!shown) return;
    const link = `${location.href.split('#')[0]}${LINK_PREFIX}${analysis.linkText(shown)}`;
    linkBox.value = link;
    panel.dataset.link = link;
    if (navigator.clipboard && window.isSecureContext) {
      navigator.clipboard.writeText(link).then(() => copied(link), () => copyByHand(link));
    } else {
      copyByHand(link);
    }
  });

  // A link opened: its circuit becomes the file "compartido" and its
  // analysis is shown at once. Anything else after "#" is no circuit.
  async function openLink() {
    const fragment = location.hash;
    if (!fragment || fragment === '#') return;
    let numbers = null;
    if (fragment.startsWith(LINK_PREFIX)) {
      let text = fragment.slice(LINK_PREFIX.length);
      try { text = decodeURIComponent(text); } catch (error) { text = null; }
      numbers = text === null ? null : analysis.readLink(text);
    }
    if (!numbers) {
      sharedNote = false;
      notice = TEXTS[language].notACircuit;
      showNotice();
      return;
    }
    await analysis.storageLoaded();
    await analysis.storeFile(SHARED_FILE, analysis.fileBytes(numbers));
    sharedNote = true;
    keepShared = !shown;
    notice = TEXTS[language].shared;
    show(numbers);
    showNotice();
  }

  setFolded(remembered(FOLDED_KEY) === '1');
  draw();
  window.addEventListener('hashchange', openLink);
  const opened = openLink();

  return {
    // The program's circuit changed: the panel follows it.
    follow(numbers) {
      opened.then(() => {
        // A shared circuit stays shown until the program's own values change.
        if (keepShared) { keepShared = false; return; }
        if (sharedNote) { sharedNote = false; notice = ''; showNotice(); }
        show(numbers);
      });
    },
  };
};
