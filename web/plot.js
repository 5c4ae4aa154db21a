// The response plot: gain against frequency on a logarithmic axis (uPlot), with both −3 dB points
// marked by a line and a label. The labels are elements over the plot carrying their frequency in
// data-hz, so they print, read aloud and can be checked.
"use strict";

let responsePlot = null;

function plotSize(container) {
  return { width: Math.max(280, Math.min(container.clientWidth || 600, 900)), height: 260 };
}

// Draws `points` ([[hz, dB], ...]) with the edges `edges` ([hz or null, hz or null]) in
// `container` under `title`; `why` is shown instead when there is no response. The plot is made
// once per language and then only given new data, which keeps an update within a few ms.
let plotEdges = [];
let plotLanguage = "";
let plotArea = null;  // the element the plot and its edge labels live in

function placeEdgeLabels(u) {
  for (const label of plotArea.querySelectorAll(".edge")) {
    label.style.left = `${u.over.offsetLeft + u.valToPos(Number(label.dataset.hz), "x")}px`;
    label.style.top = `${u.over.offsetTop + u.valToPos(-3, "y")}px`;
  }
}

function markEdges(u) {
  const context = u.ctx;
  context.save();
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

function makePlot(container, area, data) {
  const options = {
    ...plotSize(container),
    scales: { x: { distr: 3 },
              y: { range: (u, min, max) => [Math.min(min, -20), Math.max(max, 3)] } },
    // Decades only: the minor ticks' labels would run into each other.
    axes: [{ label: tr("Частота, Гц"),
             values: (u, ticks) => ticks.map((t) => (isDecade(t) ? si(t, "Гц") : "")) },
           { label: tr("Усиление, дБ"), values: (u, ticks) => ticks.map((t) => figure(t)) }],
    series: [{ value: (u, v) => (v === null ? "—" : si(v, "Гц")) },
             { label: tr("Усиление, дБ"), stroke: "#1f4e9c", width: 2,
               value: (u, v) => (v === null ? "—" : figure(v, 3)) }],
    legend: { show: false },
    cursor: { drag: { x: false, y: false } },
    hooks: { draw: [markEdges] },
  };
  return new uPlot(options, data, area);
}

function showResponse(container, points, edges, why, title = tr("Частотная характеристика")) {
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
  plotEdges = edges.filter((hz) => hz !== null && Number.isFinite(hz));
  for (const label of area.querySelectorAll(".edge")) label.remove();
  for (const hz of plotEdges) {
    const label = document.createElement("div");
    label.className = "edge";
    label.dataset.hz = String(hz);
    label.textContent = arg(tr("−3 дБ: %1"), si(hz, "Гц"));
    area.append(label);
  }
  const data = [points.map((p) => p[0]), points.map((p) => p[1])];
  if (responsePlot && plotLanguage === language) {
    responsePlot.setData(data);
    return;
  }
  if (responsePlot) responsePlot.destroy();
  plotLanguage = language;
  responsePlot = makePlot(container, area, data);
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
