// The page's fonts: download, upload, export and import, all on the editor's
// own directory, with glyfo-font's own command doing the converting.
"use strict";
// messages collects what the module writes to standard error.
function GlyfoFiles(glyfo, store, messages) {
  const FS = glyfo.FS;
  const scratch = "/tmp/glyfo-font";

  function fonts() {
    return FS.readdir(store.directory).filter(name => /\.gly$/i.test(name) &&
      FS.isFile(FS.stat(store.directory + "/" + name).mode)).sort();
  }

  function save(name, bytes) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(bytes instanceof Blob ? bytes : new Blob([bytes], { type: "application/octet-stream" }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // glyfo-font's command is a module of its own, loaded when an export or an
  // import is first asked (or when the page has painted its first frame, so
  // that it is at hand offline): the editor starts without its weight. A
  // load that fails (no network) is tried again at the next export.
  let formatsModule = null;
  function loadFormats() {
    if (!formatsModule) {
      formatsModule = new Promise((resolve, reject) => {
        const script = document.createElement("script");
        script.src = "glyfo-formats.js";
        script.onload = () => GlyfoFormatsModule({ printErr: line => messages.push(line) }).then(resolve, reject);
        script.onerror = () => reject(new Error("glyfo-formats.js did not load"));
        document.head.append(script);
      });
      formatsModule.catch(() => { formatsModule = null; });
    }
    return formatsModule;
  }

  function clearScratch(tool) {
    try {
      for (const name of tool.FS.readdir(scratch)) if (name !== "." && name !== "..") tool.FS.unlink(scratch + "/" + name);
    } catch (missing) {
      tool.FS.mkdirTree(scratch);
    }
  }

  // Runs glyfo-font with these arguments in the scratch folder, as it runs
  // in a shell's current directory, so that its messages name the files as
  // they would there; its exit code and messages.
  function fontTool(tool, args) {
    messages.length = 0;
    tool.FS.chdir(scratch);
    const code = tool.ccall("GlyfoRunFontTool", "number", ["string"], [args.join("\n")]);
    return { code, said: messages.join(" ") };
  }

  // The formats' module with its scratch folder empty, or null (and what to
  // say) when it cannot be loaded.
  async function formatTool() {
    try {
      const tool = await loadFormats();
      clearScratch(tool);
      return tool;
    } catch (failed) {
      return null;
    }
  }
  const noFormats = " failed: the formats (glyfo-formats.js) could not be loaded; with the network back, try again.";

  function download(name) {
    save(name, FS.readFile(store.directory + "/" + name));
  }

  // The outputs are named as glyfo-font names them beside its input; an
  // export of several files is one download, a zip of them.
  async function exportFont(name, format, scale) {
    const tool = await formatTool();
    if (!tool) return "Export" + noFormats;
    tool.FS.writeFile(scratch + "/" + name, FS.readFile(store.directory + "/" + name));
    const { code, said } = fontTool(tool, ["export", name, "--to", format, ...(scale > 1 ? ["--scale", String(scale)] : [])]);
    if (code !== 0) return "Export failed: " + (said || "glyfo-font ended with code " + code);
    const made = tool.FS.readdir(scratch).filter(file => file !== "." && file !== ".." && file !== name).sort();
    if (made.length === 1) {
      save(made[0], tool.FS.readFile(scratch + "/" + made[0]));
      return "Exported " + made[0] + "." + (said ? " " + said : "");
    }
    const bundle = name.replace(/\.[^.]*$/, "") + "-" + format + ".zip";
    save(bundle, zip(made.map(file => [file, tool.FS.readFile(scratch + "/" + file)])));
    return "Exported " + made.join(" and ") + " in " + bundle + "." + (said ? " " + said : "");
  }

  // A zip archive of the files as they are (stored, not compressed): every
  // system opens it.
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  function crc32(bytes) {
    let c = 0xFFFFFFFF;
    for (const byte of bytes) c = crcTable[(c ^ byte) & 255] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
  }
  function zip(files) {
    const parts = [], directory = [];
    let offset = 0;
    const header = (size, fill) => { const b = new Uint8Array(size); fill(new DataView(b.buffer)); return b; };
    for (const [name, contents] of files) {
      const named = new TextEncoder().encode(name), crc = crc32(contents);
      const fields = (view, at) => {
        view.setUint16(at, 20, true);  // the version needed: 2.0
        view.setUint16(at + 4, 0, true);  // stored
        view.setUint16(at + 8, 0x21, true);  // 1980-01-01, the date of no date
        view.setUint32(at + 10, crc, true);
        view.setUint32(at + 14, contents.length, true);
        view.setUint32(at + 18, contents.length, true);
        view.setUint16(at + 22, named.length, true);
      };
      parts.push(header(30, view => { view.setUint32(0, 0x04034B50, true); fields(view, 4); }), named, contents);
      directory.push(header(46, view => {
        view.setUint32(0, 0x02014B50, true);
        view.setUint16(4, 20, true);
        fields(view, 6);
        view.setUint32(42, offset, true);
      }), named);
      offset += 30 + named.length + contents.length;
    }
    const size = directory.reduce((sum, part) => sum + part.length, 0);
    const end = header(22, view => {
      view.setUint32(0, 0x06054B50, true);
      view.setUint16(8, files.length, true);
      view.setUint16(10, files.length, true);
      view.setUint32(12, size, true);
      view.setUint32(16, offset, true);
    });
    return new Blob([...parts, ...directory, end]);
  }

  // A DOS name the editor lists as it is: 8 characters of the stem, capitals.
  function fontNameFor(file) {
    const stem = file.replace(/(\.gz)?$/i, "").replace(/\.[^.]*$/, "").toUpperCase()
      .replace(/[^A-Z0-9_-]/g, "").slice(0, 8);
    return (stem || "IMPORTED") + ".GLY";
  }

  // A font file as the editor reads it: the mark, and the size its mode
  // calls for (826 bytes Mono, 12,874 Colour). Told from the size first, so
  // that a large file of anything else is never read whole.
  const monoSize = 826, colourSize = 12874, markAt = 22, modeAt = 25;
  async function fontBytesOf(file) {
    if (file.size !== monoSize && file.size !== colourSize) return null;
    const bytes = new Uint8Array(await file.arrayBuffer());
    const mark = String.fromCharCode(...bytes.subarray(markAt, markAt + 3));
    return mark === "FNT" && bytes.length === (bytes[modeAt] === 1 ? colourSize : monoSize) ? bytes : null;
  }

  // Puts bytes in the directory under name; a font there already is kept
  // first as its .BAK, as the editor keeps what a save writes over. What to
  // say of it, or "".
  function putKeepingBackup(name, bytes) {
    const path = store.directory + "/" + name;
    let said = "";
    if (fonts().includes(name)) {
      const backup = store.backupNameOf(name);
      FS.rename(path, store.directory + "/" + backup);
      said = " (the " + name + " it replaces is kept as " + backup + ")";
    }
    FS.writeFile(path, bytes);
    return said;
  }

  async function upload(files) {
    const taken = [], refused = [];
    for (const file of files) {
      const bytes = await fontBytesOf(file);
      if (!bytes) {
        refused.push(file.name);
        continue;
      }
      const name = fontNameFor(file.name);
      taken.push(name + putKeepingBackup(name, bytes));
      store.noteChanged([name]);
    }
    await store.flush();
    const refusal = refused.length ? "Not uploaded: " + refused.join(", ") + (refused.length > 1 ? " are" : " is") +
      " no .GLY font (one is 826 or 12,874 bytes with FNT after its description); Import converts other fonts." : "";
    return (taken.length ? "Uploaded " + taken.join(", ") + "." + (refusal ? " " : "") : "") + refusal;
  }

  async function importFont(file) {
    const tool = await formatTool();
    if (!tool) return "Import" + noFormats;
    const input = file.name.replace(/[\/\\]/g, "_");
    tool.FS.writeFile(scratch + "/" + input, new Uint8Array(await file.arrayBuffer()));
    const name = fontNameFor(file.name);
    const { code, said } = fontTool(tool, ["import", input, "-o", name]);
    if (code !== 0) return "Import failed: " + (said || "glyfo-font ended with code " + code);
    const kept = putKeepingBackup(name, tool.FS.readFile(scratch + "/" + name));
    store.noteChanged([name]);
    await store.flush();
    return "Imported " + file.name + " as " + name + kept + "." + (said ? " " + said : "");
  }

  // Whether a font of the directory is a Colour one (its mode byte).
  function isColour(name) {
    try {
      return FS.readFile(store.directory + "/" + name)[modeAt] === 1;
    } catch (missing) {
      return false;
    }
  }

  return { fonts, download, exportFont, upload, importFont, isColour, loadFormats };
}
