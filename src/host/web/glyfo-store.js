// The editor's directory, kept in the browser's IndexedDB: read in before the
// program starts, seeded with the sample fonts on the first visit, and
// written back after every change the program makes to a file. One
// transaction stores a change whole or not at all, so a store that fails
// (storage full) leaves the copies stored before, and the same files are
// tried again at the next change, on a database opened anew. (Emscripten's
// IDBFS loses the error of a failed store and never calls back, so its files
// are stored here instead.)
//
// Tabs of the page share the store. Each stored file has a generation, one
// more at each store; a tab knows the generation of each file as it last
// read or stored it. A store is one read-write transaction, which IndexedDB
// never runs beside another tab's, and it tells the other tabs by a
// BroadcastChannel; they bring the new bytes into their own directory as
// another program's save would arrive on a disk, so the editor's own check
// there says "File Changed: Save?". A tab that stores over a version it never
// saw (the two stores raced) keeps that version as the file's .BAK.
"use strict";
const glyfoRequest = (operation) => new Promise((resolve, reject) => {
  operation.onsuccess = () => resolve(operation.result);
  operation.onerror = event => { event.preventDefault(); reject(operation.error); };
});

function glyfoOpenDatabase() {
  return new Promise((resolve, reject) => {
    const opening = indexedDB.open("glyfo", 1);
    opening.onupgradeneeded = () => {
      opening.result.createObjectStore("files");
      opening.result.createObjectStore("state");
    };
    opening.onsuccess = () => {
      // Another tab's newer page may need the database changed.
      opening.result.onversionchange = () => opening.result.close();
      resolve(opening.result);
    };
    opening.onerror = event => { event.preventDefault(); reject(opening.error); };
    opening.onblocked = () => reject(new Error("another page holds an older copy of the store open"));
  });
}

// The stored files, their generations, and whether this is a later visit.
async function glyfoReadStored(database) {
  const reading = database.transaction(["files", "state"], "readonly");
  const files = reading.objectStore("files");
  const state = reading.objectStore("state");
  const [seeded, generations, names, contents] = await Promise.all([
    glyfoRequest(state.get("seeded")), glyfoRequest(state.get("generations")), glyfoRequest(files.getAllKeys()),
    glyfoRequest(files.getAll())]);
  return { seeded: seeded === true, generations: generations || {},
           files: names.map((name, i) => [name, contents[i]]) };
}

// The sample fonts a first visit finds in its directory, named in the page's head.
function glyfoFetchSamples() {
  const names = document.querySelector("meta[name=glyfo-samples]").content.split(" ").filter(Boolean);
  return Promise.all(names.map(async name => {
    const answer = await fetch("samples/" + name);
    if (!answer.ok) throw new Error("samples/" + name + " did not load");
    return [name, new Uint8Array(await answer.arrayBuffer())];
  }));
}

// Begun as this script runs, in the page's head, so that the database opens
// and is read while the module downloads and compiles. Where the browser says
// the page has no database yet, nothing is stored: a first visit starts on
// the samples at once, and the database, created meanwhile, stores them with
// the first change. A page no service worker controls is most likely a first
// visit: its samples are fetched at once, beside the database.
const glyfoStoreReading = (() => {
  const early = navigator.serviceWorker && navigator.serviceWorker.controller ? null : glyfoFetchSamples();
  if (early) early.catch(() => {});  // a failure is met where the samples are wanted
  const samples = () => early || glyfoFetchSamples();
  if (typeof indexedDB === "undefined") {
    const database = Promise.reject(new Error("this browser offers no IndexedDB"));
    database.catch(() => {});
    return Promise.resolve({ fresh: true, database });
  }
  // Asked before the database is opened, which would create it.
  const none = typeof indexedDB.databases === "function"
    ? indexedDB.databases().then(list => !list.some(known => known.name === "glyfo"), () => false)
    : Promise.resolve(false);
  const database = glyfoOpenDatabase();
  database.catch(() => {});  // said where it is wanted
  const stored = database.then(opened => glyfoReadStored(opened));
  stored.catch(() => {});
  return Promise.race([none.then(fresh => fresh ? "fresh" : stored), stored]).then(
    found => found === "fresh" ? { fresh: true, database, samples: samples() }
                               : { fresh: false, database, stored: found, samples: found.seeded ? [] : samples() },
    () => ({ fresh: true, database, samples: samples() }));
})();

// open(glyfo) puts what was read into the module's file system. say(text)
// tells the person; arrived(names) is called when other tabs changed these
// files here.
function GlyfoStore(say, arrived) {
  let FS = null;
  // The name the editor keeps a file's bytes under before it writes over
  // them, as its file services name it: NAME.BAK beside NAME.EXT (.bak beside
  // a small-letter extension).
  const backupNameOf = name => {
    const dot = name.lastIndexOf(".") > 0 ? name.lastIndexOf(".") : name.length;
    const extension = name.slice(dot + 1);
    return name.slice(0, dot) + (/[a-z]/.test(extension) && !/[A-Z]/.test(extension) ? ".bak" : ".BAK");
  };
  const directory = "/glyfo";
  const editorsOwn = "GLYFO.TMP";  // the empty file the editor makes in its directory at its start
  const changed = new Set();  // paths under directory written since the last store
  const known = new Map();    // name: the generation this tab holds
  const held = new Map();     // name: the bytes of that generation (none: no such file)
  let database = null;        // null: the directory lasts as long as the page
  let lasting = false;        // whether there is a database at all
  let reopen = false;         // the last store failed: open the database anew first
  let syncing = null;
  let failed = false;
  let firstVisit = false;     // the samples were fetched: nothing was stored here before
  let samplesPlaced = [];     // [name, bytes] of the samples put into the directory
  let refused = false;        // the database would not open
  let settled = false;        // whether it has opened or been refused
  let fresh = false;          // there was no database before this page: nothing is stored
  let applying = false;       // the store's own writes into the directory, not the program's
  const channel = typeof BroadcastChannel === "function" ? new BroadcastChannel("glyfo-store") : null;

  const request = glyfoRequest;
  const openDatabase = glyfoOpenDatabase;
  const readStored = () => glyfoReadStored(database);
  const reason = error => (error && (error.message || error.name)) || String(error);
  const nameOf = path => path.slice(directory.length + 1);

  // Settles once the database has opened, or has been found refused.
  let ready = null;
  async function read() {
    const begun = await glyfoStoreReading;
    fresh = begun.fresh;
    ready = begun.database.then(opened => {
      database = opened;
      lasting = true;
      settled = true;
    }, error => {
      // Storage refused (private mode, a policy, a broken database): the editor
      // still runs, on a directory that lasts as long as the page.
      database = null;
      lasting = false;
      refused = settled = true;
      // The samples are no work of the person's: leaving does not ask for them.
      for (const [name] of samplesPlaced) changed.delete(directory + "/" + name);
      say("Your browser's storage could not be opened (" + reason(error) +
          "): fonts are kept only until the page is closed. Download them to keep them.");
    });
    if (!begun.fresh) {
      await ready;
      for (const [name, generation] of Object.entries(begun.stored.generations)) known.set(name, generation);
      for (const [name, contents] of begun.stored.files) held.set(name, contents);
    }
    return { files: begun.fresh ? [] : begun.stored.files, samples: await begun.samples };
  }
  const reading = read();

  // Bytes from the store into the directory, as another program's save puts
  // a new file in place; null removes the file.
  function place(name, contents) {
    const path = directory + "/" + name;
    applying = true;
    try {
      if (contents) {
        FS.writeFile(directory + "/.glyfo-arriving", contents);
        FS.rename(directory + "/.glyfo-arriving", path);
      } else if (contentsOf(path)) {
        FS.unlink(path);
      }
    } finally {
      applying = false;
    }
  }

  async function open(glyfo) {
    FS = glyfo.FS;
    const { files, samples } = await reading;
    firstVisit = samples.length > 0 && !refused;
    FS.mkdir(directory);
    for (const [name, contents] of files) {
      const path = directory + "/" + name;
      FS.mkdirTree(path.slice(0, path.lastIndexOf("/")));
      FS.writeFile(path, contents);
    }
    // A first visit's samples are stored by the first store, once the first frame is out.
    for (const [name, contents] of samples) {
      FS.writeFile(directory + "/" + name, contents);
      if (!refused) changed.add(directory + "/" + name);
    }
    samplesPlaced = samples;
    FS.chdir(directory);
    // The program's closes, renames and deletions reach the file system
    // through these; each one marks what is to be stored.
    const note = path => {
      if (!applying && typeof path === "string" && path.startsWith(directory + "/")) changed.add(path);
    };
    const watch = (name, ...pathsOf) => {
      const original = FS[name];
      FS[name] = function (...args) {
        const result = original.apply(FS, args);
        for (const pathOf of pathsOf) note(pathOf(...args));
        return result;
      };
    };
    // Only a stream that could write changes a file (the store's own reading does not).
    watch("close", stream => stream && (stream.flags & 3) !== 0 ? stream.path : null);
    watch("rename", from => absolute(from), (from, to) => absolute(to));
    watch("unlink", path => absolute(path));
    if (channel) channel.onmessage = message => receive(message.data);
  }

  function absolute(path) {
    return typeof path === "string" ? (path.startsWith("/") ? path : FS.cwd() + "/" + path).replace(/\/\.\//g, "/") : null;
  }

  function contentsOf(path) {
    try {
      if (FS.isFile(FS.stat(path).mode)) return FS.readFile(path);
    } catch (missing) { /* deleted or renamed away: removed from the store */ }
    return null;
  }

  function same(a, b) {
    if (!a || !b) return !a && !b;
    return a.length === b.length && a.every((byte, i) => byte === b[i]);
  }

  // Another tab stored these files: those this tab has not changed since are
  // brought in (a change of its own is stored next, and settles it there).
  async function receive(names) {
    if (!database || !Array.isArray(names)) return;
    let stored;
    try {
      stored = await readStored();
    } catch (error) {
      return;  // the next change here stores over it as over any unseen version
    }
    const contents = new Map(stored.files);
    const brought = [];
    for (const name of names) {
      const generation = stored.generations[name] || 0;
      if (changed.has(directory + "/" + name) || generation <= (known.get(name) || 0)) continue;
      known.set(name, generation);
      // The same bytes as this tab holds: no change the editor or the person need hear of.
      if (same(contents.get(name), held.get(name))) continue;
      place(name, contents.get(name) || null);
      held.set(name, contents.get(name));
      brought.push(name);
    }
    if (brought.length) arrived(brought.sort());
  }

  // One transaction for what changed: each file's contents, or its removal,
  // each with its next generation. A file another tab stored since this tab
  // knew it keeps that tab's version as its .BAK. Its answer: the names kept
  // that way.
  function store(paths) {
    return new Promise((resolve, reject) => {
      const writing = database.transaction(["files", "state"], "readwrite");
      const kept = [];
      const bringIn = [];
      const settled = [];  // [name, generation, bytes]: what this tab holds once stored
      writing.oncomplete = () => {
        for (const [name, generation, contents] of settled) {
          known.set(name, generation);
          held.set(name, contents);
        }
        for (const [name, contents] of bringIn) place(name, contents);
        resolve(kept);
      };
      writing.onabort = () => reject(writing.error || new Error("the browser gave up storing it"));
      const refused = error => {
        // A put refused at once (storage full): none of this change is kept.
        try { writing.abort(); } catch (closed) { /* aborted already */ }
        reject(error);
      };
      try {
        const files = writing.objectStore("files");
        const state = writing.objectStore("state");
        const stamps = state.get("generations");
        stamps.onsuccess = () => {
          try {
            const generations = stamps.result || {};
            const next = name => (generations[name] = Math.max(generations[name] || 0, known.get(name) || 0) + 1);
            state.put(true, "seeded");
            for (const path of paths) {
              const name = nameOf(path);
              const contents = contentsOf(path);
              const unseen = (generations[name] || 0) !== (known.get(name) || 0);
              if (unseen && contents) {
                const backup = backupNameOf(name);
                const theirs = files.get(name);
                theirs.onsuccess = () => {
                  // Their version the same bytes as this one (two first visits' samples): nothing to keep.
                  if (!theirs.result || backup === name || same(theirs.result, contents)) return;
                  try {
                    files.put(theirs.result, backup);
                    settled.push([backup, next(backup), theirs.result]);
                    state.put(generations, "generations");
                    kept.push(name);
                    bringIn.push([backup, theirs.result]);
                  } catch (error) {
                    refused(error);
                  }
                };
              }
              if (contents) files.put(contents, name);
              else files.delete(name);
              settled.push([name, next(name), contents || undefined]);
            }
            state.put(generations, "generations");
          } catch (error) {
            refused(error);
          }
        };
      } catch (error) {
        refused(error);
      }
    });
  }

  // A failed store may leave the connection closing: every later one would
  // fail on it, so the next store opens the database anew (once for all).
  let reopening = null;
  async function opened() {
    await ready;
    if (!reopen) return;
    if (!reopening) {
      try { database.close(); } catch (closed) { /* closed already */ }
      reopening = openDatabase().then(fresh => {
        database = fresh;
        reopen = false;
      }).finally(() => { reopening = null; });
    }
    return reopening;
  }

  async function storeAnew(paths) {
    await opened();
    return store(paths);
  }

  // Stores what changed; a failure says which files were not stored, keeps
  // what was stored before, and is tried again at the next change.
  function flush() {
    if (!settled) return ready.then(flush);
    if (!lasting || changed.size === 0) return syncing || Promise.resolve();
    if (syncing) return syncing.then(flush);
    // A file opened for writing and closed unwritten (the editor opens a font
    // so) is no change: storing it would tell other tabs of one.
    for (const path of changed) {
      if (same(contentsOf(path), held.get(nameOf(path)))) changed.delete(path);
    }
    if (changed.size === 0) return Promise.resolve();
    const paths = [...changed];
    // The files a person would miss: those still there (not a save's
    // temporary file, renamed away since), but the empty one the editor
    // makes at its start, which is stored as any other and is no font of theirs.
    const theirs = paths.filter(path => nameOf(path) !== editorsOwn);
    const names = theirs.filter(path => contentsOf(path) !== null).map(nameOf);
    changed.clear();
    syncing = storeAnew(paths).then(kept => {
      syncing = null;
      if (channel) channel.postMessage(paths.map(nameOf).concat(kept.map(backupNameOf)));
      if (kept.length) {
        // Listed first: the page's word on an arrival would cover this one.
        arrived(kept.map(backupNameOf));
        say("Another tab of this page changed " + kept.join(", ") + " at the same time: its version is kept as " +
            kept.map(backupNameOf).join(", ") + ".");
      } else if (failed) {
        say("Stored in your browser: " + (names.join(", ") || "the changes") + ".");
      }
      failed = false;
    }, error => {
      syncing = null;
      reopen = true;
      paths.forEach(path => changed.add(path));
      if (!theirs.length) return;
      failed = true;
      say("Not stored in your browser: " + (names.join(", ") || "a removal") + " (" + reason(error) +
          "). The copy stored before is kept; storing it is tried again at the next change.");
    });
    return syncing;
  }

  function noteChanged(names) { for (const name of names) changed.add(directory + "/" + name); }

  // Asks the browser to keep the store under pressure; false when it will not
  // promise to (a private window, or it may evict the site's data).
  async function askToLast() {
    await ready;
    if (!lasting) return false;
    try {
      return !!(navigator.storage && navigator.storage.persist && await navigator.storage.persist());
    } catch (refused) {
      return false;
    }
  }

  // The recovery copy: while the editor holds unsaved work, its font as the
  // screen shows it, the file it belongs to and the time, kept under this
  // tab's own key. A tab holds a Web Lock of its key while it lives, so the
  // copies whose lock no one holds are those of tabs closed or crashed with
  // unsaved work: the next visit offers them.
  const tab = "recovery " + Date.now().toString(36) + Math.random().toString(36).slice(2, 8);
  if (navigator.locks) navigator.locks.request("glyfo " + tab, () => new Promise(() => {}));
  let recoveryKept = null;  // the bytes this tab's copy holds
  let inherited = null;     // the copy of a closed tab restored here, until this tab has its own
  let recovering = Promise.resolve();
  function recoveryStore(change) {
    // A copy not kept is no work lost yet (the files are stored apart), but
    // the database is opened anew for the next store.
    recovering = recovering.then(() => opened()).catch(() => {}).then(() => new Promise(resolve => {
      if (!database) return resolve();
      try {
        const writing = database.transaction("state", "readwrite");
        writing.oncomplete = () => resolve();
        writing.onabort = () => { reopen = true; resolve(); };
        change(writing.objectStore("state"));
      } catch (error) {
        reopen = true;
        resolve();
      }
    }));
    return recovering;
  }
  // record: the work as the program takes it back; image: as a font file.
  function keepRecovery(name, record, image) {
    if (recoveryKept && same(recoveryKept, record)) return recovering;
    recoveryKept = record;
    const gone = inherited;
    inherited = null;
    return recoveryStore(state => {
      state.put({ name, directory, record, image, time: Date.now() }, tab);
      if (gone) state.delete(gone);
    });
  }
  function dropRecovery() {
    if (!recoveryKept && !inherited) return recovering;
    const gone = inherited;
    recoveryKept = inherited = null;
    return recoveryStore(state => {
      state.delete(tab);
      if (gone) state.delete(gone);
    });
  }
  // The copies of tabs that are gone, oldest first.
  async function leftRecoveries() {
    if (!database || fresh) return [];
    const held = navigator.locks ? new Set((await navigator.locks.query()).held.map(lock => lock.name)) : new Set();
    const reading = database.transaction("state", "readonly").objectStore("state");
    const [keys, values] = await Promise.all([request(reading.getAllKeys()), request(reading.getAll())]);
    return keys.map((key, i) => ({ key, ...values[i] }))
      .filter(copy => typeof copy.key === "string" && copy.key.startsWith("recovery ") && copy.key !== tab &&
                      !held.has("glyfo " + copy.key) && copy.record && copy.image)
      .sort((a, b) => a.time - b.time);
  }
  function removeRecovery(key) { return recoveryStore(state => state.delete(key)); }
  function inheritRecovery(key) { inherited = key; }

  // storing: a store is under way; pending: changes not stored yet, also
  // those whose store failed, and every change while there is no store.
  return { open, flush, noteChanged, directory, askToLast, backupNameOf, keepRecovery, dropRecovery, leftRecoveries,
           removeRecovery, inheritRecovery, recovering: () => recovering,
           lasting: () => lasting, firstVisit: () => firstVisit, ready: () => ready, storing: () => syncing !== null,
           pending: () => syncing !== null || changed.size > 0 };
}
