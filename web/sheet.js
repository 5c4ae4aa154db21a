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

function wireRows(key, winding, wire) {
  if (wire.missing !== null)
    return [figureRow(`${key}.missing`, winding, arg(tr("провод не оценён: %1"), wire.missing))];
  const rows = [figureRow(`${key}.required_mm`, winding,
                    arg(tr("расчётный диаметр %1 мм при токе %2 А"), figure(wire.required_mm, 6),
                        figure(wire.current_a)), wire.required_mm)];
  const describe = (w, awg) => {
    const size = awg ? `AWG ${w.name} (${figure(w.nominal_mm, 4)} ${tr("мм")})`
               : w.strands > 1 ? `${w.strands} × ${fixed(w.nominal_mm, 3)} ${tr("мм")}`
               : `${fixed(w.nominal_mm, 3)} ${tr("мм")}`;
    return arg(tr("%1; в изоляции %2 / %3 мм; %4 мм²; %5 Ом/м; %6 А/мм²"), size,
               fixed(w.overall_grade1_mm, 3), fixed(w.overall_grade2_mm, 3), figure(w.copper_mm2),
               figure(w.ohm_per_m_20c), figure(w.current_density_a_mm2, 3));
  };
  if (wire.below_smallest) rows.push(figureRow("", "", tr("меньше наименьшего стандартного, 0,050 мм")));
  if (wire.iec) rows.push(figureRow(`${key}.iec`, tr("МЭК 60317"), describe(wire.iec, false),
                              wire.iec.nominal_mm));
  if (wire.alternative)
    rows.push(figureRow(`${key}.alternative`, tr("на размер меньше"), describe(wire.alternative, false),
                  wire.alternative.nominal_mm));
  if (wire.awg) rows.push(figureRow(`${key}.awg`, "AWG", describe(wire.awg, true), wire.awg.nominal_mm));
  if (!wire.iec) rows.push(figureRow("", "", tr("стандартного провода такого диаметра нет")));
  return rows;
}

// The form's results in its own words, never its field names.
const RESULT_ROWS = [["Edit6", "Требуемая мощность"], ["Edit9", "Реальная мощность"],
                     ["Edit17", "Плотность тока"], ["Edit13", "Первичка"], ["Edit14", "Вторичка"],
                     ["Edit15", "Диаметр первички"], ["Edit16", "Диаметр вторички"]];

function candidatesTable(sheet, take) {
  if (sheet.candidate_cores.length === 0) return element("p", { text: tr("В каталоге таких нет.") });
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

// The coil and the circuit; `prefix` marks the keys of a preview's rows.
function circuitPart(sheet, prefix = "") {
  const row = (key, ...rest) => figureRow(prefix + key, ...rest);
  const parts = [element("h3", { text: tr("Катушка и схема замещения") })];
  if (sheet.circuit_missing !== null) {
    parts.push(element("p", { "data-key": prefix + "circuit_missing",
                              text: tr("Схема замещения не рассчитана: ") +
                                    sheet.circuit_missing }));
    return parts;
  }
  const inputs = sheet.circuit_inputs;
  const m = sheet.magnetics;
  const rows = [
    row("circuit_inputs", tr("Допущения"),
        arg(tr("намотка %1, изоляция провода класса %2; стенка каркаса %3 мм, щёчка %4 мм, зазор %5 мм; межслоевая %6 мм, междуобмоточная %7 мм, наружная %8 мм; εr = %9; %10 °C; материал %11; Ri ламп %12"),
            inputs.plan, String(inputs.grade), figure(inputs.bobbin_wall_mm),
            figure(inputs.cheek_mm), figure(inputs.clearance_mm), figure(inputs.interlayer_mm),
            figure(inputs.between_windings_mm), figure(inputs.wrap_mm),
            figure(inputs.permittivity), figure(inputs.temperature_c), m.material,
            inputs.plate_resistance_ohm === null ? tr("не задано")
                                                 : si(inputs.plate_resistance_ohm, "Ом"))),
    row("turns", tr("Витки"), `${sheet.primary_turns} : ${sheet.secondary_turns}`),
  ];
  sheet.build.sections.forEach((s, i) => rows.push(
    row(`build.sections.${i}`, s.winding === "P" ? tr("Секция первичной") : tr("Секция вторичной"),
        arg(tr("%1, %2 в слое, %3, толщина %4 мм, средний виток %5 мм, %6"),
            trn("%n витков", s.turns), String(s.turns_per_layer), trn("%n слоёв", s.layers),
            figure(s.build_mm), figure(s.mean_turn_mm), si(s.resistance_ohm, "Ом")))));
  const b = sheet.build;
  rows.push(row("build.needed_mm", tr("Толщина катушки"),
                arg(tr("%1 мм из %2 мм: %3"), figure(b.needed_mm), figure(b.available_mm),
                    b.fits ? tr("помещается") : tr("не помещается")), b.needed_mm),
            row("r1_ohm", tr("Сопротивления"),
                `R1 ${si(sheet.r1_ohm, "Ом")}, R2 ${si(sheet.r2_ohm, "Ом")}` +
                arg(tr("; на 20 кГц (Доуэлл) R1 %1, R2 %2"), si(sheet.r1_ac_20khz_ohm, "Ом"),
                    si(sheet.r2_ac_20khz_ohm, "Ом")), sheet.r1_ohm),
            row("copper_loss_w", tr("Потери в меди"), si(sheet.copper_loss_w, "Вт"),
                sheet.copper_loss_w),
            row("insertion_loss_db", tr("Вносимое затухание"),
                figure(sheet.insertion_loss_db, 3) + tr(" дБ"), sheet.insertion_loss_db),
            row("l1_h", tr("Индуктивность первичной"), si(sheet.l1_h, "Гн"), sheet.l1_h),
            row("leakage_h", tr("Индуктивность рассеяния"), si(sheet.leakage_h, "Гн"),
                sheet.leakage_h));
  if (sheet.leakage_half_h)
    rows.push(row("leakage_half_h", tr("Рассеяние половин первичной"),
                  arg(tr("A %1, B %2 (приведено ко всей первичной); половина к половине %3"),
                      si(sheet.leakage_half_h.a, "Гн"), si(sheet.leakage_half_h.b, "Гн"),
                      si(sheet.leakage_half_to_half_h, "Гн")), sheet.leakage_half_to_half_h));
  rows.push(row("capacitance_f", tr("Ёмкости"),
                arg(tr("C1 %1 на первичной, C2 %2 на нагрузке (приведена), всего %3"),
                    si(sheet.c1_f, "Ф"), si(sheet.c2_f, "Ф"), si(sheet.capacitance_f, "Ф")),
                sheet.capacitance_f));
  rows.push(...magneticsRows(sheet, row));
  rows.push(...(sheet.response_rows ?? []).map((r) => libraryRow(r, row)));
  parts.push(table("figures", ...rows), ...windingSchedule(sheet));
  return parts;
}

// The core as a material: the design library's rows (magnetics_rows, core_assumptions), drawn
// as they come; the module gives their words in the page's language.
function libraryRow(r, row) {
  return row(r.key, r.label, r.note ? `${r.value} — ${r.note}` : r.value, r.raw ?? undefined);
}
function magneticsRows(sheet, row) {
  const rows = (sheet.magnetics_rows ?? []).map((r) => libraryRow(r, row));
  if (sheet.core_assumptions) rows.push(libraryRow(sheet.core_assumptions, row));
  return rows;
}

// The winding schedule for the bench, as the window's report has it.
function windingSchedule(sheet) {
  const inputs = sheet.circuit_inputs;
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
  const schedule = element("table", { id: "windingTable", class: "grid" },
                           element("thead", {}, element("tr", {}, ...headings.map((h) => element("th", { text: tr(h) })))),
                           element("tbody", {}, ...rows));
  const where = (at) => " " + arg(tr("(секция %1, слой %2, виток %3)"), String(at.section),
                                  String(at.layer), String(at.turn_in_layer));
  const taps = sheet.taps.map((t) => arg(tr("%1 Ом — %2"), figure(t.load_ohm), trn("%n витков", t.turns)) +
                                     where(t.at));
  let text = arg(tr("Провод: голый / в изоляции, мм, класс %1; «2 ×» — жилы или провода рядом; изоляция — после секции. "),
                 String(inputs.grade));
  sheet.build.sections.forEach((s, i) => {
    if (s.last_layer_short)
      text += arg(tr("Секция %1: последний слой заполнен меньше чем на четверть (%2 из %3); целыми слоями — %4 или %5. "),
                  String(i + 1), String(s.last_layer_turns), String(s.turns_per_layer),
                  String(s.whole_layer_turns[0]), trn("%n витков", s.whole_layer_turns[1]));
  });
  text += arg(tr("Выводы (секция/слой/виток в слое): %1. "), sheet.terminals.map((t) =>
    `${t.name.replace("Ohm", tr("Ом"))} ${t.section}/${t.layer}/${t.turn_in_layer}`).join("; "));
  text += tr("Все секции мотаются в одну сторону, каждая от левой щёчки; слои идут поочерёдно к правой щёчке и обратно. ");
  text += arg(tr("Отводы вторичной от начала: %1. "), taps.join("; "));
  const ul = sheet.ultralinear;
  if (ul)
    text += arg(tr("Ультралинейные отводы: %1 % каждой половины, %2 от средней точки (витки %3 и %4). "), figure(ul.percent), trn("%n витков", ul.turns_from_centre_tap),
                String(ul.turn_a) + where(ul.at_a), String(ul.turn_b) + where(ul.at_b));
  const w = sheet.windings;
  text += arg(tr("Провод: первичная %1 м (%2 кг меди), вторичная %3 м (%4 кг меди). "),
              figure(w.primary.wire_length_m), figure(w.primary.copper_mass_kg, 3),
              figure(w.secondary.wire_length_m), figure(w.secondary.copper_mass_kg, 3));
  text += arg(tr("Межслоевая изоляция %1 мм. Секции первичной последовательно"),
              figure(inputs.interlayer_mm));
  if (!inputs.single_ended)
    text += trn(", средняя точка после %n витков", Math.floor(sheet.primary_turns / 2)) +
            (sheet.centre_tap ? where(sheet.centre_tap) : "");
  text += inputs.secondary_sections === "parallel" ? tr("; секции вторичной параллельно.")
                                                   : tr("; секции вторичной последовательно.");
  return [element("h3", { text: tr("Намоточная таблица") }), schedule, element("p", { text })];
}

// The whole sheet in `container`; `take(core)` is called by a candidate's button. With no core
// chosen, `preview` is the sheet on the smallest candidate, shown after it as the window does.
export function showSheet(container, sheet, take, preview) {
  const results = table("figures", ...RESULT_ROWS.map(([name, label]) =>
    figureRow(`fields.${name}`, tr(label), sheet.fields[name])));
  // A design with its own turns or wires leads with itself as built; the form's results follow
  // as its starting estimate, every verdict saying which design it is of.
  const built = sheet.as_built;
  const verdict = arg(built ? tr("по начальной оценке формы требуемая мощность %1, реальная %2: %3")
                            : tr("Требуемая мощность %1, реальная %2: %3"),
                      fixed(sheet.core_power.required, 2), fixed(sheet.core_power.offered, 2),
                      sheet.core_power.sufficient ? tr("сердечник подходит") : tr("сердечник мал"));
  const fill = sheet.copper_fill;
  const fillText = fill.missing === null
    ? arg(tr("Медь выбранных проводов: %1 мм² в окне %2 мм², заполнение %3 (принято %4)"),
          figure(fill.copper_mm2), figure(fill.window_mm2), figure(fill.fraction, 3),
          figure(fill.assumed, 3))
    : arg(tr("Заполнение окна медью не оценено: %1"), fill.missing);
  container.replaceChildren(
    ...(built ? circuitPart(sheet) : []),
    element("h3", { text: built ? tr("Начальная оценка формы") : tr("Результаты") }),
    ...(built ? [element("p", { text: tr("Витки и провода проекта заданы, и он рассчитан по ним выше. Здесь — начальная оценка по полям формы, от которой их выбирают.") })] : []),
    results,
    element("h3", { text: tr("Сердечник") }),
    element("p", { "data-key": "core_power", text: verdict }),
    element("h3", { text: tr("Провода") }),
    table("figures", ...wireRows("primary_wire", tr("Первичная"), sheet.primary_wire),
          ...wireRows("secondary_wire", sheet.parallel > 1 ? tr("Вторичная (каждая из параллельных)")
                                                           : tr("Вторичная"),
                      sheet.secondary_wire)),
    element("p", { "data-key": "copper_fill", text: fillText }),
    element("h3", { text: tr("Подходящие сердечники") }), candidatesTable(sheet, take),
    ...(built ? [] : circuitPart(sheet)));
  if (preview) {
    const core = preview.chosen_core;
    container.append(
      element("h3", { text: arg(tr("Предварительно: %1, набор %2 мм"), core.name,
                                fixed(core.stack_mm, 2)) }),
      element("p", { text: tr("Наименьший сердечник, дающий требуемую мощность. Форма не меняется, пока сердечник не взят.") }),
      ...circuitPart(preview, "preview."));
  }
}
