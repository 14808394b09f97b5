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
      name: 'Magnitud', formula: 'Fórmula', substituted: 'Con los números', result: 'Resultado', unit: 'Unidad',
      linkCopied: 'Enlace copiado.',
      linkShown: 'Copie el enlace del cuadro.',
      link: 'Enlace al circuito',
      shared: `Circuito compartido, guardado como «${SHARED_FILE}»: se carga con 8, C, ${SHARED_FILE}.`,
      notACircuit: 'El enlace no describe un circuito y se ha ignorado.',
      failed: (step, message) => `No se puede calcular ${step}: ${message}.`,
      answerBox: 'Respuesta',
    },
    en: {
      title: 'Analysis',
      language: 'Language',
      printSheet: 'Print worksheet',
      printProblem: 'Print problem',
      share: 'Share',
      circuit: 'Circuit',
      circuitPicture: 'The complete circuit as the program draws it',
      name: 'Quantity', formula: 'Formula', substituted: 'With the numbers', result: 'Result', unit: 'Unit',
      linkCopied: 'Link copied.',
      linkShown: 'Copy the link from the box.',
      link: 'Link to the circuit',
      shared: `Shared circuit, stored as “${SHARED_FILE}”: load it with 8, C, ${SHARED_FILE}.`,
      notACircuit: 'The link does not describe a circuit and was ignored.',
      failed: (step, message) => `${step} cannot be computed: ${message}.`,
      answerBox: 'Answer',
    },
  };
  // The report's members by name; a member without one is shown by its own name.
  const LABELS = {
    es: {
      values: 'Valores del circuito', steps: 'Punto de operación, paso a paso', region: 'Región de operación',
      swing: 'Excursión simétrica máxima sin distorsión', threshold: 'Umbral de saturación de VCEQ',
      limit: 'Limitada por', active: 'activa', saturation: 'saturación', 'cut-off': 'corte',
      nodes: 'Tensiones y corrientes', small_signal: 'Pequeña señal', smallSignal: 'Pequeña señal',
      bypassed: 'Con RE desacoplada', unbypassed: 'Con RE sin desacoplar', clipping: 'Recorte',
      frequency: 'Respuesta en baja frecuencia', frequencies: 'Respuesta en baja frecuencia',
      beta: 'Dispersión de β', beta_spread: 'Dispersión de β', betaSpread: 'Dispersión de β',
    },
    en: {
      values: 'Circuit values', steps: 'Operating point, step by step', region: 'Operating region',
      swing: 'Largest undistorted symmetric swing', threshold: 'Saturation threshold of VCEQ',
      limit: 'Limited by', active: 'active', saturation: 'saturation', 'cut-off': 'cut-off',
      nodes: 'Node voltages and currents', small_signal: 'Small signal', smallSignal: 'Small signal',
      bypassed: 'RE bypassed', unbypassed: 'RE unbypassed', clipping: 'Clipping',
      frequency: 'Low-frequency response', frequencies: 'Low-frequency response',
      beta: 'β spread', beta_spread: 'β spread', betaSpread: 'β spread',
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
  // The page's own controls, by id, in both languages.
  const CONTROLS = {
    es: { break: 'Interrumpir (Ctrl+Break)', restart: 'Reiniciar', copy: 'Copiar texto', upload: 'Subir archivo',
          'keypad-toggle': 'Teclado' },
    en: { break: 'Break (Ctrl+Break)', restart: 'Restart', copy: 'Copy text', upload: 'Upload files',
          'keypad-toggle': 'Keypad' },
  };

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
  const body = element('div', { id: 'analysis-body' }, noticeLine, actions,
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
  const isFigure = node => node !== null && typeof node === 'object' && 'text' in node && 'value' in node;
  const isStep = node => isFigure(node) && 'formula' in node;
  const labelOf = key => LABELS[language][key] || key;
  const shownText = text => String(text).trim();

  // A figure's cells: the text (marked as an answer unless it is a value
  // given) and its unit.
  function figureCells(path, node, given) {
    const text = element('span', { className: given ? 'figure' : 'figure answer', textContent: shownText(node.text) });
    text.dataset.path = path;
    const cell = element('td', {}, text);
    if (!given) cell.append(element('span', { className: 'box', title: TEXTS[language].answerBox }));
    const unit = node.unit !== undefined ? node.unit : (UNITS[path] || UNITS[path.split('.').pop()] || '');
    return [cell, element('td', { className: given ? 'unit' : 'unit answer', textContent: unit })];
  }

  const headerRow = (...names) => element('thead', {}, element('tr', {}, ...names.map(name => {
    const cell = element('th', { textContent: name });
    cell.scope = 'col';
    return cell;
  })));

  function stepsTable(path, steps) {
    const t = TEXTS[language];
    const rows = steps.map((step, i) => {
      const name = element('th', { textContent: step.name });
      name.scope = 'row';
      const substituted = element('td', { className: 'answer', textContent: step.substituted });
      return element('tr', {}, name, element('td', { textContent: step.formula }), substituted,
                     ...figureCells(`${path}.${i}`, step, false));
    });
    return element('table', {}, headerRow(t.name, t.formula, t.substituted, t.result, t.unit),
                   element('tbody', {}, ...rows));
  }

  // Rows for the members of an object: figures with their units, words
  // (a region's name, a limiting side) as words.
  function memberRows(path, node, given) {
    const rows = [];
    for (const [key, member] of Object.entries(node)) {
      const name = element('th', { textContent: labelOf(key) });
      name.scope = 'row';
      if (isFigure(member)) {
        rows.push(element('tr', {}, name, ...figureCells(`${path}.${key}`, member, given)));
      } else if (typeof member === 'string' || typeof member === 'number' || typeof member === 'boolean') {
        const word = element('span', { className: 'answer', textContent: labelOf(String(member)) });
        word.dataset.path = `${path}.${key}`;
        const cell = element('td', {}, word, element('span', { className: 'box' }));
        cell.colSpan = 2;
        rows.push(element('tr', {}, name, cell));
      }
    }
    return rows;
  }

  function section(key, node, depth) {
    const heading = element(depth === 0 ? 'h3' : 'h4', { textContent: labelOf(key) });
    const part = element('section', { className: key === 'values' ? 'given' : '' }, heading);
    part.dataset.member = key;
    const given = key === 'values';
    if (Array.isArray(node) && node.every(isStep)) {
      part.append(stepsTable(key, node));
    } else if (Array.isArray(node)) {
      node.forEach((item, i) => part.append(section(`${key}.${i}`, item, depth + 1)));
    } else if (isFigure(node)) {
      const rows = [element('tr', {}, element('th', { textContent: labelOf(key), scope: 'row' }),
                            ...figureCells(key, node, given))];
      rows.push(...memberRows(key, Object.fromEntries(Object.entries(node).filter(([k]) =>
        !['value', 'text', 'unit'].includes(k))), given));
      part.append(element('table', {}, element('tbody', {}, ...rows)));
    } else if (node !== null && typeof node === 'object') {
      const rows = memberRows(key, node, given);
      if (rows.length) part.append(element('table', {}, element('tbody', {}, ...rows)));
      for (const [member, inner] of Object.entries(node)) {
        if (inner !== null && typeof inner === 'object' && !isFigure(inner)) {
          part.append(section(`${key}.${member}`, inner, depth + 1));
        }
      }
    }
    return part;
  }

  function drawReport() {
    const t = TEXTS[language];
    if (report.error) {
      sections.replaceChildren(element('p', { className: 'answer', textContent: t.failed(report.error.step, report.error.message) }));
      return;
    }
    sections.replaceChildren(...Object.entries(report).map(([key, node]) => section(key, node, 0)));
  }

  // The picture's text alternative: the circuit's values, as the page labels them.
  function describePicture() {
    const t = TEXTS[language];
    const values = report && report.values ? Object.entries(report.values)
      .map(([name, figure]) => `${name} ${shownText(figure.text)} ${UNITS[`values.${name}`] || ''}`.trim()) : [];
    picture.setAttribute('aria-label', [t.circuitPicture, ...values].join(', '));
  }

  function showNotice() { noticeLine.textContent = notice; }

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
    for (const [id, text] of Object.entries(CONTROLS[language])) {
      const control = document.getElementById(id);
      if (control) { control.textContent = text; control.lang = language; }
    }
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
    picture.getContext('2d').putImageData(analysis.picture(shown), 0, 0);
    drawReport();
    describePicture();
    // Laid out before the clock stops: the time is the whole update's.
    void sections.offsetHeight;
    panel.dataset.updateMs = (performance.now() - start).toFixed(2);
    panel.dataset.shown = analysis.linkText(shown);
    panel.dataset.updates = String(Number(panel.dataset.updates || 0) + 1);
  }

  // ---- Printing ----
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
