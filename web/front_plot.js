// The search's front as points on two counts the builder picks (mass against insertion loss
// unless another pair is chosen, uPlot), as the window draws it: the pointer's nearest point
// says its design, a click takes it. The chart hangs on the area as `chart` for the tests.
import { arg, figure, fixed, tr } from "./i18n.js";

// Each count: its heading (the window's words) and its figure under the search's JSON name.
const COUNTS = [
  ["Масса, кг", "mass_kg"], ["Вносимое затухание, дБ", "insertion_loss_db"],
  ["Ширина полосы по −1 дБ, раз", "band_width"], ["КНИ на нижней частоте, %", "thd_full_power_pct"],
  ["Потери в меди, Вт", "copper_loss_w"], ["−1 дБ до, Гц", "f_high_1db_hz"]];

// The index of the point nearest the cursor, in pixels on both axes.
function nearest(u, closestIdx) {
  const { left, top } = u.cursor;
  if (left === undefined || left < 0 || top === undefined || top < 0) return closestIdx;
  let best = closestIdx, distance = Infinity;
  u.data[0].forEach((x, i) => {
    const d = Math.hypot(u.valToPos(x, "x") - left, u.valToPos(u.data[1][i], "y") - top);
    if (d < distance) [best, distance] = [i, d];
  });
  return best;
}

// The points' range with a twelfth of it beyond each end (never below zero for counts that
// are not).
function padded(u, low, high) {
  const pad = high > low ? (high - low) / 12 : Math.max(Math.abs(low) / 20, 1e-9);
  return [low >= 0 ? Math.max(0, low - pad) : low - pad, high + pad];
}

export class FrontPlot {
  // `take(design)`: what a click on a point does.
  constructor(container, take) {
    this.container = container;
    this.area = container.querySelector(".plotArea");
    this.caption = container.querySelector(".caption");
    this.x = container.querySelector("#frontX");
    this.y = container.querySelector("#frontY");
    this.take = take;
    this.designs = [];
    this.chart = null;
    for (const [box, chosen] of [[this.x, 0], [this.y, 1]]) {
      box.replaceChildren(...COUNTS.map(([heading], i) =>
        Object.assign(document.createElement("option"), { value: String(i), textContent: tr(heading) })));
      box.value = String(chosen);
      box.addEventListener("change", () => this.show(this.designs));
    }
  }

  show(designs) {
    this.designs = designs;
    this.chart?.destroy();
    this.chart = null;
    this.area.chart = null;
    this.caption.textContent = "";
    this.container.hidden = designs.length === 0;
    if (this.container.hidden) return;
    for (const box of [this.x, this.y])
      for (const option of box.options) option.textContent = tr(COUNTS[Number(option.value)][0]);
    const [xKey, yKey] = [this.x, this.y].map((box) => COUNTS[Number(box.value)][1]);
    // Ascending in x, as uPlot takes its points; each remembers its design.
    const points = designs.map((design) => ({ design, x: design.figures[xKey], y: design.figures[yKey] }))
      .filter(({ x, y }) => Number.isFinite(x) && Number.isFinite(y))
      .sort((a, b) => a.x - b.x);
    const options = {
      width: Math.max(280, Math.min(this.container.clientWidth || 480, 480)), height: 240,
      // A margin round the points, so that none sits on the plot's edge.
      scales: { x: { time: false, range: padded }, y: { range: padded } },
      axes: [{ label: this.x.selectedOptions[0].textContent, values: (u, ticks) => ticks.map((t) => figure(t)) },
             { label: this.y.selectedOptions[0].textContent, values: (u, ticks) => ticks.map((t) => figure(t)) }],
      series: [{}, { stroke: "#1f4e9c", width: 0, points: { show: true, size: 9, fill: "#1f4e9c" } }],
      legend: { show: false },
      // No dragging, and a click is never taken for the end of a drag.
      // The point nearest the pointer on the plane, not only along x.
      cursor: { drag: { x: false, y: false, click: () => {} },
                dataIdx: (u, seriesIdx, closestIdx) => nearest(u, closestIdx) },
      hooks: { setCursor: [(u) => {
        const point = points[u.cursor.idx];
        this.caption.textContent = point === undefined ? "" : arg(tr("%1 кг: %2, набор %3 мм, %4, %5 : %6 витков"),
          fixed(point.design.figures.mass_kg, 3), point.design.figures.core, figure(point.design.figures.stack_mm),
          point.design.figures.plan, String(point.design.figures.primary_turns),
          String(point.design.figures.secondary_turns));
      }] },
    };
    this.chart = new globalThis.uPlot(options, [points.map((p) => p.x), points.map((p) => p.y)], this.area);
    this.area.chart = this.chart;
    this.area.points = points;
    this.chart.over.addEventListener("click", () => {
      const point = points[this.chart.cursor.idx];
      if (point !== undefined) this.take(point.design);
    });
  }
}
