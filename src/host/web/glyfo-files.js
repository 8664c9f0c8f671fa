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

  // Runs glyfo-font with these arguments in the scratch folder, as it runs
  // in a shell's current directory, so that its messages name the files as
  // they would there; its exit code and messages.
  function fontTool(args) {
    messages.length = 0;
    const before = FS.cwd();
    FS.chdir(scratch);
    try {
      const code = glyfo.ccall("GlyfoRunFontTool", "number", ["string"], [args.join("\n")]);
      return { code, said: messages.join(" ") };
    } finally {
      FS.chdir(before);
    }
  }

  function download(name) {
    save(name, FS.readFile(store.directory + "/" + name));
  }

  // The outputs are named as glyfo-font names them beside its input.
  function exportFont(name, format) {
    clearScratch();
    FS.writeFile(scratch + "/" + name, FS.readFile(store.directory + "/" + name));
    const { code, said } = fontTool(["export", name, "--to", format]);
    if (code !== 0) return "Export failed: " + (said || "glyfo-font ended with code " + code);
    const made = FS.readdir(scratch).filter(file => file !== "." && file !== ".." && file !== name).sort();
    for (const file of made) save(file, FS.readFile(scratch + "/" + file));
    return "Exported " + made.join(" and ") + "." + (said ? " " + said : "");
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
    const input = file.name.replace(/[\/\\]/g, "_");
    FS.writeFile(scratch + "/" + input, new Uint8Array(await file.arrayBuffer()));
    const name = fontNameFor(file.name);
    if (fonts().some(existing => existing.toUpperCase() === name))
      return "Import failed: " + name + " exists already in the editor's directory; rename the file first.";
    const { code, said } = fontTool(["import", input, "-o", name]);
    if (code !== 0) return "Import failed: " + (said || "glyfo-font ended with code " + code);
    FS.writeFile(store.directory + "/" + name, FS.readFile(scratch + "/" + name));
    store.noteChanged([name]);
    await store.flush();
    return "Imported " + file.name + " as " + name + ": listed once the editor reads the directory again." +
           (said ? " " + said : "");
  }

  return { fonts, download, exportFont, upload, importFont };
}
