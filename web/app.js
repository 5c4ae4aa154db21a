// The page's behaviour: the two buttons run the calculations in WebAssembly and write the texts
// they produce, a failure shows the modal box, design files open from the disk and save as a
// download.
"use strict";

// The fields' names and start texts, from the design library's table once the module is loaded.
let FIELDS = [];

function fieldTexts() {
  const fields = {};
  for (const { name } of FIELDS) fields[name] = document.getElementById(name).value;
  return fields;
}

// A written field shows its text from the first character, as on the desktop.
function show(name, text) {
  const edit = document.getElementById(name);
  edit.value = text;
  edit.setSelectionRange(0, 0);
  edit.scrollLeft = 0;
}

const failure = document.getElementById("failure");
const failureOk = document.getElementById("failureOk");
let focusBefore = null;

function showFailure(message) {
  document.getElementById("failureMessage").textContent = message;  // plain text, always
  focusBefore = document.activeElement;
  failure.classList.add("shown");
  document.getElementById("Form1").inert = true;
  document.getElementById("toolbar").inert = true;
  failureOk.focus();
}

function closeFailure() {
  failure.classList.remove("shown");
  document.getElementById("Form1").inert = false;
  document.getElementById("toolbar").inert = false;
  if (focusBefore) focusBefore.focus();
}

failureOk.addEventListener("click", closeFailure);
failure.addEventListener("keydown", (event) => {
  if (event.key === "Enter" || event.key === "Escape") {
    event.preventDefault();
    closeFailure();
  } else if (event.key === "Tab") {
    event.preventDefault();  // the box keeps the focus while it is open
  }
});

KevrisModule().then((module) => {
  const press = module.cwrap("kevris_press", "string", ["string"]);
  const readDesign = module.cwrap("kevris_design_read", "string", ["string", "string"]);
  const writeDesign = module.cwrap("kevris_design_write", "string", ["string"]);
  const maxDesignBytes = module.cwrap("kevris_design_max_bytes", "number", [])();
  const tooLarge = module.cwrap("kevris_design_too_large", "string", ["string"]);
  const spiceModel = module.cwrap("kevris_spice", "string", ["string"]);
  FIELDS = JSON.parse(module.cwrap("kevris_fields", "string", [])());
  for (const { name, start } of FIELDS) show(name, start);
  // The opened design as the module gave it back: the choices the page has no controls for
  // travel with it into the saved file and the SPICE model.
  let openedDesign = null;

  function download(text, type, name) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([text], { type }));
    link.download = name;
    link.click();
    URL.revokeObjectURL(link.href);
  }

  function run(buttons) {
    const answer = JSON.parse(press(JSON.stringify({ buttons, fields: fieldTexts() })));
    for (const [name, text] of answer.written) show(name, text);
    if (answer.failure !== null) showFailure(answer.failure);
  }
  document.getElementById("Button1").addEventListener("click", () => run("core"));
  document.getElementById("Button2").addEventListener("click", () => run("windings"));

  const file = document.getElementById("DesignFile");
  document.getElementById("OpenDesign").addEventListener("click", () => file.click());
  file.addEventListener("change", async () => {
    const chosen = file.files[0];
    file.value = "";
    if (!chosen) return;
    if (chosen.size > maxDesignBytes) {
      showFailure(tooLarge(chosen.name) + ".");
      return;
    }
    const answer = JSON.parse(readDesign(chosen.name, await chosen.text()));
    if (answer.error !== undefined) {
      showFailure(answer.error);
      return;
    }
    for (const [name, text] of Object.entries(answer.fields)) show(name, text);
    openedDesign = answer.design;
    document.getElementById("status").textContent = chosen.name;
  });
  document.getElementById("SaveDesign").addEventListener("click", () => {
    const text = writeDesign(JSON.stringify({ fields: fieldTexts(), design: openedDesign }));
    if (text.startsWith('{"error"')) {
      showFailure(JSON.parse(text).error);
      return;
    }
    download(text, "application/json", "design.kevris");
  });
  document.getElementById("ExportSpice").addEventListener("click", () => {
    const date = new Date().toISOString().slice(0, 10);
    const answer = JSON.parse(
      spiceModel(JSON.stringify({ fields: fieldTexts(), design: openedDesign, date })));
    if (answer.error !== undefined) {
      showFailure(answer.error);
      return;
    }
    download(answer.model, "text/plain", "design.cir");
  });
  document.body.dataset.readyMs = String(performance.now());  // for the start-up benchmark
  document.body.dataset.ready = "true";  // the calculations are loaded
});
