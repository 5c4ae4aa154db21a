// The response plot: gain against frequency on a logarithmic axis (uPlot), with both −3 dB points
// marked by a line and a label, and the phase on a second axis when asked for; the axes are
// chosen as the window's chart chooses them. The labels are elements over the plot carrying their
// frequency in data-hz, so they print, read aloud and can be checked.
import { arg, figure, si, tr } from "./i18n.js";
import { state } from "./state.js";

const HALF_POWER_DB = -3.0102999566398120;  // 20 log10(1/sqrt(2))

function plotSize(container) {
  return { width: Math.max(280, Math.min(container.clientWidth || 600, 900)), height: 260 };
}

const decadeBelow = (f) => 10 ** Math.floor(Math.log10(f) + 1e-9);
const decadeAbove = (f) => 10 ** Math.ceil(Math.log10(f) - 1e-9);
// Round steps: 3 dB where the span is small enough for them to be read, else 5 or 10.
const gainStep = (span) => (span <= 18 ? 3 : span <= 45 ? 5 : 10);

// The window's ranges: a decade beyond each edge (at least 10 Hz to 100 kHz, within 1 Hz to
// 1 MHz); gain in whole steps down to the lowest point shown or −30 dB; phase in 45° steps.
function rangesOf(points, [low, high]) {
  const from = Math.max(1, decadeBelow(Math.min(10, low === null ? 10 : low / 10)));
  const to = Math.min(1e6, decadeAbove(Math.max(1e5, high === null ? 1e5 : high * 10)));
  const shown = points.filter(([hz]) => hz >= from * 0.999 && hz <= to * 1.001);
  const lowest = Math.min(0, ...shown.map((p) => p[1]));
  const highest = Math.max(0, ...shown.map((p) => p[1]));
  const floor = Math.max(-30, lowest);
  const step = gainStep(Math.max(highest, 0) - floor + 3);
  const phaseLow = Math.min(0, ...shown.map((p) => p[2]));
  const phaseHigh = Math.max(0, ...shown.map((p) => p[2]));
  return { x: [from, to],
           y: [Math.floor(floor / step) * step, Math.ceil((highest + 0.5) / step) * step],
           phase: [Math.floor(phaseLow / 45) * 45, Math.ceil(phaseHigh / 45) * 45] };
}

function isDecade(hz) {
  const power = Math.log10(hz);
  return Math.abs(power - Math.round(power)) < 1e-9;
}

// On paper the plot takes the A4 page's width (180 mm at 96 px to the inch), whatever the screen.
const PRINTED_PLOT = { width: 680, height: 260 };

// The plot in `container` (its .plotTitle and .plotArea), owning everything it draws from. The
// chart is made once per language and phase and then only given new data, which keeps an
// update within a few milliseconds. The chart hangs on the area as `chart` for the page's tests.
// The bass's three levels as the library gives them (response_levels), each with its dashes.
// Each its own colour, so that the legend tells them apart on screen and on paper.
const LEVELS = [["1 мВт", [2, 3], "#5b8fd0"], ["1 Вт", [6, 3], "#2e7d4f"],
                ["полная мощность", [8, 3, 2, 3], "#b5651d"]];
// The height of a line of the edges' labels above the plot, px.
const LABEL_LINE = 15;

export class ResponsePlot {
  constructor(container) {
    this.container = container;
    this.area = container.querySelector(".plotArea");
    this.heading = container.querySelector(".plotTitle");
    this.chart = null;
    this.edges = [];
    this.edges1dB = [];  // the −1 dB points, marked more lightly
    this.band = null;    // a wanted band the response misses: {from_hz, to_hz}, shaded
    this.made = "";      // the language and phase the chart was made for
    this.ranges = { x: [1, 1e6], y: [-30, 3], phase: [-90, 90] };
    window.addEventListener("beforeprint", () => this.chart?.setSize(PRINTED_PLOT));
    window.addEventListener("afterprint", () => this.resize());
  }

  // The labels stand in the band above the plot, never over a curve: the −3 dB ones on its first
  // line, the −1 dB ones on its second; a low edge's to the right of its line, a high edge's to
  // the left, so that neither runs past the plot's side.
  placeEdgeLabels(u) {
    for (const label of this.area.querySelectorAll(".edge, .edge1db")) {
      label.style.left = `${u.over.offsetLeft + u.valToPos(Number(label.dataset.hz), "x")}px`;
      // Its foot: a line above the plot for the −3 dB labels, the plot's top for the −1 dB ones.
      const foot = label.classList.contains("edge") ? LABEL_LINE : 1;
      label.style.top = `${u.over.offsetTop - foot}px`;
      label.classList.toggle("highEdge", label.dataset.side === "high");
    }
  }

  markEdges(u) {
    const context = u.ctx;
    context.save();
    if (this.band) {
      const from = u.valToPos(Math.max(this.band.from_hz, u.scales.x.min), "x", true);
      const to = u.valToPos(Math.min(this.band.to_hz, u.scales.x.max), "x", true);
      context.fillStyle = "rgba(176, 0, 32, 0.12)";
      context.fillRect(from, u.bbox.top, to - from, u.bbox.height);
    }
    context.strokeStyle = "#c42b1c";
    context.setLineDash([4, 3]);
    context.lineWidth = devicePixelRatio;
    for (const hz of this.edges) {
      const x = Math.round(u.valToPos(hz, "x", true));
      context.beginPath();
      context.moveTo(x, u.bbox.top);
      context.lineTo(x, u.bbox.top + u.bbox.height);
      context.stroke();
    }
    context.restore();
    this.placeEdgeLabels(u);
  }

  make(data, phase, levels) {
    const options = {
      ...plotSize(this.container),
      scales: { x: { distr: 3, range: () => this.ranges.x }, y: { range: () => this.ranges.y },
                phase: { range: () => this.ranges.phase } },
      // Decades only: the minor ticks' labels would run into each other.
      axes: [{ label: tr("Частота, Гц"),
               values: (u, ticks) => ticks.map((t) => (isDecade(t) ? si(t, "Гц") : "")) },
             { label: tr("Усиление, дБ"), values: (u, ticks) => ticks.map((t) => figure(t)) }],
      series: [{ label: tr("Частота, Гц"), value: (u, v) => (v === null ? "—" : si(v, "Гц")) },
               { label: tr("Усиление, дБ"), stroke: "#1f4e9c", width: 2,
                 value: (u, v) => (v === null ? "—" : figure(v, 3)) }],
      legend: { show: false },
      // Room above the plot for the edges' labels, two lines of them.
      padding: [LABEL_LINE * 2 + 4, null, null, null],
      cursor: { drag: { x: false, y: false } },
      hooks: { draw: [(u) => this.markEdges(u)] },
    };
    if (levels) {
      options.series[1].label = tr("линейная модель");
      for (const [label, dash, stroke] of LEVELS)
        options.series.push({ label: tr(label), stroke, width: 1.5, dash,
                              value: (u, v) => (v === null ? "—" : figure(v, 3)) });
      options.legend = { show: true, live: false };
    }
    if (phase) {
      options.axes.push({ scale: "phase", side: 1, grid: { show: false }, label: tr("Фаза, °"),
                          values: (u, ticks) => ticks.map((t) => figure(t)) });
      options.series.push({ label: tr("Фаза, °"), scale: "phase", stroke: "#6b6b6b", width: 1,
                            dash: [6, 4] });
    }
    // uPlot's own script (uPlot.iife.min.js) is loaded before the page's.
    this.chart = new globalThis.uPlot(options, data, this.area);
    this.area.chart = this.chart;
  }

  clear(why) {
    this.chart?.destroy();
    this.chart = null;
    this.area.chart = null;
    this.area.replaceChildren();
    this.heading.textContent = why;
  }

  // Draws `points` ([[hz, dB, degrees], ...] at 1 W, and `levels` [[dB or null, ...] x 3]: the
  // bass at 1 mW, 1 W and full power, where given) with
  // the edges `edges` ([hz or null, hz or null]) under `title`, the phase too where `phase`;
  // `why` is shown instead when there is no response.
  show(points, edges, why, title = tr("Частотная характеристика"), phase = false, levels = [],
       edges1dB = [], band = null) {
    if (!points || points.length === 0) return this.clear(why);
    this.heading.textContent = title;
    this.ranges = rangesOf(points, edges);
    this.edges = edges.filter((hz) => hz !== null && Number.isFinite(hz));
    this.edges1dB = edges1dB.filter((hz) => hz !== null && Number.isFinite(hz));
    this.band = band;
    for (const label of this.area.querySelectorAll(".edge, .edge1db")) label.remove();
    for (const [className, db, text, list] of [["edge", HALF_POWER_DB, "−3 дБ: %1", this.edges],
                                               ["edge1db", -1, "−1 дБ: %1", this.edges1dB]]) {
      for (const hz of list) {
        const label = document.createElement("div");
        label.className = className;
        label.dataset.hz = String(hz);
        // Low or high by the middle of the sweep on its logarithmic axis.
        label.dataset.side = hz < Math.sqrt(points[0][0] * points.at(-1)[0]) ? "low" : "high";
        label.dataset.db = String(db);
        label.textContent = arg(tr(text), si(hz, "Гц"));
        this.area.append(label);
      }
    }
    const full = levels.length === LEVELS.length &&
                 levels.every((level) => level.length === points.length);
    const data = [points.map((p) => p[0]), points.map((p) => p[1])];
    if (full) data.push(...levels);
    if (phase) data.push(points.map((p) => p[2]));
    const made = `${state.language} ${phase} ${full}`;
    if (this.chart && this.made === made) {
      this.chart.setData(data);
      return;
    }
    this.chart?.destroy();
    this.made = made;
    this.make(data, phase, full);
  }

  resize() {
    this.chart?.setSize(plotSize(this.container));
  }
}
