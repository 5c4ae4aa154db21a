// The page's language: Russian is the source, English comes from the window's translations
// (texts.js, generated from app/translations), and numbers follow the language as on the desktop:
// a decimal comma in Russian, a point in English. The choice is remembered.
import { state } from "./state.js";
import { KEVRIS_TEXTS } from "./texts.js";

export function tr(text) {
  return state.language === "en" ? KEVRIS_TEXTS.en[text] ?? text : text;
}

// A count with its noun in the number's form: Qt's %n forms (Russian: one, few, many).
export function trn(text, n) {
  const forms = state.language === "en" ? KEVRIS_TEXTS.en[text] : KEVRIS_TEXTS.ruCounts[text];
  let form = text;
  if (Array.isArray(forms)) {
    const kind = new Intl.PluralRules(state.language).select(n);
    const index = state.language === "en" ? (kind === "one" ? 0 : 1)
                                    : { one: 0, few: 1 }[kind] ?? 2;
    form = forms[Math.min(index, forms.length - 1)];
  }
  return form.replaceAll("%n", String(n));
}

// Qt's %1 %2 ... arguments, each replaced once, lowest first.
export function arg(text, ...values) {
  return text.replace(/%(\d+)/g, (whole, n) => (n - 1 < values.length ? values[n - 1] : whole));
}

export function separated(text) {
  return state.language === "ru" ? text.replace(".", ",") : text;
}

// As the window writes figures: %g with `digits` significant digits, a whole number of up to 15
// digits written out (43210, not 4.321e+04), a dash where there is none.
export function figure(value, digits = 4) {
  if (value === null || value === undefined || !Number.isFinite(value)) return "—";
  if (value === 0) return "0";
  const exponent = Number(value.toExponential(digits - 1).split("e")[1]);
  if (exponent >= digits && exponent < 15) {
    const unit = 10 ** (exponent - digits + 1);
    return String(Math.round(value / unit) * unit);
  }
  if (exponent < -4 || exponent >= digits) {
    const [mantissa, power] = value.toExponential(digits - 1).split("e");
    const trimmed = mantissa.includes(".") ? mantissa.replace(/\.?0+$/, "") : mantissa;
    const sign = power.startsWith("-") ? "-" : "+";
    return separated(`${trimmed}e${sign}${power.replace(/^[+-]/, "").padStart(2, "0")}`);
  }
  return separated(String(Number(value.toPrecision(digits))));
}

export function fixed(value, decimals) {
  return Number.isFinite(value) ? separated(value.toFixed(decimals)) : "—";
}

// Engineering notation with an SI prefix, the window's words: 0.00031 H -> "310 мГн".
export const SI_PREFIXES = [[1e9, "Г"], [1e6, "М"], [1e3, "к"], [1, ""], [1e-3, "м"], [1e-6, "мк"],
                     [1e-9, "н"], [1e-12, "п"]];
export function si(value, unit) {
  if (value === null || value === undefined || !Number.isFinite(value)) return "—";
  const index = SI_PREFIXES.findIndex(([scale]) => Math.abs(value) >= scale);
  const [scale, prefix] = SI_PREFIXES[index < 0 ? SI_PREFIXES.length - 1 : index];
  return `${figure(value / scale)} ${prefix ? tr(prefix) : ""}${tr(unit)}`;
}

// A number the user typed in the sheet's inputs, with either separator; null for an empty text,
// NaN for one that is not a number.
export function readFigure(text) {
  const trimmed = text.trim();
  if (trimmed === "") return null;
  if (!/^[+-]?(\d+([.,]\d*)?|[.,]\d+)([eE][+-]?\d+)?$/.test(trimmed)) return NaN;
  return Number(trimmed.replace(",", "."));
}
