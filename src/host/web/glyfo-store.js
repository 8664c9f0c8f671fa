// The editor's directory, kept in the browser's IndexedDB: read in before the
// program starts, seeded with the sample fonts on the first visit, and
// written back after every change the program makes to a file. One
// transaction stores a change whole or not at all, so a store that fails
// (storage full) leaves the copies stored before, and the same files are
// tried again at the next change. (Emscripten's IDBFS loses the error of a
// failed store and never calls back, so its files are stored here instead.)
"use strict";
// Reading starts at once, beside the module's loading; open(glyfo) puts what
// was read into the module's file system.
function GlyfoStore(say) {
  let FS = null;
  const directory = "/glyfo";
  const changed = new Set();  // paths under directory written since the last store
  let database = null;        // null: the directory lasts as long as the page
  let syncing = null;
  let failed = false;

  const request = (operation) => new Promise((resolve, reject) => {
    operation.onsuccess = () => resolve(operation.result);
    operation.onerror = event => { event.preventDefault(); reject(operation.error); };
  });
  const reason = error => (error && (error.message || error.name)) || String(error);

  function openDatabase() {
    return new Promise((resolve, reject) => {
      const opening = indexedDB.open("glyfo", 1);
      opening.onupgradeneeded = () => {
        opening.result.createObjectStore("files");
        opening.result.createObjectStore("state");
      };
      opening.onsuccess = () => resolve(opening.result);
      opening.onerror = event => { event.preventDefault(); reject(opening.error); };
      opening.onblocked = () => reject(new Error("another page holds an older copy of the store open"));
    });
  }

  // The stored files, and whether this is a later visit.
  async function readStored() {
    const reading = database.transaction(["files", "state"], "readonly");
    const files = reading.objectStore("files");
    const [seeded, names, contents] = await Promise.all([
      request(reading.objectStore("state").get("seeded")), request(files.getAllKeys()), request(files.getAll())]);
    return { seeded: seeded === true, files: names.map((name, i) => [name, contents[i]]) };
  }

  async function fetchSamples() {
    const list = await (await fetch("samples/list.txt")).text();
    return Promise.all(list.split("\n").filter(Boolean).map(async name =>
      [name, new Uint8Array(await (await fetch("samples/" + name)).arrayBuffer())]));
  }

  async function read() {
    try {
      if (typeof indexedDB === "undefined") throw new Error("this browser offers no IndexedDB");
      database = await openDatabase();
      const stored = await readStored();
      return stored.seeded ? { files: stored.files, samples: [] } : { files: stored.files, samples: await fetchSamples() };
    } catch (error) {
      // Storage refused (private mode, a policy, a broken database): the editor
      // still runs, on a directory that lasts as long as the page.
      database = null;
      say("Your browser's storage could not be opened (" + reason(error) +
          "): fonts are kept only until the page is closed. Download them to keep them.");
      return { files: [], samples: await fetchSamples() };
    }
  }
  const reading = read();

  async function open(glyfo) {
    FS = glyfo.FS;
    const { files, samples } = await reading;
    FS.mkdir(directory);
    for (const [name, contents] of files) {
      const path = directory + "/" + name;
      FS.mkdirTree(path.slice(0, path.lastIndexOf("/")));
      FS.writeFile(path, contents);
    }
    // A first visit's samples are stored with the first change.
    for (const [name, contents] of samples) {
      FS.writeFile(directory + "/" + name, contents);
      if (database) changed.add(directory + "/" + name);
    }
    FS.chdir(directory);
    // The program's closes, renames and deletions reach the file system
    // through these; each one marks what is to be stored.
    const note = path => {
      if (typeof path === "string" && path.startsWith(directory + "/")) changed.add(path);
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

  // One transaction for what changed: each file's contents, or its removal.
  function store(paths) {
    return new Promise((resolve, reject) => {
      const writing = database.transaction(["files", "state"], "readwrite");
      writing.oncomplete = () => resolve();
      writing.onabort = () => reject(writing.error || new Error("the browser gave up storing it"));
      try {
        const files = writing.objectStore("files");
        writing.objectStore("state").put(true, "seeded");
        for (const path of paths) {
          const name = path.slice(directory.length + 1);
          const contents = contentsOf(path);
          if (contents) files.put(contents, name);
          else files.delete(name);
        }
      } catch (error) {
        // A put refused at once (storage full): none of this change is kept.
        writing.abort();
        reject(error);
      }
    });
  }

  // Stores what changed; a failure says which files were not stored, keeps
  // what was stored before, and is tried again at the next change.
  function flush() {
    if (!database || changed.size === 0) return syncing || Promise.resolve();
    if (syncing) return syncing.then(flush);
    const paths = [...changed];
    // The files a person would miss: those still there (not a save's
    // temporary file, renamed away since).
    const names = paths.filter(path => contentsOf(path) !== null).map(path => path.slice(directory.length + 1));
    changed.clear();
    let storing;
    try {
      storing = store(paths);
    } catch (error) {
      storing = Promise.reject(error);
    }
    syncing = storing.then(() => {
      syncing = null;
      if (failed) say("Stored in your browser: " + (names.join(", ") || "the changes") + ".");
      failed = false;
    }, error => {
      syncing = null;
      failed = true;
      paths.forEach(path => changed.add(path));
      say("Not stored in your browser: " + (names.join(", ") || "a removal") + " (" + reason(error) +
          "). The copy stored before is kept; storing it is tried again at the next change.");
    });
    return syncing;
  }

  function noteChanged(names) { for (const name of names) changed.add(directory + "/" + name); }

  // storing: a store is under way; pending: changes not stored yet, also
  // those whose store failed.
  return { open, flush, noteChanged, directory, storing: () => syncing !== null,
           pending: () => syncing !== null || (database !== null && changed.size > 0) };
}
