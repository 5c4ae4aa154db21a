// «Подобрать…» (Design menu): the design search of kevris-cli design, run in shares in as many
// Web Workers as the browser offers processors, then joined, with its progress; the front of designs in a table sorted by any heading; «Взять этот проект»
// hands the design to `take`, which fills the choices and the core and presses both buttons.
import { arg, figure, fixed, separated, si, tr } from "./i18n.js";
import { FrontPlot } from "./front_plot.js";
import { element } from "./sheet.js";

// A page keeps to this many workers, however many processors: each has a module of its own, some
// tens of megabytes.
const MOST_WORKERS = 16;
const SEARCH_ROUNDS = 4;  // the first round and at most three of neighbours, as the library searches

const SEARCH_HEADINGS = ["Масса, кг", "Сердечник", "Набор, мм", "Намотка", "Витки",
                         "Провод I, мм", "Провод II, мм", "Зазор, мм", "−1 дБ от, Гц",
                         "−1 дБ до, Гц", "−3 дБ от, Гц", "−3 дБ до, Гц", "Рассеяние, мГн",
                         "L1 при 1 Вт, Гн", "Потери в меди, Вт", "Потери в стали, Вт", "КПД, %",
                         "Перегрев, °C", "КНИ, %", "Вносимое затухание, дБ",
                         "Подъём без нагрузки, дБ", ""];

// One row: each cell's text and the value it sorts by.
function searchRow(f) {
  const wire = (strands, mm) => [strands > 1 ? `${strands} × ${figure(mm)}` : figure(mm), mm];
  const maybe = (value, scale = 1) => value === null ? ["—", Infinity] : [figure(value * scale, 3), value];
  return [[fixed(f.mass_kg, 3), f.mass_kg], [f.core, f.core], [figure(f.stack_mm), f.stack_mm],
          [f.plan + (f.secondary_sections === "parallel" ? tr(", II параллельно") : ""), f.plan],
          [`${f.primary_turns} : ${f.secondary_turns}`, f.primary_turns],
          wire(f.primary_strands, f.primary_wire_mm), wire(f.secondary_strands * f.secondary_parallel_windings, f.secondary_wire_mm),
          f.gap_mm > 0 ? [figure(f.gap_mm, 3), f.gap_mm] : ["—", 0],
          maybe(f.f_low_1db_hz), maybe(f.f_high_1db_hz), maybe(f.f_low_hz), maybe(f.f_high_hz),
          [figure(f.leakage_h * 1e3), f.leakage_h], maybe(f.l1_1w_h),
          [figure(f.copper_loss_w, 3), f.copper_loss_w], maybe(f.core_loss_w), maybe(f.efficiency, 100),
          maybe(f.temperature_rise_c), maybe(f.thd_full_power_pct),
          [figure(f.insertion_loss_db, 3), f.insertion_loss_db], maybe(f.open_peak_db)];
}

// The search dialog; `request()` gives the design as the module takes it, `limits` are the
// search's limits as the module's table gives them, `take(design)` takes one.
export function setUpSearch(request, limits, kept, take) {
  const dialog = document.getElementById("search");
  const start = document.getElementById("searchStart");
  const cancel = document.getElementById("searchCancel");
  const progress = document.getElementById("searchProgress");
  const status = document.getElementById("searchStatus");
  const front = document.getElementById("searchFront");
  let workers = [];
  let designs = [];
  // The design the results were found for (after a design is taken, the one taken): once the
  // page's design is another, the results say so, and taking one asks first.
  const designNow = () => { const { fields, choices } = request(); return JSON.stringify({ fields, choices }); };
  let searchedFor = null;
  const stale = () => designs.length > 0 && searchedFor !== designNow();
  const staleNote = document.getElementById("searchStale");
  let order = { column: 0, up: true };
  // A design taken from the table or the plot; results found for another design ask first.
  const takeDesign = (design) => {
    if (stale() && !window.confirm(tr("Эти результаты найдены для прежнего проекта, а проект в окне с тех пор изменился. Заменить его проектом из подбора?")))
      return;
    take(design);
    searchedFor = designNow();
    dialog.close();
  };
  const plot = new FrontPlot(document.getElementById("searchPlot"), takeDesign);

  const draw = () => {
    const rows = designs.map((design, index) => ({ design, index, cells: searchRow(design.figures) }));
    rows.sort((a, b) => {
      const x = a.cells[order.column][1], y = b.cells[order.column][1];
      return (x < y ? -1 : x > y ? 1 : a.index - b.index) * (order.up ? 1 : -1);
    });
    const headings = SEARCH_HEADINGS.map((heading, column) => {
      const th = element("th", { text: tr(heading) });
      if (heading) th.addEventListener("click", () => {
        order = { column, up: order.column === column ? !order.up : true };
        draw();
      });
      return th;
    });
    const body = rows.map(({ design, cells: shown }) => {
      const button = element("button", { type: "button", class: "take", text: tr("Взять этот проект") });
      button.addEventListener("click", () => takeDesign(design));
      return element("tr", {}, ...shown.map(([text]) => element("td", { text })),
                     element("td", {}, button));
    });
    staleNote.hidden = !stale();
    front.replaceChildren(designs.length ? element("table", { class: "grid" },
      element("thead", {}, element("tr", {}, ...headings)), element("tbody", {}, ...body)) : "");
    plot.show(designs);
  };

  // The workers, one for each processor the browser offers, made when the dialog opens so that
  // their modules are ready by the first search, and kept for the next; a cancel or closing
  // the dialog ends them.
  const parts = Math.max(1, Math.min(navigator.hardwareConcurrency || 1, MOST_WORKERS));
  const ready = () => {
    if (workers.length === 0)
      workers = Array.from({ length: parts }, () => new Worker("search_worker.js"));
  };
  const idle = () => {
    for (const worker of workers) worker.onmessage = worker.onerror = null;
    start.disabled = false;
    cancel.disabled = true;
  };
  const stop = () => {
    for (const worker of workers) worker.terminate();
    workers = [];
    idle();
  };

  const finished = (answer) => {
    idle();
    progress.value = 1;
    if (answer.failure !== undefined || answer.error !== undefined) {
      status.textContent = arg(tr("Подбор не выполнен: %1"), answer.failure ?? answer.error);
      return;
    }
    designs = answer.designs;
    status.textContent = designs.length
      ? arg(tr("Найдено проектов: %1 (рассчитано %2, отброшено по оценкам без расчёта %3). Выберите строку и нажмите «Взять этот проект»."),
            String(designs.length), String(answer.evaluated), String(answer.skipped))
      : answer.reason_text;
    draw();
  };

  // An input for each limit with its default; what is typed goes to the module as it is, which
  // reads it by kevris-cli's rule and range and refuses it in the same words.
  const limitsBox = document.getElementById("searchLimits");
  const inputs = limits.map((row) => {
    const input = element("input", { id: `search_${row.key}`, type: "text", inputmode: "decimal",
                                     value: separated(String(row.default)) });
    limitsBox.insertBefore(element("label", { for: input.id, "data-tr": row.label_ru,
                                              text: tr(row.label_ru) }), limitsBox.lastElementChild);
    limitsBox.insertBefore(input, limitsBox.lastElementChild);
    // A number typed within the limit's range is the design's limit from then on; the default,
    // or other text (which goes to the search as typed, and is refused there), keeps none.
    input.addEventListener("input", () => {
      const value = Number(input.value.trim().replace(",", "."));
      const valid = input.value.trim() !== "" && value >= row.least && value <= row.most;
      kept.set(row.key, valid && value !== row.default ? value : undefined);
    });
    return [row, input];
  });
  // Each input shows the design's own limit, or the default.
  const showKept = () => {
    for (const [row, input] of inputs) input.value = separated(String(kept.get()[row.key] ?? row.default));
  };

  start.addEventListener("click", () => {
    idle();
    designs = [];
    searchedFor = designNow();
    draw();
    progress.value = 0;
    status.textContent = tr("Идёт подбор…");
    start.disabled = true;
    cancel.disabled = false;
    const asked = request({
      limits: Object.fromEntries(inputs.map(([row, input]) => [row.key, input.value])),
      only_core: document.getElementById("searchOnlyCore").checked });
    // A share of each round's walks for each processor the browser offers (a worker each); once
    // every share of a round is in, the first worker joins them (holding the search's state
    // between the rounds): the next round's walks, or
    // after the last round the answer one search would give.
    const done = new Array(parts).fill(0);
    let shares = [], walks = "", round = 0;
    const startRound = () => {
      shares = new Array(parts).fill(null);
      done.fill(0);
      workers.forEach((worker, part) =>
        worker.postMessage({ ...asked, state: walks, share: { part, parts } }));
    };
    ready();
    workers.forEach((worker, part) => {
      worker.onmessage = ({ data }) => {
        if (data.progress !== undefined) {
          done[part] = data.progress;
          progress.value = Math.min(1, (round + done.reduce((a, b) => a + b, 0) / parts) / SEARCH_ROUNDS);
          return;
        }
        if (data.answer.walks !== undefined) {  // a round joined: the next one
          walks = data.answer.walks;
          round += 1;
          return startRound();
        }
        if (data.answer.share === undefined) return finished(data.answer);  // an answer, or a failure
        shares[part] = data.answer.share;
        if (shares.every((share) => share !== null)) workers[0].postMessage({ ...asked, round, shares });
      };
      worker.onerror = () => finished({ error: "the search stopped" });
    });
    startRound();
  });
  cancel.addEventListener("click", () => {
    stop();
    status.textContent = tr("Подбор отменён.");
  });
  dialog.addEventListener("close", stop);

  return (band) => {
    const text = band
      ? arg(tr("%1 … %2 в пределах %3 дБ"), si(band.from_hz, "Гц"), si(band.to_hz, "Гц"), figure(band.db, 3))
      : tr("от нижней рабочей частоты до 20 кГц в пределах 1 дБ");
    document.getElementById("searchAbout").textContent = arg(tr("Все сердечники каталога, намотки от P-S до девяти секций (вторичные секции последовательно и параллельно), витки первичной от наименьшего числа, при котором индукция на нижней частоте и полной мощности не выше индукции формы (и предельной для материала), с шагом 1 %, провод МЭК в 1–4 жилы и толще, до вдвое большего диаметра; затем, кругами, соседи лучших проектов: другие марки стали для пластин Ш (с таблицей потерь), набор через 5 мм от 0,8 до 2 ширин языка, равные доли секций, провод на размер тоньше и толще, витки на 1–3 % меньше и больше, у однотактного каскада — зазор в 1,5, 2,5 и 4 раза больше лучшего. Поля формы и выбор в листе проекта (Ri ламп, отводы, изоляция, материал не по умолчанию) остаются как есть. Нужная полоса: %1 (задаётся в листе проекта). Ответ — проекты, которые никакой другой не превосходит сразу по массе, ширине полосы (−1 дБ), вносимому затуханию и искажениям на нижней частоте."), text);
    showKept();
    draw();
    dialog.showModal();
    ready();
  };
}
