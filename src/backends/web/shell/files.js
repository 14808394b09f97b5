// The stored circuit files: one IndexedDB store of name -> bytes, read whole
// at load and kept in a map that the program reads from; the list of them
// under the page with a download and a delete for each; uploads. Another tab
// of the same page that saves or deletes says so on a BroadcastChannel, and
// the store is read again.
function storedFiles({ list, say, maxNameBytes }) {
  const DATABASE = 'sarvelina';
  const STORE = 'archivos';
  const files = new Map();  // name -> Uint8Array, as stored
  let database = null;      // null: storage refused, files last for the tab
  // No BroadcastChannel (an old browser): each tab sees the others' saves at its next visit.
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('sarvelina-archivos') : null;

  const done = request => new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  const committed = transaction => new Promise((resolve, reject) => {
    transaction.oncomplete = resolve;
    transaction.onerror = transaction.onabort = () => reject(transaction.error);
  });

  function refused() {
    database = null;
    say('Este navegador no guarda archivos: lo grabado dura solo mientras la pestaña siga abierta.');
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

  function button(text, label, action) {
    const control = document.createElement('button');
    control.type = 'button';
    control.textContent = text;
    control.setAttribute('aria-label', label);
    control.addEventListener('click', action);
    return control;
  }

  function show() {
    list.replaceChildren(...[...files.keys()].sort().map(name => {
      const item = document.createElement('li');
      item.dataset.name = name;
      const title = document.createElement('span');
      title.textContent = name;
      const save = button('Descargar', `Descargar ${name}`, () => {
        download(name, new Blob([files.get(name)], { type: 'application/octet-stream' }));
      });
      save.dataset.file = name;
      const remove = button('Borrar', `Borrar ${name}`, () => {
        if (confirm(`¿Borrar «${name}» de este navegador?`)) erase(name);
      });
      remove.className = 'delete';
      item.append(title, save, remove);
      return item;
    }));
  }

  // Writes to the store at once; the other tabs hear of it once it is there.
  async function write(change) {
    if (!database) return;
    try {
      const transaction = database.transaction(STORE, 'readwrite');
      change(transaction.objectStore(STORE));
      await committed(transaction);
      if (channel) channel.postMessage('changed');
    } catch (error) {
      refused();
    }
  }

  async function store(name, bytes) {
    files.set(name, bytes);
    show();
    await write(objects => objects.put(bytes, name));
  }

  async function erase(name) {
    files.delete(name);
    show();
    say(`«${name}» borrado.`);
    await write(objects => objects.delete(name));
  }

  async function readAll() {
    const objects = database.transaction(STORE).objectStore(STORE);
    const [names, contents] = await Promise.all([done(objects.getAllKeys()), done(objects.getAll())]);
    files.clear();
    names.forEach((name, i) => files.set(name, contents[i]));
    show();
  }

  // The store is read while the program's wasm is still being compiled; the
  // program starts once both are ready.
  async function load() {
    try {
      const request = indexedDB.open(DATABASE, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(STORE);
      database = await done(request);
      await readAll();
    } catch (error) {
      refused();
      show();
    }
  }
  if (channel) channel.onmessage = () => { if (database) readAll().catch(refused); };

  // Each file keeps its own name, as the file menu can type it.
  async function upload(chosen) {
    for (const file of chosen) {
      const name = file.name;
      if (!name || name === '.' || name === '..' || name.includes('/') ||
          new TextEncoder().encode(name).length > maxNameBytes()) {
        say(`No se puede guardar un archivo con el nombre «${name}».`);
        continue;
      }
      await store(name, new Uint8Array(await file.arrayBuffer()));
      say(`«${name}» subido.`);
    }
  }

  return { ready: load(), get: name => files.get(name), store, upload, download };
}
