// The keypad for touch screens: a button for every key the program uses,
// each named in data-key as the runner's scripts write the key, and "Abc",
// which opens the system keyboard through a hidden text field for typing a
// file name. The keys that make sense for what the program waits for (the
// canvas's data-input: a key, or a typed line) come first.
function touchKeypad({ pad, field, press, pressBreak, done }) {
  // [data-key, label, spoken name, place when a key is wanted, place when a line is typed]
  const KEYS = [
    ['1', '1', '', 1, 1], ['2', '2', '', 2, 2], ['3', '3', '', 3, 3], ['4', '4', '', 4, 4],
    ['5', '5', '', 5, 5], ['6', '6', '', 6, 6], ['7', '7', '', 7, 7], ['8', '8', '', 8, 8],
    ['9', '9', '', 9, 9], ['0', '0', '', 20, 10],
    ['S', 'S', '', 10, 21], ['N', 'N', '', 11, 22], ['G', 'G', '', 12, 23], ['C', 'C', '', 13, 24],
    ['{Space}', 'Espacio', '', 14, 25],
    ['.', '.', 'Punto', 21, 11], ['E', 'E', '', 22, 12], ['-', '-', 'Menos', 23, 13],
    ['{Enter}', 'Intro', '', 15, 14], ['{Backspace}', '⌫', 'Retroceso', 24, 15],
    ['{Left}', '←', 'Izquierda', 25, 16], ['{Right}', '→', 'Derecha', 26, 17],
    ['{Home}', 'Inic', 'Inicio', 27, 18], ['{End}', 'Fin', '', 28, 19], ['{Del}', 'Supr', 'Suprimir', 29, 20],
    ['{Ins}', 'Ins', 'Insertar', 30, 26], ['{Up}', '↑', 'Arriba', 31, 27], ['{Down}', '↓', 'Abajo', 32, 28],
    ['{Esc}', 'Esc', 'Escape', 16, 29], ['{Ctrl+Break}', 'Interrumpir', 'Interrumpir (Ctrl+Break)', 33, 30],
  ];
  // The browser's names for the runner's named keys: a press of them goes the
  // way the physical key's does.
  const BROWSER = {
    Enter: 'Enter', Backspace: 'Backspace', Esc: 'Escape', Left: 'ArrowLeft', Right: 'ArrowRight',
    Up: 'ArrowUp', Down: 'ArrowDown', Home: 'Home', End: 'End', Del: 'Delete', Ins: 'Insert',
  };
  const BROWSER_KEYS = new Set(Object.values(BROWSER));
  const WIDE = new Set(['{Enter}', '{Space}', '{Ctrl+Break}']);

  function send(name) {
    if (name === '{Ctrl+Break}') return pressBreak();
    if (name === '{Space}') return press('', ' ');
    if (name.startsWith('{')) {
      const key = BROWSER[name.slice(1, -1)];
      return press(key, key);
    }
    return press('', name);
  }

  const buttons = KEYS.map(([key, label, spoken, keyPlace, linePlace]) => {
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.key = key;
    button.textContent = label;
    if (spoken) button.setAttribute('aria-label', spoken);
    button.style.setProperty('--key-place', keyPlace);
    button.style.setProperty('--line-place', linePlace);
    // The keys a finger looks for, and the longest names, take two places.
    if (WIDE.has(key)) button.className = 'wide';
    return button;
  });
  const abc = document.createElement('button');
  abc.type = 'button';
  abc.id = 'abc';
  abc.textContent = 'Abc';
  abc.setAttribute('aria-label', 'Escribir con el teclado del sistema');
  abc.style.setProperty('--key-place', 17);
  // First for a typed line: a file name wants letters.
  abc.style.setProperty('--line-place', 0);
  pad.replaceChildren(...buttons, abc);

  // A tap keeps the focus where it was (the canvas): no button takes it from
  // a pointer. The key goes as the finger lifts, not at the click the browser
  // makes of the tap a frame later; a click without a pointer (Enter or
  // space on a focused button) sends it too.
  const buttonOf = event => event.target.closest('[data-key]');
  pad.addEventListener('pointerdown', event => { if (buttonOf(event)) event.preventDefault(); });
  pad.addEventListener('pointerup', event => {
    if (buttonOf(event) && event.button === 0) send(buttonOf(event).dataset.key);
  });
  pad.addEventListener('click', event => { if (buttonOf(event) && event.detail === 0) send(buttonOf(event).dataset.key); });

  // The system keyboard types into the hidden field; each character it puts
  // there goes on as the key that types it, and the field stays empty.
  abc.addEventListener('click', () => field.focus());
  field.addEventListener('input', () => {
    const text = field.value;
    field.value = '';
    for (const character of text) press('', character);
  });
  field.addEventListener('keydown', event => {
    if (event.isComposing || event.key === 'Unidentified' || event.key === 'Process') return;
    if (event.key === 'Enter') {
      event.preventDefault();
      press('Enter', 'Enter');
      field.blur();
      done();
    } else if (event.key.length > 1 && BROWSER_KEYS.has(event.key)) {
      // Editing keys of a physical keyboard, or Backspace in the empty field.
      event.preventDefault();
      press(event.key, event.key);
    }
  });
  return {
    // What the program waits for orders the buttons.
    waitingFor(input) { pad.dataset.input = input; },
  };
}
