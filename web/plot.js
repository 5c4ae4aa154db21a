// The response plot: gain against frequency on a logarithmic axis (uPlot), with both −3 dB points
// marked by a line and a label, and the phase on a second axis when asked for; the axes are
// chosen as the window's chart chooses them. The labels are elements over the plot carrying their
// frequency in data-hz, so they print, read aloud and can be checked.
"use strict";

const HALF_POWER_DB = -3.0102999566398120;  // 20 log10(1/sqrt(2))

let responsePlot = null;
let plotArea = null;  // the element the plot and its edge labels live in
let plotEdges = [];
let plotEdges1dB = [];  // the −1 dB points, marked more lightly
let plotBand = null;    // a wanted band the response misses: {from_hz, to_hz}, shaded
let plotMade = "";    // the language and phase the plot was made for
let plotRanges = { x: [1, 1e6], y: [-30, 3], phase: [-90, 90] };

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

function placeEdgeLabels(u) {
  for (const label of plotArea.querySelectorAll(".edge, .edge1db")) {
    label.style.left = `${u.over.offsetLeft + u.valToPos(Number(label.dataset.hz), "x")}px`;
    label.style.top = `${u.over.offsetTop + u.valToPos(Number(label.dataset.db), "y")}px`;
  }
}

function markEdges(u) {
  const context = u.ctx;
  context.save();
  if (plotBand) {
    const from = u.valToPos(Math.max(plotBand.from_hz, u.scales.x.min), "x", true);
    const to = u.valToPos(Math.min(plotBand.to_hz, u.scales.x.max), "x", true);
    context.fillStyle = "rgba(176, 0, 32, 0.12)";
    context.fillRect(from, u.bbox.top, to - from, u.bbox.height);
  }
  context.strokeStyle = "#c42b1c";
  context.setLineDash([4, 3]);
  context.lineWidth = devicePixelRatio;
  for (const hz of plotEdges) {
    const x = Math.round(u.valToPos(hz, "x", true));
    context.beginPath();
    context.moveTo(x, u.bbox.top);
    context.lineTo(x, u.bbox.top + u.bbox.height);
    context.stroke();
  }
  context.restore();
  placeEdgeLabels(u);
}

function isDecade(hz) {
  const power = Math.log10(hz);
  return Math.abs(power - Math.round(power)) < 1e-9;
}

function makePlot(container, area, data, phase, full) {
  const options = {
    ...plotSize(container),
    scales: { x: { distr: 3, range: () => plotRanges.x }, y: { range: () => plotRanges.y },
              phase: { range: () => plotRanges.phase } },
    // Decades only: the minor ticks' labels would run into each other.
    axes: [{ label: tr("Частота, Гц"),
             values: (u, ticks) => ticks.map((t) => (isDecade(t) ? si(t, "Гц") : "")) },
           { label: tr("Усиление, дБ"), values: (u, ticks) => ticks.map((t) => figure(t)) }],
    series: [{ label: tr("Частота, Гц"), value: (u, v) => (v === null ? "—" : si(v, "Гц")) },
             { label: tr("Усиление, дБ"), stroke: "#1f4e9c", width: 2,
               value: (u, v) => (v === null ? "—" : figure(v, 3)) }],
    legend: { show: false },
    cursor: { drag: { x: false, y: false } },
    hooks: { draw: [markEdges] },
  };
  if (full) {
    options.series[1].label = tr("при 1 Вт");
    options.series.push({ label: tr("при полной мощности"), stroke: "#1f4e9c", width: 1.5,
                          dash: [2, 3], value: (u, v) => (v === null ? "—" : figure(v, 3)) });
    options.legend = { show: true, live: false };
  }
  if (phase) {
    options.axes.push({ scale: "phase", side: 1, grid: { show: false }, label: tr("Фаза, °"),
                        values: (u, ticks) => ticks.map((t) => figure(t)) });
    options.series.push({ label: tr("Фаза, °"), scale: "phase", stroke: "#6b6b6b", width: 1,
                          dash: [6, 4] });
  }
  return new uPlot(options, data, area);
}

// Draws `points` ([[hz, dB, degrees], ...] at 1 W, and `fullPower` [dB, ...] where given) with
// the edges `edges` ([hz or null, hz or null]) in
// `container` under `title`, the phase too where `phase`; `why` is shown instead when there is no
// response. The plot is made once per language and phase and then only given new data, which
// keeps an update within a few milliseconds.
function showResponse(container, points, edges, why, title = tr("Частотная характеристика"),
                      phase = false, fullPower = [], edges1dB = [], band = null) {
  const heading = container.querySelector(".plotTitle");
  const area = container.querySelector(".plotArea");
  plotArea = area;
  if (!points || points.length === 0) {
    if (responsePlot) responsePlot.destroy();
    responsePlot = null;
    area.replaceChildren();
    heading.textContent = why;
    return;
  }
  heading.textContent = title;
  plotRanges = rangesOf(points, edges);
  plotEdges = edges.filter((hz) => hz !== null && Number.isFinite(hz));
  plotEdges1dB = edges1dB.filter((hz) => hz !== null && Number.isFinite(hz));
  plotBand = band;
  for (const label of area.querySelectorAll(".edge, .edge1db")) label.remove();
  for (const [className, db, text, list] of [["edge", HALF_POWER_DB, "−3 дБ: %1", plotEdges],
                                             ["edge1db", -1, "−1 дБ: %1", plotEdges1dB]]) {
    for (const hz of list) {
      const label = document.createElement("div");
      label.className = className;
      label.dataset.hz = String(hz);
      label.dataset.db = String(db);
      label.textContent = arg(tr(text), si(hz, "Гц"));
      area.append(label);
    }
  }
  const full = fullPower.length === points.length;
  const data = [points.map((p) => p[0]), points.map((p) => p[1])];
  if (full) data.push(fullPower);
  if (phase) data.push(points.map((p) => p[2]));
  const made = `${language} ${phase} ${full}`;
  if (responsePlot && plotMade === made) {
    responsePlot.setData(data);
    return;
  }
  if (responsePlot) responsePlot.destroy();
  plotMade = made;
  responsePlot = makePlot(container, area, data, phase, full);
}

function resizeResponse(container) {
  if (responsePlot) responsePlot.setSize(plotSize(container));
}

// On paper the plot takes the A4 page's width (180 mm at 96 px to the inch), whatever the screen.
const PRINTED_PLOT = { width: 680, height: 260 };
window.addEventListener("beforeprint", () => responsePlot?.setSize(PRINTED_PLOT));
window.addEventListener("afterprint", () => {
  if (plotArea) resizeResponse(plotArea.parentNode);
});
