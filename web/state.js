// The page's one state: the design it holds (the choices, the note, the file's name, the
// modified mark), the language, the form's field table and the last sheet drawn, with their copy
// in the browser's storage. The fields' texts live in the form; the views draw from here.

const LANGUAGE_KEY = "kevris.language";
const DESIGN_KEY = "kevris.design";

function storedLanguage() {
  try {
    return localStorage.getItem(LANGUAGE_KEY) === "en" ? "en" : "ru";
  } catch {
    return "ru";  // storage refused: the page opens in Russian
  }
}

export const state = {
  language: storedLanguage(),
  fields: [],  // the form's fields (names, start texts), from the module's table
  choices: {},  // the design file's "choices"
  note: "",
  searchLimits: {},  // the design file's "search_limits": each limit set away from its default
  designName: "",
  modified: false,
  lastSheet: null,  // the sheet last drawn, as the module gave it
};

export function rememberLanguage() {
  try {
    localStorage.setItem(LANGUAGE_KEY, state.language);
  } catch {
    // not remembered where storage is refused
  }
}

// The design as storage keeps it, with the form's texts `fields`: false where storage refused
// it (full, or closed to the page), so that the page can say the design is not kept.
export function rememberDesign(fields) {
  try {
    localStorage.setItem(DESIGN_KEY, JSON.stringify({
      fields, choices: state.choices, note: state.note, search_limits: state.searchLimits,
      name: state.designName,
      modified: state.modified, language: state.language }));
    return true;
  } catch {
    return false;
  }
}

// What storage kept, unchecked (the caller reads it like any input), or null.
export function keptDesign() {
  try {
    return JSON.parse(localStorage.getItem(DESIGN_KEY));
  } catch {
    return null;
  }
}
