// The page's fonts: download, upload, export and import, all on the editor's
// own directory, with glyfo-font's own command doing the converting.
"use strict";
function GlyfoFiles(glyfo, store, say) {
  const FS = glyfo.FS;
  const scratch = "/tmp/glyfo-font";
  const messages = [];
  glyfo.printErr = line => messages.push(line);

  function fonts() {
    return FS.readdir(store.directory).filter(name => /\.gly$/i.test(name) &&
      FS.isFile(FS.stat(store.directory + "/" + name).mode)).sort();
  }

  function save(name, bytes) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  function clearScratch() {
    try {
      for (const name of FS.readdir(scratch)) if (name !== "." && name !== "..") FS.unlink(scratch + "/" + name);
    } catch (missing) {
      FS.mkdirTree(scratch);
    }
  }

  // Runs glyfo-font with these arguments; its messages, or "" when it succeeded.
  function fontTool(args) {
    messages.length = 0;
    const code = glyfo.ccall("GlyfoRunFontTool", "number", ["string"], [args.join("\n")]);
    return code === 0 ? "" : (messages.join(" ") || "glyfo-font ended with code " + code);
  }

  function download(name) {
    save(name, FS.readFile(store.directory + "/" + name));
  }

  // The outputs are named as glyfo-font names them beside its input.
  function exportFont(name, format) {
    clearScratch();
    FS.writeFile(scratch + "/" + name, FS.readFile(store.directory + "/" + name));
    const error = fontTool(["export", "--format", format, scratch + "/" + name]);
    const made = FS.readdir(scratch).filter(file => file !== "." && file !== ".." && file !== name);
    for (const file of made) save(file, FS.readFile(scratch + "/" + file));
    return error ? "Export failed: " + error.replace(scratch + "/", "") : "Exported " + made.join(" and ") + ".";
  }

  // A DOS name the editor lists as it is: 8 characters of the stem, capitals.
  function fontNameFor(file) {
    const stem = file.replace(/(\.gz)?$/i, "").replace(/\.[^.]*$/, "").toUpperCase()
      .replace(/[^A-Z0-9_-]/g, "").slice(0, 8);
    return (stem || "IMPORTED") + ".GLY";
  }

  async function upload(files) {
    const names = [];
    for (const file of files) {
      const name = fontNameFor(file.name);
      FS.writeFile(store.directory + "/" + name, new Uint8Array(await file.arrayBuffer()));
      names.push(name);
    }
    store.noteChanged(names);
    await store.flush();
    return "Uploaded " + names.join(", ") + ": the editor lists it once it reads the directory again " +
           "(enter \"..\" and come back, or open the directory).";
  }

  async function importFont(file) {
    clearScratch();
    const input = scratch + "/" + file.name.replace(/[\/\\]/g, "_");
    FS.writeFile(input, new Uint8Array(await file.arrayBuffer()));
    const name = fontNameFor(file.name);
    if (fonts().some(existing => existing.toUpperCase() === name))
      return "Import failed: " + name + " exists already in the editor's directory; rename the file first.";
    const error = fontTool(["import", input, "-o", scratch + "/" + name]);
    if (error) return "Import failed: " + error.split(scratch + "/").join("");
    FS.writeFile(store.directory + "/" + name, FS.readFile(scratch + "/" + name));
    store.noteChanged([name]);
    await store.flush();
    return "Imported " + file.name + " as " + name + ": listed once the editor reads the directory again.";
  }

  return { fonts, download, exportFont, upload, importFont };
}
