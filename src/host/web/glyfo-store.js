// The editor's directory, kept in the browser's IndexedDB (emscripten's IDBFS):
// read in before the program starts, seeded with the sample fonts on the first
// visit, and written back after every change the program makes to a file.
"use strict";
function GlyfoStore(glyfo, say) {
  const FS = glyfo.FS;
  const directory = "/glyfo";
  const changed = new Set();  // paths written since the last store
  let persistent = false;
  let syncing = null;

  function sync(populate) {
    return new Promise((resolve, reject) => FS.syncfs(populate, error => error ? reject(error) : resolve()));
  }

  async function seed() {
    const list = await (await fetch("samples/list.txt")).text();
    for (const name of list.split("\n").filter(Boolean)) {
      const bytes = new Uint8Array(await (await fetch("samples/" + name)).arrayBuffer());
      FS.writeFile(directory + "/" + name, bytes);
    }
  }

  async function open() {
    FS.mkdir(directory);
    let fresh = true;
    try {
      FS.mount(FS.filesystems.IDBFS, {}, directory);
      await sync(true);
      persistent = true;
      fresh = FS.readdir(directory).length <= 2 && !localStorage.getItem("glyfo-seeded");
    } catch (error) {
      // Storage refused (private mode, a policy, a broken database): the editor
      // still runs, on a directory that lasts as long as the page.
      try { FS.unmount(directory); } catch (ignored) { /* it was never mounted */ }
      say("Your browser's storage could not be opened (" + (error && error.message || error) +
          "): fonts are kept only until the page is closed. Download them to keep them.");
    }
    if (fresh) {
      await seed();
      if (persistent) {
        try { localStorage.setItem("glyfo-seeded", "1"); } catch (ignored) { /* storage full */ }
        changed.add("samples");
      }
    }
    FS.chdir(directory);
    // The program's closes, renames and deletions reach the file system
    // through these; each one marks what is to be stored.
    const note = path => { if (typeof path === "string" && path.startsWith(directory + "/")) changed.add(path); };
    const watch = (name, pathOf) => {
      const original = FS[name];
      FS[name] = function (...args) {
        const path = pathOf(...args);
        const result = original.apply(FS, args);
        note(path);
        return result;
      };
    };
    watch("close", stream => stream && stream.path);
    watch("rename", (from, to) => to);
    watch("unlink", path => path);
    await flush();
  }

  // Stores what changed; a failure says which files were not stored, keeps
  // what was stored before, and is tried again at the next change.
  function flush() {
    if (!persistent || changed.size === 0) return syncing || Promise.resolve();
    if (syncing) return syncing.then(flush);
    const names = [...changed].map(path => path.split("/").pop());
    changed.clear();
    syncing = sync(false).then(() => { syncing = null; }, error => {
      syncing = null;
      names.forEach(name => changed.add(directory + "/" + name));
      say("Not stored in your browser: " + names.join(", ") + " (" + (error && error.message || error) +
          "). It is tried again at the next save.");
    });
    return syncing;
  }

  function noteChanged(names) { for (const name of names) changed.add(directory + "/" + name); }

  return { open, flush, noteChanged, pending: () => syncing !== null || (persistent && changed.size > 0),
           directory };
}
