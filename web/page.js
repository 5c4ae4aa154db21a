// The page around the form: the failure box, the question before discarding a design, the
// menus (keyboard: arrows, Enter, Escape), the static texts in the chosen language, and the form
// scaled to fit a narrow screen.
import { tr } from "./i18n.js";
import { state } from "./state.js";

export const ABOUT_TEXT = "Кеврис %1\n\nРасчёт выходного трансформатора лампового усилителя: требуемая и реальная мощность сердечника, плотность тока, витки и диаметры проводов; стандартные провода и сердечники, сборка катушки, потери, индуктивности и частотная характеристика.\n\nЛицензия MIT.";

// The inputs the printed report lists, in the window's report's words.
export const REPORT_INPUTS = [["Edit1", "Выходная мощность, Вт"], ["Edit2", "Нижняя рабочая частота, Гц"],
                       ["Edit3", "Коэффициент заполнения сталью"],
                       ["Edit4", "Коэффициент заполнения окна медью"], ["Edit5", "Индукция, Тл"],
                       ["Edit7", "Площадь сечения, см²"], ["Edit8", "Площадь окна, см²"],
                       ["Edit10", "Оптимальное сопротивление нагрузки ламп, Ом"],
                       ["Edit11", "Сопротивление нагрузки, Ом"], ["Edit12", "Параллельных обмоток"]];

// ---- the failure box: modal, one button, Enter or Escape closes it
export const failure = document.getElementById("failure");
const failureOk = document.getElementById("failureOk");
const MODAL_OUTSIDE = ["Form1", "toolbar", "menubar", "sheet"];
let focusBefore = null;

export function showFailure(message) {
  document.getElementById("failureMessage").textContent = message;  // plain text, always
  focusBefore = document.activeElement;
  failure.classList.add("shown");
  for (const id of MODAL_OUTSIDE) document.getElementById(id).inert = true;
  failureOk.focus();
}

export function closeFailure() {
  failure.classList.remove("shown");
  for (const id of MODAL_OUTSIDE) document.getElementById(id).inert = false;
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

// ---- the question before a design is discarded: "save", "discard" or "cancel"
export function ask(question) {
  const dialog = document.getElementById("askSave");
  document.getElementById("askText").textContent = question;
  dialog.returnValue = "cancel";
  dialog.showModal();
  document.getElementById("askSaveButton").focus();
  // A "close" still queued from the question before (answered just as this one was asked)
  // finds the dialog open again: only the close of this showing answers this question.
  return new Promise((resolve) => {
    const closed = () => {
      if (dialog.open) return;
      dialog.removeEventListener("close", closed);
      resolve(dialog.returnValue || "cancel");
    };
    dialog.addEventListener("close", closed);
  });
}

for (const dialog of document.querySelectorAll("dialog"))
  for (const button of dialog.querySelectorAll("button[value]"))
    button.addEventListener("click", () => dialog.close(button.value));

// ---- menus: a title opens its list; arrows move, Enter chooses, Escape closes
export function setUpMenus() {
  const menus = [...document.querySelectorAll("#menubar .menu")];
  const titles = menus.map((m) => m.querySelector(".menuTitle"));
  const items = (menu) => [...menu.querySelectorAll("[role^=menuitem]:not(.menuTitle)")];
  const close = (menu, focusTitle) => {
    const list = menu.querySelector("[role=menu]");
    if (list.hidden) return;
    list.hidden = true;
    menu.querySelector(".menuTitle").setAttribute("aria-expanded", "false");
    if (focusTitle) menu.querySelector(".menuTitle").focus();
  };
  const open = (menu, first = true) => {
    for (const other of menus) if (other !== menu) close(other, false);
    menu.querySelector("[role=menu]").hidden = false;
    menu.querySelector(".menuTitle").setAttribute("aria-expanded", "true");
    const list = items(menu);
    (first ? list[0] : list[list.length - 1]).focus();
  };
  menus.forEach((menu, index) => {
    const title = titles[index];
    title.addEventListener("click", () => {
      if (menu.querySelector("[role=menu]").hidden) open(menu);
      else close(menu, true);
    });
    title.addEventListener("keydown", (event) => {
      const step = { ArrowRight: 1, ArrowLeft: -1 }[event.key];
      if (step) {
        event.preventDefault();
        titles[(index + step + titles.length) % titles.length].focus();
      } else if (event.key === "ArrowDown" || event.key === "ArrowUp") {
        event.preventDefault();
        open(menu, event.key === "ArrowDown");
      }
    });
    menu.querySelector("[role=menu]").addEventListener("keydown", (event) => {
      const list = items(menu);
      const at = list.indexOf(document.activeElement);
      const move = { ArrowDown: 1, ArrowUp: -1 }[event.key];
      if (move) {
        event.preventDefault();
        list[(at + move + list.length) % list.length].focus();
      } else if (event.key === "Escape") {
        event.preventDefault();
        close(menu, true);
      } else if (event.key === "ArrowRight" || event.key === "ArrowLeft") {
        event.preventDefault();
        const next = menus[(index + (event.key === "ArrowRight" ? 1 : -1) + menus.length) % menus.length];
        open(next);
      } else if (event.key === "Tab") {
        close(menu, false);
      }
    });
    for (const item of items(menu)) item.addEventListener("click", () => close(menu, true));
  });
  document.addEventListener("pointerdown", (event) => {
    for (const menu of menus) if (!menu.contains(event.target)) close(menu, false);
  });
}

// ---- static texts in the chosen language: data-tr holds the Russian source; "&" marks the
// window's mnemonic, which the page has no use for
export function translatePage() {
  document.documentElement.lang = state.language;
  for (const node of document.querySelectorAll("[data-tr]"))
    node.textContent = tr(node.dataset.tr).replace(/&(.)/g, "$1");
  const form = document.getElementById("Form1");
  for (const node of form.querySelectorAll(".label, .button")) {
    node.dataset.source ??= node.textContent;
    node.textContent = tr(node.dataset.source);
  }
  for (const node of form.querySelectorAll("[aria-label], [title]")) {
    for (const attribute of ["aria-label", "title"]) {
      if (!node.hasAttribute(attribute)) continue;
      const key = `source${attribute === "title" ? "Title" : "Label"}`;
      node.dataset[key] ??= node.getAttribute(attribute);
      node.setAttribute(attribute, tr(node.dataset[key]));
    }
  }
  const title = document.querySelector("title");
  title.dataset.source ??= title.textContent;
  document.title = tr(title.dataset.source);
  form.setAttribute("aria-label", document.title);
  for (const item of document.querySelectorAll("#state.language [role=menuitemradio]"))
    item.setAttribute("aria-checked", String(item.lang === state.language));
}

// ---- the form keeps its geometry and scales to fit a screen narrower than it; on a phone
// (page.css) it flows into one column instead and is not scaled
export function fitForm() {
  const frame = document.getElementById("formFrame");
  const width = document.documentElement.clientWidth;
  const column = window.matchMedia("(max-width: 600px)").matches;
  const scale = column ? 1 : Math.min(1, width / document.getElementById("Form1").offsetWidth);
  frame.style.setProperty("--scale", String(scale));
}
