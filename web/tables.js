// The wire and core tables (Design menu), from the module's JSON: the same figures kevris-cli
// wires --json and cores --json print.
import { figure, fixed, tr } from "./i18n.js";
import { element } from "./sheet.js";

function gridTable(headings, rows) {
  return element("table", { class: "grid" },
                 element("thead", {}, element("tr", {}, ...headings.map((h) => element("th", { text: tr(h) })))),
                 element("tbody", {}, ...rows));
}

function cells(...texts) {
  return texts.map((text) => element("td", { text }));
}

export function fillWires(container, wires) {
  container.replaceChildren(
    element("p", { text: tr("Эмалированный медный провод по МЭК 60317-0-1 (наибольший диаметр в изоляции) и AWG по определяющей формуле; сопротивление отожжённой меди по МЭК 60028 при 20 °C.") }),
    gridTable(["Номинал, мм", "Класс 1, мм", "Класс 2, мм", "Ряд", "Сечение, мм²",
               "Сопротивление, Ом/м"],
              wires.iec.map((w) => element("tr", {}, ...cells(
                fixed(w.nominal_mm, 3), fixed(w.overall_grade1_mm, 3), fixed(w.overall_grade2_mm, 3),
                w.series, fixed(w.copper_mm2, 5), figure(w.ohm_per_m_20c, 4))))),
    gridTable(["AWG", "Диаметр, мм", "Сечение, мм²", "Сопротивление, Ом/м"],
              wires.awg.map((w) => element("tr", {}, ...cells(
                w.name, fixed(w.nominal_mm, 4), fixed(w.copper_mm2, 5), figure(w.ohm_per_m_20c, 4))))));
}

// `take(core)` is called by a row's button: the core goes into the form and the sheet.
export function fillCores(container, cores, take) {
  const rows = cores.map((core) => {
    const button = element("button", { type: "button", class: "take",
                                       text: tr("Взять этот сердечник") });
    button.addEventListener("click", () => take(core));
    return element("tr", { "data-core": core.name }, ...cells(
      core.name, fixed(core.tongue_mm, 2), fixed(core.stack_mm, 2), core.sc_text, core.so_text,
      fixed(core.offered, 2), fixed(core.steel_mass_kg, 3)), element("td", {}, button));
  });
  container.replaceChildren(
    element("p", { text: tr("Безотходные Ш-образные пластины (EI): окно T/2 × 1,5T; масса стали при плотности 7,65 г/см³ и коэффициенте заполнения сердечника сталью из формы. Выберите сердечник, чтобы перенести его Sc и So в форму.") }),
    gridTable(["Сердечник", "Керн, мм", "Набор, мм", "Sc, см²", "So, см²", "Мощность, Вт",
               "Сталь, кг", ""], rows));
}
