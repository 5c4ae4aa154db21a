// A single-ended core's L1 against its air gap (uPlot), from the smallest gap to the window
// height, with the gap in use marked, as the window draws it. Hidden where the sheet has no
// such curve (push-pull, no smallest gap). The chart hangs on the area as `chart` for the tests.
import { arg, figure, tr } from "./i18n.js";

export class GapPlot {
  constructor(container) {
    this.container = container;
    this.heading = container.querySelector(".plotTitle");
    this.area = container.querySelector(".plotArea");
    this.chart = null;
  }

  // `magnetics`: the sheet's magnetics, or null.
  show(magnetics) {
    const curve = magnetics?.l1_against_gap ?? [];
    this.container.hidden = curve.length < 2;
    this.chart?.destroy();
    this.chart = null;
    this.area.chart = null;
    if (this.container.hidden) return;
    const used = magnetics.gap_mm;
    this.heading.textContent = tr("L1 от зазора");
    const gaps = curve.map(([gap]) => gap);
    const inUse = curve.map(() => null);
    // The gap in use stands among the curve's points where it falls between them.
    const at = gaps.findIndex((gap) => gap >= used);
    const x = [...gaps], l1 = curve.map(([, value]) => value);
    if (at >= 0) {
      x.splice(at, 0, used);
      l1.splice(at, 0, null);
      inUse.splice(at, 0, magnetics.l1_h);
    }
    const label = arg(magnetics.gap_given ? tr("зазор %1 мм") : tr("наилучший %1 мм"),
                      figure(used, 3));
    const options = {
      width: Math.max(280, Math.min(this.container.clientWidth || 600, 600)), height: 180,
      scales: { x: { time: false }, y: { range: (u, low, high) => [0, high * 1.15] } },
      axes: [{ label: tr("Зазор, мм"), values: (u, ticks) => ticks.map((t) => figure(t)) },
             { label: tr("L1, Гн"), values: (u, ticks) => ticks.map((t) => figure(t)) }],
      series: [{ label: tr("Зазор, мм") },
               { label: tr("L1, Гн"), stroke: "#1f4e9c", width: 2, spanGaps: true },
               { label, stroke: "#b00020", width: 0, points: { show: true, size: 9 } }],
      legend: { show: true, live: false },
      cursor: { drag: { x: false, y: false } },
    };
    this.chart = new globalThis.uPlot(options, [x, l1, inUse], this.area);
    this.area.chart = this.chart;
  }
}
