// The sheet panel: the circuit and as-built inputs, and the design sheet the module computes
// (the keys of kevris-cli sheet --json) drawn in the window's words. Every figure row carries its
// JSON key in data-key, so the page can be checked against the command line.
import { arg, figure, fixed, separated, si, tr, trn } from "./i18n.js";
import { state } from "./state.js";

// The choices the panel edits, under the design file's keys, in the window's order, with the
// page's own placeholders; their widgets, labels, groups, names and defaults are the design
// library's table of choices (CHOICE_ROWS, filled once the module is loaded).
const CHOICE_INPUTS = [
  { key: "core" },
  { key: "tongue_mm", customOnly: true },
  { key: "stack_mm" },
  { key: "arrangement" },
  { key: "grade" },
  { key: "material" },
  { key: "mu_r" },
  { key: "plate_resistance_ohm", placeholder: "не задано" },
  { key: "temperature_c" },
  { key: "bobbin_wall_mm" },
  { key: "cheek_mm" },
  { key: "clearance_mm" },
  { key: "interlayer_mm" },
  { key: "between_windings_mm" },
  { key: "wrap_mm" },
  { key: "permittivity" },
  { key: "plan", placeholder: "по порядку намотки" },
  { key: "secondary_sections" },
  { key: "primary_turns" },
  { key: "secondary_turns" },
  { key: "primary_wire_mm" },
  { key: "secondary_wire_mm" },
  { key: "primary_strands" },
  { key: "secondary_strands" },
  { key: "window_width_mm", customOnly: true, placeholder: "T/2" },
  { key: "window_height_mm", customOnly: true, placeholder: "1,5 T" },
  { key: "path_length_mm", customOnly: true, placeholder: "6 T" },
  { key: "single_ended" },
  { key: "dc_current_a" },
  { key: "gap_mm", placeholder: "наилучший у однотактного" },
  { key: "unbalance_current_a" },
  { key: "joint_gap_mm", placeholder: "по материалу" },
  { key: "b_max_t", placeholder: "по материалу" },
  { key: "class" },
  { key: "core_loss_resistance_ohm", placeholder: "не задано" },
  { key: "band", placeholder: "30 30000 1" },
  { key: "taps_ohm", placeholder: "4 8 16 до нагрузки" },
  { key: "ultralinear_percent", placeholder: "не задано" },
];
export const CHOICE_ROWS = {};

// An input's widget by its row's kind in the table of choices; the core and the material have
// widgets of their own, and each list its own words.
function widgetOf(key) {
  if (key === "core" || key === "material") return key;
  const kind = CHOICE_ROWS[key].kind;
  return kind === "enum" ? "select" : kind === "flag" ? "check"
       : kind === "list" ? (key === "band" ? "band" : "taps") : kind;  // figure, whole, text
}
// The words a list of names shows where a name is no word of its own.
const NAME_WORDS = { series: "последовательно", parallel: "параллельно" };
const COMPUTED = ["primary_turns", "secondary_turns", "primary_wire_mm", "secondary_wire_mm",
                  "primary_strands", "secondary_strands"];

export function element(tag, attributes = {}, ...children) {
  const made = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    if (name === "text") made.textContent = value;
    else made.setAttribute(name, value);
  }
  made.append(...children);
  return made;
}

// The material's choice: the library's grades, a constant mu_r, a file's material, or a file to
// open ("open").
function materialOptions(control, materials, file) {
  control.replaceChildren(
    ...materials.map((name) => element("option", { value: `library:${name}`, text: name })),
    element("option", { value: "constant", text: tr("постоянная μr (без потерь)") }));
  if (file) control.append(element("option", { value: "file", text: arg(tr("%1 (из файла)"), file) }));
  control.append(element("option", { value: "open", text: tr("из файла…") }));
}

// The inputs, built once; `changed(key, value)` is told of every edit (value null: not given).
export function buildChoiceInputs(container, laminations, changed, materials) {
  container.replaceChildren();
  const groups = [["Допущения", false], ["Как намотано", true]];
  for (const [title, asBuilt] of groups) {
    const fieldset = element("fieldset", { class: "choices" },
                             element("legend", { "data-tr": title }));
    for (const input of CHOICE_INPUTS.filter((i) => (CHOICE_ROWS[i.key].group === "as_built") === asBuilt)) {
      const id = `choice_${input.key}`;
      const widget = widgetOf(input.key);
      let control;
      if (widget === "core") {
        control = element("select", { id });
        control.append(element("option", { value: "", "data-tr": "не выбран" }),
                       element("option", { value: "custom", "data-tr": "свой (ширина керна и набор)" }));
        for (const { name, stacks_mm: stacks } of laminations)
          for (const stack of stacks)
            control.append(element("option", { value: `${name}|${stack}`, "data-core": name,
                                               "data-stack": stack }));
        control.addEventListener("change", () => changed("core", control.value));
      } else if (widget === "material") {
        control = element("select", { id, "data-materials": JSON.stringify(materials) });
        control.addEventListener("change", () => changed("material", control.value));
      } else if (widget === "select") {
        control = element("select", { id });
        for (const name of CHOICE_ROWS[input.key].names)
          control.append(element("option", { value: name, "data-tr": NAME_WORDS[name] ?? name }));
        control.addEventListener("change", () => changed(input.key, control.value));
      } else if (widget === "band" || widget === "taps") {
        control = element("input", { id, type: "text", spellcheck: "false", autocomplete: "off" });
        control.addEventListener("change", () => changed(input.key, control.value));
      } else if (widget === "check") {
        control = element("input", { id, type: "checkbox" });
        control.addEventListener("change", () => changed(input.key, control.checked));
      } else {
        control = element("input", { id, type: "text", inputmode: widget === "text" ? "text"
                                                                          : "decimal",
                                     spellcheck: "false", autocomplete: "off" });
        control.addEventListener("change", () => changed(input.key, control.value));
      }
      fieldset.append(element("label", { for: id, "data-tr": CHOICE_ROWS[input.key].label_ru }), control);
    }
    container.append(fieldset);
  }
  container.append(element("p", { id: "choiceProblems", class: "problem", role: "alert" }));
}

// The inputs showing `choices` (the design file's keys); empty where the default holds, with the
// value in effect (the sheet's circuit inputs) as the placeholder.
export function showChoices(choices, inEffect) {
  const custom = choices.tongue_mm !== undefined;
  for (const input of CHOICE_INPUTS) {
    const control = document.getElementById(`choice_${input.key}`);
    const value = choices[input.key];
    const widget = widgetOf(input.key);
    if (widget === "core") {
      const chosen = custom ? "custom" : choices.core ? `${choices.core}|${choices.stack_mm}` : "";
      if (![...control.options].some((o) => o.value === chosen)) {
        // Another stack of a catalogue lamination: an entry of its own, after the usual ones.
        control.querySelector("[data-other]")?.remove();
        control.append(element("option", { value: chosen, "data-other": "", "data-core": choices.core,
                                           "data-stack": choices.stack_mm }));
        control.dataset.language = "";
      }
      if (control.dataset.language !== state.language) {
        control.dataset.language = state.language;
        for (const option of control.options)
          if (option.dataset.core)
            option.textContent = arg(tr("%1, набор %2 мм"), option.dataset.core,
                                     fixed(Number(option.dataset.stack), 2));
      }
      control.value = chosen;
    } else if (widget === "material") {
      const file = value !== null && typeof value === "object" ? value.name : null;
      materialOptions(control, JSON.parse(control.dataset.materials), file);
      control.value = typeof value === "string" ? `library:${value}` : file ? "file"
                    : choices.mu_r !== undefined ? "constant"
                    : `library:${inEffect?.material ?? ""}`;
    } else if (widget === "select") {
      control.value = String(value ?? inEffect?.[input.key] ?? CHOICE_ROWS[input.key].default);
    } else if (widget === "taps") {
      control.value = Array.isArray(value) ? value.map((v) => separated(String(v))).join(" ") : "";
      control.placeholder = tr(input.placeholder);
    } else if (widget === "band") {
      control.value = value ? [value.from_hz, value.to_hz, value.db].map((v) => separated(String(v))).join(" ") : "";
      control.placeholder = tr(input.placeholder);
    } else if (widget === "check") {
      control.checked = !!value;
    } else {
      control.value = value === undefined || value === null ? ""
                    : widget === "text" ? String(value) : separated(String(value));
      const effect = inEffect?.[input.key];
      control.placeholder = input.placeholder ? tr(input.placeholder)
                          : COMPUTED.includes(input.key) ? tr("как рассчитано")
                          : effect !== undefined && effect !== null ? separated(String(effect)) : "";
    }
    if (input.customOnly) control.disabled = !custom;
    if (input.key === "stack_mm") control.disabled = !custom && !choices.core;
    if (input.key === "dc_current_a") control.disabled = !choices.single_ended;
    if (input.key === "class" || input.key === "unbalance_current_a")
      control.disabled = !!choices.single_ended;
    // One valve on one winding in a single-ended stage: its plate resistance is the valve's own.
    if (input.key === "plate_resistance_ohm") {
      const label = document.querySelector(`label[for=${control.id}]`);
      label.dataset.tr = choices.single_ended ? "Ri лампы, Ом" : CHOICE_ROWS[input.key].label_ru;
      label.textContent = tr(label.dataset.tr);
    }
  }
}

export function figureRow(key, label, value, raw) {
  const attributes = { "data-key": key };
  if (typeof raw === "number") attributes["data-value"] = String(raw);
  return element("tr", attributes, element("th", { scope: "row", text: label }),
                 element("td", { text: value }));
}

function table(className, ...rows) {
  return element("table", { class: className }, element("tbody", {}, ...rows));
}

// The candidate cores as a table with a button to take each; the sheet's "candidates" part.
function candidatesTable(sheet, take) {
  if (sheet.candidate_cores.length === 0) return null;
  const head = element("tr", {}, ...["Сердечник", "Набор, мм", "Sc, см²", "So, см²",
                                     "Мощность, Вт", ""].map((h) => element("th", { text: h && tr(h) })));
  const body = sheet.candidate_cores.map((core) => {
    const button = element("button", { type: "button", class: "take", text: tr("Взять этот сердечник"),
                                       "data-core": core.name });
    button.addEventListener("click", () => take(core));
    return element("tr", { "data-core": core.name }, element("td", { text: core.name }),
                   element("td", { text: fixed(core.stack_mm, 2) }),
                   element("td", { text: fixed(core.sc_cm2, 2) }),
                   element("td", { text: fixed(core.so_cm2, 2) }),
                   element("td", { text: fixed(core.offered, 2) }), element("td", {}, button));
  });
  return element("table", { id: "candidates", class: "grid" }, element("thead", {}, head),
                 element("tbody", {}, ...body));
}

// The sections of the coil for the bench, as the window's report has them: the "schedule" part's
// table, its rows under it.
function sectionTable(sheet) {
  const headings = ["№", "Обмотка", "Провод, мм", "Витков", "Слоёв", "В слое", "В последнем",
                    "Конец у щёчки", "Изоляция, мм"];
  const rows = sheet.build.sections.map((s, i) => {
    // Bare / overall diameter; strands and windings side by side as factors before it. Where the
    // sheet is narrow the line breaks after the slash only (no-break spaces elsewhere).
    let wire = fixed(s.wire_mm, 3) + "\u00a0/ " + fixed(s.wire_overall_mm, 3);
    if (s.strands > 1) wire = `${s.strands}\u00a0×\u00a0` + wire;
    if (s.in_hand > 1) wire = `${s.in_hand}\u00a0×\u00a0` + wire;
    // Every layer runs from one cheek to the other, the first from the left one.
    const end = s.layers % 2 === 1 ? tr("правой") : tr("левой");
    return element("tr", {}, ...[String(i + 1), s.winding === "P" ? tr("первичная") : tr("вторичная"),
                                 wire, String(s.turns), String(s.layers), String(s.turns_per_layer),
                                 String(s.last_layer_turns), end, figure(s.insulation_after_mm)]
      .map((text) => element("td", { text })));
  });
  return element("table", { id: "windingTable", class: "grid" },
                 element("thead", {}, element("tr", {}, ...headings.map((h) => element("th", { text: tr(h) })))),
                 element("tbody", {}, ...rows));
}

// A row of the design library as the module gives it in the page's words: a warning's words
// marked, a note after the value. kevris-cli's detail rows stay in its text.
function libraryRow(r) {
  const row = figureRow(r.key, r.label, r.note ? `${r.value} — ${r.note}` : r.value, r.raw ?? undefined);
  if (r.warning) row.classList.add("warning");
  if (!r.printed) row.classList.add("screenOnly");
  return row;
}

// One part of the sheet (the design library's "parts"): its title, its lead, the table it draws
// from the sheet's figures, and its rows.
function partElements(part, sheet, take) {
  const drawn = [element("h3", { text: part.title, "data-part": part.id })];
  if (part.lead) drawn.push(element("p", { text: part.lead }));
  if (part.id === "candidates") drawn.push(candidatesTable(sheet, take));
  if (part.id === "schedule") drawn.push(sectionTable(sheet));
  const rows = part.rows.filter((r) => !r.detail).map(libraryRow);
  if (rows.length) drawn.push(table("figures", ...rows));
  return drawn.filter((e) => e !== null);
}

// The whole sheet in `container`, part by part as the design library orders them; `take(core)` is
// called by a candidate's button. With no core chosen, `preview` ({sheet, parts}) is the circuit on
// the smallest candidate and its schedule, shown after it as the window does.
export function showSheet(container, sheet, take, preview) {
  container.replaceChildren(...sheet.parts.flatMap((part) => partElements(part, sheet, take)));
  if (preview)
    container.append(...preview.parts.flatMap((part) => partElements(part, preview.sheet, take)));
}
