// The page's side of the browser host: hands pointer, keys and the time to
// the program and draws its frames. Nothing runs while the editor is idle: a
// timer is armed only when the program's tick rule asks for one.
"use strict";
(async () => {
  const canvas = document.getElementById("screen");
  const status = document.getElementById("status");
  const context = canvas.getContext("2d");
  const image = context.createImageData(320, 200);
  // The stored fonts are read while the module loads.
  const say = text => { status.textContent = text; };
  // Another tab's change arrives in the directory as another program's save
  // would: the editor's next save of that font asks first.
  const store = GlyfoStore(say, names => {
    listFonts();
    relist();
    say(names.join(", ") + (names.length > 1 ? " were" : " was") + " changed in another tab of this page.");
  });
  const toolMessages = [];  // glyfo-font's, through standard error
  // The module compiled since the page's head began it (index.html), while
  // it downloaded; where that failed (a server that does not say
  // application/wasm), fetched and compiled here.
  const compiled = (window.glyfoCompiling || Promise.reject(new Error("no streaming compile")))
    .catch(() => fetch("glyfo.wasm").then(answer => answer.arrayBuffer()).then(bytes => WebAssembly.compile(bytes)));
  const glyfo = await GlyfoModule({
    printErr: line => toolMessages.push(line),
    instantiateWasm: (imports, receive) => {
      compiled.then(module => WebAssembly.instantiate(module, imports).then(instance => receive(instance, module)))
        .catch(error => say("The editor's module did not start (" + (error.message || error.name) + ")."));
      return {};
    },
  });
  const call = name => glyfo["_" + name];
  const timings = window.glyfoTimings = {};
  let releasedAt = null;
  let tickTimer = 0;
  let tickArmed = false;
  let shownVersion = -1;
  let ended = true;  // until the program has started: no input reaches it before
  const started = () => !ended;

  // The largest whole scale that fits the page's whole width, in device
  // pixels, so that every screen pixel is a sharp square also on
  // high-density screens; zoomed, twice that, for a finger on a small
  // screen (the page then scrolls).
  const zoom = document.getElementById("zoom");
  let zoomed = false;
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const width = document.documentElement.clientWidth || window.innerWidth;
    const room = Math.min(width * ratio / 320, (window.innerHeight - 64) * ratio / 200);
    const fitted = Math.max(1, Math.floor(room));
    const scale = fitted * (zoomed ? 2 : 1);
    canvas.style.width = (320 * scale / ratio) + "px";
    canvas.style.height = (200 * scale / ratio) + "px";
    // The overview at the screen's scale, so that each of its pixels is as sharp.
    glyphsCanvas.style.width = (glyphsCanvas.width * fitted / ratio) + "px";
    glyphsCanvas.style.height = (glyphsCanvas.height * fitted / ratio) + "px";
    // On a touch screen, a grid cell (11 screen pixels) narrower than a
    // finger (about 40 CSS pixels) offers the zoom.
    zoom.hidden = !zoomed && (11 * fitted / ratio >= 40 || !matchMedia("(pointer: coarse)").matches);
    zoom.textContent = zoomed ? "Fit the screen" : "Zoom in for a finger";
  }
  zoom.addEventListener("click", () => {
    zoomed = !zoomed;
    fit();
    if (zoomed) canvas.scrollIntoView({ block: "start", inline: "start" });
  });

  function draw() {
    const version = call("GlyfoPictureVersion")();
    if (version === shownVersion) return;
    shownVersion = version;
    drawOverview();
    const pixels = new Uint8Array(glyfo.HEAPU8.buffer, call("GlyfoPicture")(), 320 * 200 * 4);
    image.data.set(pixels);
    context.putImageData(image, 0, 0);
    // For the measurements: when the editor was first shown and painted
    // (from the start of the page's navigation), and from a release's own
    // time stamp to the first frame after it.
    const now = performance.now();
    if (timings.shown === undefined) timings.shown = now;
    if (releasedAt !== null) timings.releaseToFrame = now - releasedAt;
    // And to the frame painted: a task queued from the next animation frame
    // runs once that frame is out.
    if (timings.painted === undefined || releasedAt !== null) {
      const released = releasedAt, first = timings.painted === undefined;
      requestAnimationFrame(() => setTimeout(() => {
        const painted = performance.now();
        if (first) timings.painted = painted;
        if (released !== null) timings.releaseToPaint = painted - released;
      }, 0));
    }
    releasedAt = null;
  }

  function finish() {
    if (ended || !call("GlyfoEnded")()) return false;
    ended = true;
    clearTimeout(tickTimer);
    window.glyfoIdle = true;
    const code = call("GlyfoExitCode")();
    window.glyfoExitCode = code;
    // Said where it outlasts the page: a page left while the program ran ends
    // it, and the next page of this tab can still read how.
    console.log("Glyfo ended with exit code " + code);
    try { sessionStorage.setItem("glyfo-exit-code", String(code)); } catch (ignored) { /* storage refused */ }
    status.textContent = "Glyfo has ended (exit code " + code + "). Reload the page to start it again.";
    context.fillStyle = "black";
    context.fillRect(0, 0, 320, 200);
    return true;
  }

  // After every input: show what changed and arm the next tick if one is due.
  function settle() {
    if (finish()) return;
    draw();
    clearTimeout(tickTimer);
    call("GlyfoRunTicks")(performance.now());
    const due = call("GlyfoNextTickDue")();
    draw();
    if (finish()) return;
    tickArmed = due >= 0;
    // A timer takes whole milliseconds, cut down: rounded up, it wakes once
    // the tick is due, not just before it and again at once.
    if (tickArmed) tickTimer = setTimeout(settle, Math.max(0, Math.ceil(due - performance.now())));
    // Idle once no tick is due and what the program wrote is stored (or its
    // store has failed, which the page has said).
    window.glyfoIdle = false;
    followTitle();
    followTyping();
    followClipboard();
    Promise.all([store.flush(), formatsListed]).then(() => {
      listFonts();
      offerFormats();
      return followRecovery();
    }).then(() => {
      window.glyfoIdle = !tickArmed && !store.storing() && !clipboardReading;
    });
  }

  // The program's window title is the page's: it names the font a save
  // writes, which the page's list then offers first.
  let currentFont = "";
  function followTitle() {
    const pointer = call("GlyfoTakeTitle")();
    if (!pointer) return;
    const title = glyfo.UTF8ToString(pointer);
    document.title = title;
    const named = /^\*?(.+?)(?: \((.*)\))? - Glyfo$/.exec(title);
    currentFont = named && (named[2] === undefined || named[2] === store.directory) ? named[1] : "";
    if (currentFont && fontChoice.value !== currentFont) {
      listFonts();
      fontChoice.value = currentFont;
      offerFormats();
    }
  }

  // While the program's name or description field reads keys, a hidden
  // input has the focus on a touch screen, so that its soft keyboard comes
  // up; each character it types goes to the program (soft keyboards send
  // key code 229 and the text in input events), and the input keeps none.
  // Closing the keyboard leaves the field as it is.
  const typing = document.getElementById("typing");
  const touchScreen = () => matchMedia("(pointer: coarse)").matches;
  let wasReading = false;
  function followTyping() {
    const reading = !!call("GlyfoReadsKeys")();
    if (reading && !wasReading && touchScreen()) typing.focus({ preventScroll: true });
    if (!reading && wasReading && document.activeElement === typing) canvas.focus({ preventScroll: true });
    wasReading = reading;
  }
  function typeKey(code, key) {
    glyfo.ccall("GlyfoPressKey", null, ["string", "string", "number"], [code, key, 0]);
    glyfo.ccall("GlyfoReleaseKey", null, ["string", "string"], [code, key]);
    call("GlyfoKeysTyped")(performance.now());
  }
  typing.addEventListener("beforeinput", event => {
    if (ended) return;
    event.preventDefault();
    if (event.inputType === "deleteContentBackward") typeKey("Backspace", "Backspace");
    else if (event.inputType === "insertLineBreak" || event.inputType === "insertParagraph") typeKey("Enter", "Enter");
    else if (event.data) {
      glyfo.ccall("GlyfoTypeText", null, ["string"], [event.data]);
      call("GlyfoKeysTyped")(performance.now());
    } else return;
    typing.value = "";
    settle();
  });
  typing.addEventListener("keydown", event => {
    // A real key's Enter and Backspace come as keys; 229 is a soft keyboard's, whose text comes as input.
    if (ended || event.keyCode === 229 || !["Enter", "Backspace", "Escape"].includes(event.key)) return;
    event.preventDefault();
    typeKey(event.code || event.key, event.key);
    settle();
  });

  // The recovery copy follows the editor's unsaved work as the screen shows it.
  function followRecovery() {
    if (ended) return store.recovering();
    const size = call("GlyfoRecoveryCopySize")();
    if (!size) return store.dropRecovery();
    const at = call("GlyfoRecoveryCopy")(), image = call("GlyfoRecoveryImage")();
    return store.keepRecovery(currentFont, glyfo.HEAPU8.slice(at, at + size),
                              glyfo.HEAPU8.slice(image, image + call("GlyfoRecoveryImageSize")()));
  }

  // Work a tab closed or crashed with, offered as the window offers it at
  // its next start: restored into its font (unsaved), or discarded; where
  // its font is gone, or it was the start-up font's, kept as a font file.
  function when(time) {
    const t = new Date(time), two = n => String(n).padStart(2, "0");
    return t.getFullYear() + "-" + two(t.getMonth() + 1) + "-" + two(t.getDate()) + " " + two(t.getHours()) + ":" +
           two(t.getMinutes()) + ":" + two(t.getSeconds());
  }
  function ask(message, answers) {
    const dialog = document.getElementById("recovery");
    dialog.querySelector("p").textContent = message;
    const buttons = dialog.querySelector("form");
    buttons.replaceChildren(...answers.map(([value, label]) => {
      const button = document.createElement("button");
      button.value = value;
      button.textContent = label;
      return button;
    }));
    buttons.lastChild.autofocus = true;
    return new Promise(resolve => {
      dialog.onclose = () => resolve(dialog.returnValue || answers[0][0]);
      dialog.returnValue = "";
      dialog.showModal();
    });
  }
  async function offerRecoveredWork() {
    let restoring = false;
    for (const copy of await store.leftRecoveries()) {
      const there = copy.name && files.fonts().includes(copy.name);
      if (there && !restoring) {
        const answer = await ask("Glyfo ended on " + when(copy.time) + " with unsaved changes to " + copy.name + " in " +
                                 copy.directory + ". Restore them? (Discard removes them.)",
                                 [["discard", "Discard"], ["restore", "Restore"]]);
        if (answer === "restore") {
          glyfo.ccall("GlyfoRestoreAtStart", null, ["string", "string", "array", "number"],
                      [copy.directory, copy.name, copy.record, copy.record.length]);
          store.inheritRecovery(copy.key);
          restoring = true;
        } else {
          await store.removeRecovery(copy.key);
        }
      } else if (!there) {
        let kept = "RECOVERY.GLY";
        for (let n = 2; files.fonts().includes(kept); ++n) kept = "RECOVER" + n + ".GLY";
        glyfo.FS.writeFile(store.directory + "/" + kept, copy.image);
        store.noteChanged([kept]);
        await store.flush();
        await store.removeRecovery(copy.key);
        const what = copy.name ? copy.name + " in " + copy.directory + ", which is gone" : "the start-up font";
        await ask("Glyfo ended on " + when(copy.time) + " with unsaved changes to " + what + ". They are kept in " +
                  store.directory + "/" + kept + ", a font file that Glyfo and glyfo-font open.", [["ok", "OK"]]);
      }
    }
  }

  // The program's clipboard is the browser's (the async Clipboard API), as
  // text art both ways. A write happens within the key's own event, as the
  // browser asks; a read the browser refuses answers "", so a paste takes the
  // editor's own copy.
  let clipboardReading = false;
  function followClipboard() {
    const pointer = call("GlyfoTakeClipboardWrite")();
    if (pointer && navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(glyfo.UTF8ToString(pointer)).catch(error =>
        say("The browser kept the copy off its clipboard (" + (error.message || error.name) +
            "); Ctrl+V here still pastes it."));
    }
    if (clipboardReading || !call("GlyfoClipboardReadWanted")()) return;
    clipboardReading = true;
    const reading = navigator.clipboard && navigator.clipboard.readText ? navigator.clipboard.readText()
                                                                        : Promise.resolve("");
    reading.catch(() => "").then(text => {
      clipboardReading = false;
      if (ended) return;
      glyfo.ccall("GlyfoAnswerClipboardRead", null, ["string", "number"], [text, performance.now()]);
      settle();
    });
  }

  function pixelOf(event) {
    const box = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * 320 / box.width);
    const y = Math.floor((event.clientY - box.top) * 200 / box.height);
    return [Math.min(319, Math.max(0, x)), Math.min(199, Math.max(0, y))];
  }

  // Mouse, pen and touch: the main contact is the left button.
  function buttonsOf(event) {
    if (event.pointerType !== "mouse") return event.buttons ? 1 : 0;
    return (event.buttons & 1) | (event.buttons & 2) | ((event.buttons & 4) ? 4 : 0);
  }

  function onPointer(event) {
    if (ended) return;
    event.preventDefault();
    if (event.type === "pointerup") releasedAt = event.timeStamp;
    const [x, y] = pixelOf(event);
    call("GlyfoPointer")(x, y, buttonsOf(event), performance.now());
    settle();
  }
  canvas.addEventListener("pointerdown", event => { canvas.setPointerCapture(event.pointerId); canvas.focus(); onPointer(event); });
  canvas.addEventListener("pointermove", onPointer);
  canvas.addEventListener("pointerup", onPointer);
  canvas.addEventListener("pointercancel", onPointer);
  canvas.addEventListener("contextmenu", event => event.preventDefault());

  // Keys go through the window host's own table (in the module); a key with
  // a character of its own also types it as text, which the table drops with
  // Ctrl or Alt held. The page's own fields keep their keys.
  const ownKeys = target => target instanceof HTMLInputElement || target instanceof HTMLSelectElement ||
                            target instanceof HTMLButtonElement;
  function modifiersOf(event) {
    const altGraph = event.getModifierState("AltGraph");
    // A keypad key has had Num Lock applied already: it types a digit where
    // Num Lock, reversed by Shift, is on. Said as the lock state the table takes.
    const numLock = /^Numpad(\d|Decimal)$/.test(event.code) ? /^[0-9.,]$/.test(event.key) !== event.shiftKey
                                                            : event.getModifierState("NumLock");
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey && !altGraph ? 2 : 0) | (event.altKey && !altGraph ? 4 : 0) |
           (numLock ? 8 : 0);
  }
  document.addEventListener("keydown", event => {
    if (ended || event.metaKey || ownKeys(event.target)) return;
    // Tab moves between the page's controls and the canvas.
    if (event.key === "Tab" && !event.ctrlKey && !event.altKey) return;
    // The browser's own keys for reloading and its tools stay the browser's.
    if (event.key === "F5" || event.key === "F12" || (event.ctrlKey && /^[rR]$/.test(event.key))) return;
    event.preventDefault();
    glyfo.ccall("GlyfoPressKey", null, ["string", "string", "number"], [event.code, event.key, modifiersOf(event)]);
    if ([...event.key].length === 1) glyfo.ccall("GlyfoTypeText", null, ["string"], [event.key]);
    call("GlyfoKeysTyped")(performance.now());
    settle();
  });
  document.addEventListener("keyup", event => {
    if (ended || ownKeys(event.target) || (event.key === "Tab" && !event.ctrlKey && !event.altKey)) return;
    glyfo.ccall("GlyfoReleaseKey", null, ["string", "string"], [event.code, event.key]);
    settle();
  });

  window.addEventListener("pagehide", () => { if (!ended) { call("GlyfoClose")(); finish(); } });
  // A write that has not reached IndexedDB yet would be lost with the page.
  window.addEventListener("beforeunload", event => {
    // Unsaved work in the editor, or a write not stored yet, would be lost.
    if (!store.pending() && !(started() && call("GlyfoHasUnsavedWork")())) return;
    event.preventDefault();
    event.returnValue = "";
  });
  // The fonts beside the editor.
  const files = GlyfoFiles(glyfo, store, toolMessages);
  // The export buttons and the import's file names come from glyfo-font's
  // table (formats.json, written from it by the build), without loading the
  // formats themselves; a build without them offers no exports or imports.
  // Listed beside the program's start, not before it.
  let formats = [];
  const exportGroup = document.getElementById("export");
  const importLabel = document.getElementById("import").closest("label");
  exportGroup.hidden = importLabel.hidden = document.getElementById("scaling").hidden = true;
  const formatsListed = fetch("formats.json").then(answer => answer.ok ? answer.json() : []).catch(() => [])
    .then(listed => {
      formats = listed;
      offerFormatButtons();
    });
  function offerFormatButtons() {
    for (const format of formats.filter(format => format.exports)) {
      const button = document.createElement("button");
      button.type = "button";
      button.dataset.format = format.name;
      button.title = format.title;
      button.textContent = format.label;
      button.addEventListener("click", async () => {
        if (!fontChoice.value) return say("Choose a font in the list first.");
        const name = fontChoice.value;
        say(await files.exportFont(name, format.name,
                                   format.scales ? Math.min(64, Math.max(1, Math.round(Number(scale.value) || 1))) : 1) +
            unsavedNote(name));
      });
      exportGroup.append(" ", button);
    }
    const importing = formats.filter(format => format.endings.length > 0);
    const importInput = document.getElementById("import");
    // A browser matches the last part of a name: .psf.gz is offered as .gz.
    importInput.accept = [...new Set(importing.flatMap(format => format.endings.map(ending =>
      ending.replace(/^.*(\.[^.]+)$/, "$1"))))].join(",");
    const labels = importing.map(format => format.label);
    importLabel.firstChild.textContent = "Import " + (labels.length > 1 ? labels.slice(0, -1).join(", ") + " or " +
      labels[labels.length - 1] : labels.join("")) + " ";
    exportGroup.hidden = !formats.some(format => format.exports);
    importLabel.hidden = importing.length === 0;
    document.getElementById("scaling").hidden = !formats.some(format => format.scales);
    offerFormats();
  }
  const fontChoice = document.getElementById("font");
  function listFonts() {
    const names = files.fonts();
    if (names.join("/") === [...fontChoice.options].map(option => option.value).join("/")) return;
    const chosen = fontChoice.value;
    fontChoice.replaceChildren(...names.map(name => new Option(name, name, false, name === chosen)));
    offerFormats();
  }
  // The editor lists the directory again once the page changed it.
  function relist() {
    if (ended) return;
    call("GlyfoRelistFiles")(performance.now());
    settle();
  }
  // A font chosen in the page's list opens in the editor, as its own list's tick opens it.
  fontChoice.addEventListener("change", () => {
    if (ended || !fontChoice.value || fontChoice.value === currentFont) return;
    if (glyfo.ccall("GlyfoChooseFont", "number", ["string"], [fontChoice.value])) {
      call("GlyfoKeysTyped")(performance.now());
    } else {
      say("The editor is reading a name or a description: press Enter there first, then choose the font again.");
      // Back to the editor's font, so that choosing this one again is a change.
      fontChoice.value = currentFont;
    }
    settle();
  });
  // Download and export take the file as last saved: said when the editor
  // holds changes of it not saved yet.
  function unsavedNote(name) {
    return name === currentFont && document.title.startsWith("*")
      ? " The editor holds changes of " + name + " not saved yet: this is the file as last saved; save " +
        "(Ctrl+S) to take them along." : "";
  }
  document.getElementById("download").addEventListener("click", () => {
    if (!fontChoice.value) return say("Choose a font in the list first.");
    files.download(fontChoice.value);
    say("Downloaded " + fontChoice.value + "." + unsavedNote(fontChoice.value));
  });
  const scale = document.getElementById("scale");
  // A format for Colour fonts only is offered only for one.
  function offerFormats() {
    const colour = fontChoice.value ? files.isColour(fontChoice.value) : false;
    for (const button of document.querySelectorAll("#export button")) {
      const needsColour = formats.some(format => format.name === button.dataset.format && format.colour);
      button.disabled = needsColour && !colour;
    }
  }
  fontChoice.addEventListener("change", offerFormats);
  document.getElementById("upload").addEventListener("change", async event => {
    status.textContent = await files.upload([...event.target.files]);
    event.target.value = "";
    listFonts();
    relist();
  });
  document.getElementById("import").addEventListener("change", async event => {
    status.textContent = await files.importFont(event.target.files[0]);
    event.target.value = "";
    listFonts();
    relist();
  });

  // The overview of the font: the window's own renderer draws it in the
  // module, from the frame the screen shows; the page's field sets its
  // sample line, and a click on a glyph shows it in the editor.
  const glyphsCanvas = document.getElementById("glyphs");
  const glyphs = glyphsCanvas.getContext("2d");
  const sample = document.getElementById("sample");
  function drawOverview() {
    const width = call("GlyfoOverviewWidth")(), height = call("GlyfoOverviewHeight")();
    if (!width) return;
    const picture = new ImageData(width, height);
    picture.data.set(new Uint8Array(glyfo.HEAPU8.buffer, call("GlyfoOverviewPicture")(), width * height * 4));
    glyphs.putImageData(picture, 0, 0);
  }
  sample.addEventListener("input", () => {
    if (ended) return;
    glyfo.ccall("GlyfoSetSample", null, ["string"], [sample.value]);
    settle();
  });
  glyphsCanvas.addEventListener("pointerdown", event => {
    if (ended || event.button !== 0) return;
    const box = glyphsCanvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * glyphsCanvas.width / box.width);
    const y = Math.floor((event.clientY - box.top) * glyphsCanvas.height / box.height);
    call("GlyfoClickOverview")(x, y, performance.now());
    settle();
  });
  window.addEventListener("resize", fit);
  fit();
  await store.open(glyfo);
  listFonts();
  // A first visitor is told what the page is, until they start.
  const intro = document.getElementById("intro");
  intro.hidden = !store.firstVisit();
  document.getElementById("intro-done").addEventListener("click", () => {
    intro.hidden = true;
    canvas.focus();
  });
  // No browser says that a window is private, and some promise its storage
  // lasts though it goes with the window; but such a window always starts
  // with nothing stored, so a first visit is told of it too.
  store.askToLast().then(granted => {
    // Fonts that do not stay in this browser are no first visit to it.
    if (!store.lasting()) intro.hidden = true;
    document.getElementById("storage-note").textContent = !store.lasting() ? "" : !granted
      ? "Your browser has not promised to keep this page's fonts: it may clear them when space runs short, " +
        "and a private window forgets them when it closes. Download the fonts you want to keep."
      : store.firstVisit() ? "If this is a private window, it forgets this page's fonts when it closes: download " +
                             "the fonts you want to keep." : "";
  });
  await offerRecoveredWork();
  listFonts();
  call("GlyfoStart")(performance.now());
  glyfo.ccall("GlyfoSetSample", null, ["string"], [sample.value]);
  ended = false;
  settle();
  // Kept for a visit without a network, once the first frame is painted.
  if ("serviceWorker" in navigator) {
    requestAnimationFrame(() => setTimeout(() => navigator.serviceWorker.register("glyfo-offline.js").catch(error =>
      console.log("The page will not work offline: " + (error.message || error.name))), 0));
  }
})();
