// The page's behaviour: the two buttons run the calculations in WebAssembly and write the texts
// they produce, a failure shows the modal box; the sheet panel follows every change; design files
// open from the disk or a drop and save as a download; the design is kept in the browser's
// storage as it changes, so a reload or a closed tab loses nothing.
import { arg, fixed, tr } from "./i18n.js";
import { ABOUT_TEXT, REPORT_INPUTS, ask, failure, fitForm, setUpMenus, showFailure,
         translatePage } from "./page.js";
import { GapPlot } from "./gap_plot.js";
import { ResponsePlot } from "./plot.js";
import { setUpSearch } from "./search.js";
import { CHOICE_ROWS, buildChoiceInputs, element, figureRow, showChoices,
         showSheet } from "./sheet.js";
import { keptDesign, rememberDesign, rememberLanguage, state } from "./state.js";
import { fillCores, fillWires } from "./tables.js";
import { KEVRIS_TEXTS } from "./texts.js";

// The choices that make the core, and so its Sc (Edit7) and So (Edit8).
const CORE_KEYS = ["core", "tongue_mm", "stack_mm", "window_width_mm", "window_height_mm",
                   "path_length_mm"];

function fieldTexts() {
  const fields = {};
  for (const { name } of state.fields) fields[name] = document.getElementById(name).value;
  return fields;
}

// A written field shows its text from the first character, as on the desktop.
function show(name, text) {
  const edit = document.getElementById(name);
  edit.value = text;
  edit.setSelectionRange(0, 0);
  edit.scrollLeft = 0;
}

// The module's compilation started in the page's head (kevrisModule), before this script.
globalThis.kevrisModule.then((module) => {
  // Each request in the module's heap, not on the stack ccall puts a string on: a design with a
  // material file of its own runs to megabytes.
  const call = (name, ...args) => {
    const texts = args.map((a) => JSON.stringify(a));
    const at = texts.map((text) => {
      const size = module.lengthBytesUTF8(text) + 1;
      const where = module._malloc(size);
      module.stringToUTF8(text, where, size);
      return where;
    });
    try {
      return JSON.parse(module.ccall(name, "string", at.map(() => "number"), at));
    } finally {
      for (const where of at) module._free(where);
    }
  };
  const readDesignBytes = module.cwrap("kevris_design_read", "string",
                                       ["string", "number", "number", "string"]);
  // The file's bytes as the disk holds them, with their length: a NUL byte or bytes that are
  // no UTF-8 reach the module, which refuses them as kevris-cli does.
  const withBytes = (bytes, use) => {
    const at = module._malloc(Math.max(bytes.length, 1));
    try {
      module.HEAPU8.set(bytes, at);
      return use(at, bytes.length);
    } finally {
      module._free(at);
    }
  };
  const readDesign = (name, bytes) =>
    withBytes(bytes, (at, length) => readDesignBytes(name, at, length, state.language));
  const readMaterialBytes = module.cwrap("kevris_material_read", "string",
                                         ["string", "number", "number", "string"]);
  const readMaterial = (name, bytes) => JSON.parse(
    withBytes(bytes, (at, length) => readMaterialBytes(name, at, length, state.language)));
  const maxMaterialBytes = module.cwrap("kevris_material_max_bytes", "number", [])();
  const materialTooLarge = module.cwrap("kevris_material_too_large", "string", ["string", "string"]);
  const writeDesign = module.cwrap("kevris_design_write", "string", ["string"]);
  const maxDesignBytes = module.cwrap("kevris_design_max_bytes", "number", [])();
  const tooLargeIn = module.cwrap("kevris_design_too_large", "string", ["string", "string"]);
  const tooLarge = (name) => tooLargeIn(name, state.language);
  const version = module.cwrap("kevris_version", "string", [])();
  state.fields = JSON.parse(module.cwrap("kevris_fields", "string", [])());
  // The table of choices: each input's label and group, its English beside its Russian.
  for (const row of JSON.parse(module.cwrap("kevris_choice_rows", "string", [])())) {
    CHOICE_ROWS[row.key] = row;
    KEVRIS_TEXTS.en[row.label_ru] = row.label_en;
  }

  // The search's limits: their labels, ranges and defaults, as the window and kevris-cli have them.
  const searchLimits = JSON.parse(module.cwrap("kevris_search_limit_rows", "string", [])());
  for (const row of searchLimits) KEVRIS_TEXTS.en[row.label_ru] = row.label_en;

  const request = (extra = {}) => ({ fields: fieldTexts(), choices: state.choices, note: state.note,
                                     search_limits: state.searchLimits, language: state.language,
                                     ...extra });

  // Where the browser does not keep the design, the page says so at once and offers the file.
  const storageWarning = document.getElementById("storageWarning");
  const remember = () => {
    storageWarning.hidden = rememberDesign(fieldTexts());
  };

  function changed() {
    state.modified = true;
    remember();
    updateSheet();
  }

  // ---- the sheet panel
  // The circuit inputs' defaults, shown until a sheet gives the values in effect.
  let defaultChoices = null;
  const defaults = () => (defaultChoices ??=
    JSON.parse(writeDesign(JSON.stringify({ fields: {}, choices: {}, language: "ru" }))).choices);
  buildChoiceInputs(document.getElementById("sheetInputs"), call("kevris_laminations"),
                    choiceEdited, call("kevris_materials"));
  // A material of one's own, from a file: kept whole in the design.
  const materialFile = element("input", { type: "file", id: "MaterialFile",
                                          accept: ".json,application/json", hidden: "" });
  document.body.append(materialFile);
  materialFile.addEventListener("change", async () => {
    const chosen = materialFile.files[0];
    materialFile.value = "";
    if (!chosen) return updateSheet();
    // Refused unread, as kevris-cli refuses it: a file of gigabytes is never taken into memory.
    if (chosen.size > maxMaterialBytes) {
      showFailure(materialTooLarge(chosen.name, state.language) + ".");
      return updateSheet();
    }
    const answer = readMaterial(chosen.name, new Uint8Array(await chosen.arrayBuffer()));
    if (answer.error !== undefined) {
      showFailure(answer.error);
      return updateSheet();
    }
    state.choices.material = answer.material;
    delete state.choices.mu_r;
    changed();
  });
  const noteInput = document.getElementById("note");
  noteInput.addEventListener("input", () => {
    state.note = noteInput.value;
    state.modified = true;
    remember();
  });

  // The texts an edit gives the design library's reader of choices (the one design files,
  // kevris-cli and the window use): most inputs give their own text; a core, the material and
  // the stage give the texts that go with them.
  function choiceTexts(key, value) {
    if (key === "material") {
      // A grade by name, or the constant mu_r of the mu_r box instead of a material.
      if (value.startsWith("library:")) return { material: value.slice(8) };
      if (value === "constant") return { mu_r: String(state.choices.mu_r ?? 1000) };
      return null;  // the file's material stays
    }
    if (key === "core") {
      if (value === "custom") {
        const core = state.lastSheet?.chosen_core;
        return { tongue_mm: String(core?.tongue_mm ?? 32), stack_mm: String(core?.stack_mm ?? 32) };
      }
      const [name, stack] = value.split("|");
      return value ? { core: name, stack_mm: stack } : { core: "" };
    }
    // A custom core's tongue goes with its stack.
    if (key === "tongue_mm") return { tongue_mm: value, stack_mm: String(state.choices.stack_mm) };
    // A DC current belongs to a single-ended stage, a push-pull class to the other.
    if (key === "single_ended")
      return value ? { single_ended: "true", class: "", unbalance_current_a: "" }
                   : { single_ended: "false", dc_current_a: "" };
    return { [key]: String(value) };
  }

  function choiceEdited(key, value) {
    if (key === "material" && value === "open") return materialFile.click();
    const texts = choiceTexts(key, value);
    const answer = texts ? call("kevris_choices_read",
                                { choices: state.choices, texts, language: state.language })
                         : { choices: state.choices };
    const problem = answer.problem ?? answer.error ?? "";
    if (!problem) state.choices = answer.choices;
    document.getElementById("choiceProblems").textContent = problem;
    // A text that is no number stays in its box for the user to mend; the design keeps the last.
    if (problem) return;
    changed();
    // A core chosen here is the form's too: its Sc and So go into Edit7 and Edit8.
    const core = state.lastSheet?.chosen_core;
    if (CORE_KEYS.includes(key) && core) {
      show("Edit7", core.sc_text);
      show("Edit8", core.so_text);
      remember();
    }
  }

  // Taking a core: it becomes the design's core, its Sc and So go into Edit7 and Edit8, and
  // the form's results belong to it at once, as if both buttons were pressed (as the window
  // does); after a failing core calculation the windings are left for the user.
  function takeCore(core) {
    for (const k of CORE_KEYS) delete state.choices[k];
    state.choices.core = core.name;
    state.choices.stack_mm = core.stack_mm;
    show("Edit7", core.sc_text);
    show("Edit8", core.so_text);
    if (run("core")) run("windings");
  }

  const sheetBody = document.getElementById("sheetBody");
  const plot = document.getElementById("plot");
  const responsePlot = new ResponsePlot(plot);
  const gapPlot = new GapPlot(document.getElementById("gapPlot"));
  const showPhase = document.getElementById("showPhase");
  showPhase.addEventListener("change", () => updateSheet());
  // The sheet panel is drawn once the page is ready: the form and its buttons come first.
  let sheetShown = false;
  function updateSheet() {
    if (!sheetShown) return;
    const started = performance.now();
    const answer = call("kevris_sheet", request());
    state.lastSheet = answer.sheet ?? null;
    // The window's rule: the form keeps what the buttons wrote, and says when the fields have
    // moved on; the sheet, the plot and the printout follow the fields.
    const outOfDate = answer.results_follow === false;
    document.getElementById("outOfDate").hidden = !outOfDate;
    document.getElementById("reportOutOfDate").hidden = !outOfDate;
    showChoices(state.choices, { ...defaults(), ...state.lastSheet?.circuit_inputs });
    if (answer.sheet) {
      const preview = answer.preview;
      showSheet(sheetBody, answer.sheet, takeCore,
                preview ? { sheet: preview.sheet, parts: answer.preview_parts } : null);
      // The plot shows the preview's response where there is one, and says so.
      const shown = preview ?? answer;
      const s = shown.sheet;
      responsePlot.show(shown.response, [s.f_low_hz, s.f_high_hz],
                   s.circuit_missing !== null ? tr("Нет характеристики: выберите сердечник")
                   : state.choices.single_ended ? tr("Нет характеристики: задайте Ri лампы")
                   : tr("Нет характеристики: задайте Ri ламп (анод–анод)"),
                   preview ? arg(tr("Частотная характеристика (предварительно, %1)"),
                                 s.chosen_core.name)
                   : tr("Частотная характеристика"),
                   showPhase.checked, shown.response_levels ?? [],
                   [s.f_low_1db_hz, s.f_high_1db_hz],
                   s.band_met === false ? s.circuit_inputs.band : null);
      gapPlot.show(s.magnetics);
    } else {
      gapPlot.show(null);
      const reason = answer.failure ?? answer.error;
      // The field that stops it, named as the report names it.
      const label = answer.field
        ? (REPORT_INPUTS.find(([name]) => name === answer.field)?.[1] ?? "Плотность тока, А/мм²")
        : null;
      sheetBody.replaceChildren(element("p", { class: "problem", "data-key": "failure",
        text: label ? arg(tr("Лист не построен: поле «%1»: %2"), tr(label), reason)
                    : arg(tr("Лист не построен: %1"), reason) }));
      responsePlot.show([], [], tr("Нет характеристики: лист не построен"));
    }
    showReportHeader();
    document.body.dataset.sheetMs = String(performance.now() - started);
  }

  // The printed report's head: the design, the date, the core, and the inputs.
  function showReportHeader() {
    const core = state.lastSheet?.chosen_core;
    const coreText = !core ? tr("сердечник не выбран")
      : core.name === "custom" ? arg(tr("свой сердечник: керн %1 мм, набор %2 мм"),
                                     fixed(core.tongue_mm, 2), fixed(core.stack_mm, 2))
      : arg(tr("сердечник %1, набор %2 мм"), core.name, fixed(core.stack_mm, 2));
    document.getElementById("reportTitle").textContent = tr("Кеврис — лист проекта");
    document.getElementById("reportLine").textContent =
      `${state.designName || tr("Без имени")} · ${new Date().toISOString().slice(0, 10)} · ${coreText}`;
    const fields = fieldTexts();
    document.getElementById("reportInputs").replaceChildren(...REPORT_INPUTS.map(([name, label]) =>
      figureRow(`fields.${name}`, tr(label), fields[name])));
    document.getElementById("reportNote").textContent = state.note;
  }

  // ---- the form
  // One button: false when its calculation failed (the box is shown).
  function run(buttons) {
    const answer = call("kevris_press", { buttons, fields: fieldTexts(), language: state.language });
    for (const [name, text] of answer.written) show(name, text);
    changed();
    if (answer.failure !== null) showFailure(answer.failure);
    return answer.failure === null;
  }
  document.getElementById("Button1").addEventListener("click", () => run("core"));
  document.getElementById("Button2").addEventListener("click", () => run("windings"));
  for (const { name } of state.fields) document.getElementById(name).addEventListener("input", changed);

  // ---- design files
  function showDesign(design, name) {
    for (const [field, text] of Object.entries(design.fields)) show(field, text);
    state.choices = design.choices;
    state.note = design.note;
    state.searchLimits = design.search_limits ?? {};
    noteInput.value = state.note;
    state.designName = name;
    document.getElementById("status").textContent = name;
    state.modified = false;
    remember();
    updateSheet();
  }

  async function openFile(chosen) {
    if (chosen.size > maxDesignBytes) {
      showFailure(tooLarge(chosen.name) + ".");
      return;
    }
    let answer;
    try {
      answer = JSON.parse(readDesign(chosen.name, new Uint8Array(await chosen.arrayBuffer())));
    } catch (error) {
      // Never silently: whatever went wrong reading the file is said.
      answer = { error: `'${chosen.name}': ${error}` };
    }
    if (answer.error !== undefined) showFailure(answer.error);
    else showDesign(answer, chosen.name);
  }

  function download(text, type, name) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([text], { type }));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  function baseName() {
    return (state.designName || "design.kevris").replace(/\.kevris$/i, "");
  }

  function save() {
    const text = writeDesign(JSON.stringify(request()));
    if (text.startsWith('{"error"')) {
      showFailure(JSON.parse(text).error);
      return false;
    }
    download(text, "application/json", `${baseName()}.kevris`);
    state.modified = false;
    remember();
    return true;
  }

  function exportSpice() {
    const answer = call("kevris_spice", request({ date: new Date().toISOString().slice(0, 10) }));
    if (answer.error !== undefined) showFailure(answer.error);
    else download(answer.model, "text/plain", `${baseName()}.cir`);
  }

  function startNew() {
    for (const { name, start } of state.fields) show(name, start);
    showDesign({ fields: call("kevris_fields_in", { fields: fieldTexts(), from: "ru", language: state.language }),
                 choices: {}, note: "" }, "");
  }

  // A modified design is never replaced without asking: false when the builder keeps it.
  async function mayReplace() {
    if (!state.modified) return true;
    const answer = await ask(arg(tr("Сохранить изменения в проекте «%1»?"),
                                 state.designName || tr("Без имени")));
    return !(answer === "cancel" || (answer === "save" && !save()));
  }

  async function newDesign() {
    if (await mayReplace()) startNew();
  }

  const file = document.getElementById("DesignFile");
  // Asked before the file is chosen, as the window asks; the answer's click lets the page open
  // the browser's file chooser.
  const chooseFile = async () => {
    if (await mayReplace()) file.click();
  };
  file.addEventListener("change", async () => {
    const chosen = file.files[0];
    file.value = "";
    if (chosen) await openFile(chosen);
  });
  document.addEventListener("dragover", (event) => {
    if ([...event.dataTransfer.types].includes("Files")) event.preventDefault();
  });
  document.addEventListener("drop", async (event) => {
    const dropped = event.dataTransfer.files[0];
    if (!dropped) return;
    event.preventDefault();
    if (await mayReplace()) await openFile(dropped);
  });

  // ---- language
  function setLanguage(chosen) {
    if (chosen === state.language) return;
    const fields = call("kevris_fields_in", { fields: fieldTexts(), from: state.language,
                                              language: chosen });
    state.language = chosen;
    rememberLanguage();
    for (const [name, text] of Object.entries(fields)) show(name, text);
    translatePage();
    remember();
    updateSheet();
  }

  // ---- the tables
  function showTable(id) {
    const dialog = document.getElementById(id);
    const body = dialog.querySelector(".tableBody");
    if (id === "wires") fillWires(body, call("kevris_wires"));
    else {
      const answer = call("kevris_cores", { fields: fieldTexts(), language: state.language });
      if (answer.cores) fillCores(body, answer.cores, (core) => {
        takeCore(core);
        dialog.close();
      });
      else body.replaceChildren(element("p", { class: "problem", text: answer.failure ?? answer.error }));
    }
    dialog.showModal();
  }

  // ---- design for me: a design taken from the search fills the choices and the core, and
  // both buttons are pressed, as the window does
  // The limits the builder sets are the design's, kept and saved with it.
  const keptLimits = {
    get: () => state.searchLimits,
    set: (key, value) => {
      if (value === undefined) delete state.searchLimits[key];
      else state.searchLimits[key] = value;
      state.modified = true;
      remember();
    },
  };
  const openSearch = setUpSearch(request, searchLimits, keptLimits, (design) => {
    state.choices = design.choices;
    show("Edit7", design.core.sc_text);
    show("Edit8", design.core.so_text);
    if (run("core")) run("windings");
  });

  function showAbout() {
    document.getElementById("aboutText").textContent = arg(tr(ABOUT_TEXT), version);
    document.getElementById("about").showModal();
  }

  const actions = {
    menuNew: newDesign, menuOpen: chooseFile, menuSave: save, menuSpice: exportSpice,
    menuPrint: () => window.print(),
    menuSheet: () => {
      const sheet = document.getElementById("sheet");
      sheet.scrollIntoView({ block: "start" });
      sheet.focus({ preventScroll: true });
    },
    menuWires: () => showTable("wires"), menuCores: () => showTable("cores"),
    menuSearch: () => openSearch(state.choices.band),
    languageRu: () => setLanguage("ru"), languageEn: () => setLanguage("en"),
    menuAbout: showAbout,
    OpenDesign: chooseFile, SaveDesign: save, ExportSpice: exportSpice, storageSave: save,
  };
  for (const [id, action] of Object.entries(actions))
    document.getElementById(id).addEventListener("click", action);
  setUpMenus();
  // The window's keys for the two the browser leaves to the page: Ctrl+S saves, Ctrl+O opens.
  document.addEventListener("keydown", (event) => {
    if (!(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey) return;
    const action = { s: save, o: chooseFile }[event.key.toLowerCase()];
    if (!action || document.querySelector("dialog[open]") || failure.classList.contains("shown"))
      return;
    event.preventDefault();
    action();
  });

  // ---- start: the design the browser kept, or a new one. What storage holds is read like any
  // input: only the form's fields, as texts, through the module; anything else starts afresh.
  translatePage();
  const restored = (() => {
    try {
      const kept = keptDesign();
      if (!kept || typeof kept.fields !== "object" || typeof kept.choices !== "object") return false;
      const fields = call("kevris_fields_in", { fields: kept.fields,
                                                from: kept.language === "en" ? "en" : "ru",
                                                language: state.language });
      if (fields.error !== undefined) return false;
      const keptNote = String(kept.note ?? "");
      // Choices the design rules refuse are dropped, not carried into every sheet and save.
      const keptLimits = typeof kept.search_limits === "object" && kept.search_limits
        ? kept.search_limits : {};
      const checked = writeDesign(JSON.stringify({ fields, choices: kept.choices, note: keptNote,
                                                   search_limits: keptLimits,
                                                   language: state.language }));
      const refused = checked.startsWith('{"error"');
      showDesign({ fields, choices: refused ? {} : kept.choices, note: keptNote,
                   search_limits: refused ? {} : keptLimits }, String(kept.name ?? ""));
      state.modified = !!kept.modified;
      remember();
      return true;
    } catch {
      return false;
    }
  })();
  if (!restored) startNew();
  window.addEventListener("resize", () => {
    fitForm();
    responsePlot.resize();
  });
  fitForm();
  document.body.dataset.readyMs = String(performance.now());  // for the start-up benchmark
  document.body.dataset.ready = "true";  // the calculations are loaded
  setTimeout(() => {
    sheetShown = true;
    updateSheet();
  });
  // The service worker keeps the page for offline use; it fetches every file, so it starts
  // once the page is ready rather than compete with it.
  if ("serviceWorker" in navigator && location.protocol !== "file:")
    navigator.serviceWorker.register("sw.js").catch(() => {});
});
