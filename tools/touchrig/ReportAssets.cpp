#include "tools/touchrig/ReportAssets.h"

namespace touchrig {

const char* const ReportAssets::kStyle = R"css(
:root { --ink: #1d2733; --muted: #5b6878; --line: #d5dce4; --band: #f3f6f9; --accent: #1f5fa8;
  font: 14px/1.4 "DejaVu Sans", "Liberation Sans", Arial, sans-serif; color: var(--ink); }
body { margin: 0; background: #fff; }
header { padding: 14px 24px 6px; border-bottom: 1px solid var(--line); }
h1 { font-size: 20px; margin: 0 0 2px; }
h2 { font-size: 15px; margin: 0 0 8px; }
.sub { color: var(--muted); margin: 0; }
#summary { display: flex; flex-wrap: wrap; gap: 24px; padding: 12px 24px; }
#outcomes { display: grid; grid-template-columns: repeat(auto-fill, minmax(190px, 1fr)); gap: 8px;
  flex: 3 1 600px; align-content: start; }
.card { display: flex; align-items: center; gap: 10px; padding: 8px 10px; border: 1px solid var(--line);
  border-left-width: 6px; border-radius: 6px; background: #fff; cursor: pointer; text-align: left;
  font: inherit; color: inherit; }
.card:hover, .card:focus-visible { background: var(--band); }
.card[aria-pressed="true"] { outline: 2px solid var(--accent); outline-offset: 1px; }
.card b { font-size: 22px; min-width: 2.6ch; text-align: right; }
.card.zero { opacity: .55; }
#hardware { flex: 1 1 260px; }
#hardware table { border-collapse: collapse; }
#hardware td, #hardware th { padding: 2px 10px 2px 0; text-align: left; }
#hardware td.n { text-align: right; font-variant-numeric: tabular-nums; }
#bar { position: sticky; top: 0; z-index: 2; background: #fff; padding: 0 24px; }
#controls { display: flex; flex-wrap: wrap; gap: 8px 16px; align-items: center; padding: 8px 0;
  border-top: 1px solid var(--line); }
#controls label { display: flex; gap: 6px; align-items: center; }
#controls select, #controls input { font: inherit; padding: 3px 6px; }
#count { color: var(--muted); margin-left: auto; }
#table { padding: 0 24px 40px; }
.r, .head { display: grid; grid-template-columns: minmax(14em, 2fr) minmax(13em, 2fr) 5.5em
  minmax(8em, 1.2fr) minmax(14em, 4fr); gap: 0 12px; padding: 4px 6px; border-bottom: 1px solid
  var(--line); align-items: start; }
.r { content-visibility: auto; contain-intrinsic-size: auto 30px; cursor: pointer; }
.r:hover, .r:focus-visible { background: #e4eefb; outline: none; }
.r[aria-expanded="true"] { background: #dbe8f8; }
.head { font-weight: bold; border-bottom: 2px solid var(--ink); }
.head button { all: unset; cursor: pointer; }
.head button:focus-visible { outline: 2px solid var(--accent); }
.head [aria-sort="ascending"] button::after { content: " \25B2"; }
.head [aria-sort="descending"] button::after { content: " \25BC"; }
.site { overflow-wrap: anywhere; }
.num { text-align: right; font-variant-numeric: tabular-nums; }
.more { color: var(--muted); }
.b { display: inline-block; margin: 0 4px 2px 0; padding: 0 6px; border-radius: 9px;
  border: 1px solid; font-size: 12px; white-space: nowrap; }
.b::before, .card span::before { font-weight: bold; margin-right: 3px; }
.k0 { border-color: #2e7d32; color: #1b5e20; } .k0::before { content: "\2713"; }
.k1 { border-color: #c62828; color: #b71c1c; } .k1::before { content: "\2717"; }
.k2 { border-color: #8e24aa; color: #6a1b9a; } .k2::before { content: "?"; }
.k3 { border-color: #d84315; color: #bf360c; } .k3::before { content: "!"; }
.k4 { border-color: #1565c0; color: #0d47a1; } .k4::before { content: "\21BB"; }
.k5 { border-color: #8d6e00; color: #6d5400; } .k5::before { content: "\2691"; }
.k6 { border-color: #37474f; color: #263238; } .k6::before { content: "\2300"; }
.card.k0 { border-left-color: #2e7d32; } .card.k1 { border-left-color: #c62828; }
.card.k2 { border-left-color: #8e24aa; } .card.k3 { border-left-color: #d84315; }
.card.k4 { border-left-color: #1565c0; } .card.k5 { border-left-color: #8d6e00; }
.card.k6 { border-left-color: #37474f; }
.card.k0::before, .card.k1::before, .card.k2::before, .card.k3::before, .card.k4::before,
.card.k5::before, .card.k6::before { font-size: 18px; width: 1em; }
.f0 > .r:not(.o0), .f1 > .r:not(.o1), .f2 > .r:not(.o2), .f3 > .r:not(.o3), .f4 > .r:not(.o4),
.f5 > .r:not(.o5), .f6 > .r:not(.o6), .r.x { display: none; }
.f0 > .d:not(.o0), .f1 > .d:not(.o1), .f2 > .d:not(.o2), .f3 > .d:not(.o3), .f4 > .d:not(.o4),
.f5 > .d:not(.o5), .f6 > .d:not(.o6), .d.x { display: none; }
.d { padding: 10px 16px 16px; border-bottom: 2px solid var(--ink); background: #fafbfc; }
.d ul { margin: 0 0 10px; padding-left: 20px; }
.d li { overflow-wrap: anywhere; }
.d .path { color: var(--muted); margin: 0 0 6px; overflow-wrap: anywhere; }
.d img { display: block; max-width: 100%; height: auto; border: 1px solid var(--line); background: #fff; }
)css";

const char* const ReportAssets::kScript = R"js(
"use strict";
(() => {
  const report = JSON.parse(document.getElementById("report-data").textContent);
  const keys = report.outcomes.map((o) => o.key);
  const sites = report.sites;
  // Worst first, for sorting by outcome.
  const severity = ["unusable", "driver_fault", "wrong_display", "unanswered", "drift", "lint",
                    "aligned"].map((k) => keys.indexOf(k));
  const esc = (s) => String(s).replace(/[&<>"']/g, (c) => "&#" + c.charCodeAt(0) + ";");
  const bits = sites.map((s) => s.outcomes.reduce((b, k) => b | (1 << keys.indexOf(k)), 0));
  const worst = bits.map((b) => { const i = severity.findIndex((k) => b & (1 << k));
                                  return i < 0 ? severity.length : i; });
  const $ = (id) => document.getElementById(id);
  const badges = (b) => keys.map((k, i) => (b & (1 << i)) ?
      `<span class="b k${i}">${esc(report.outcomes[i].short)}</span>` : "").join("");

  // The summary: sites by outcome, each a filter; screens by size and interface.
  const counts = keys.map((k) => report.summary.outcomes[k]);
  $("outcomes").innerHTML = keys.map((k, i) =>
      `<button type="button" class="card k${i}${counts[i] ? "" : " zero"}" data-k="${i}"` +
      ` aria-pressed="false"><b>${counts[i]}</b><span>${esc(report.outcomes[i].words)}</span>` +
      `</button>`).join("");
  $("hardware").innerHTML = "<h2>Screens by size and interface</h2>" +
      (report.summary.screens.length ? "<table><tbody>" + report.summary.screens.map((s) =>
          `<tr><td>${esc(s.screen || "unknown")}</td><td class="n">${s.count}</td></tr>`).join("") +
          "</tbody></table>" : "<p class=\"sub\">no screens</p>");
  $("filter").innerHTML = `<option value="">every outcome (${sites.length})</option>` +
      keys.map((k, i) => `<option value="${i}">${esc(report.outcomes[i].words)} (${counts[i]})` +
                         `</option>`).join("");

  // Every row at once, as one piece of markup; rows off screen are not laid out.
  const rows = $("rows");
  rows.innerHTML = sites.map((s, i) => {
    const first = s.findings.length ? esc(s.findings[0]) : "";
    const more = s.findings.length > 1 ? ` <span class="more">+${s.findings.length - 1} more</span>` : "";
    const classes = keys.map((k, j) => (bits[i] & (1 << j)) ? " o" + j : "").join("");
    return `<div class="r${classes}" role="row" tabindex="0" aria-expanded="false" data-i="${i}">` +
        `<div class="site" role="cell">${esc(s.rig)}</div><div role="cell">${badges(bits[i])}</div>` +
        `<div class="num" role="cell">${s.displays}</div>` +
        `<div role="cell">${esc(s.screens.join(", "))}</div><div role="cell">${first}${more}</div></div>`;
  }).join("");
  const els = Array.from(rows.children);
  const details = new Map();

  let outcome = -1;
  let text = "";
  const showCount = () => {
    let shown = 0;
    for (let i = 0; i < sites.length; ++i) {
      if ((outcome < 0 || (bits[i] & (1 << outcome))) && !els[i].classList.contains("x")) ++shown;
    }
    $("count").textContent = `${shown} of ${sites.length} sites`;
  };
  const setOutcome = (k) => {
    outcome = k;
    rows.className = k < 0 ? "" : "f" + k;
    $("filter").value = k < 0 ? "" : String(k);
    for (const card of $("outcomes").children) {
      card.setAttribute("aria-pressed", String(Number(card.dataset.k) === k));
    }
    showCount();
  };
  $("filter").addEventListener("change", (e) => setOutcome(e.target.value === "" ? -1 : Number(e.target.value)));
  $("outcomes").addEventListener("click", (e) => {
    const card = e.target.closest(".card");
    if (card) setOutcome(Number(card.dataset.k) === outcome ? -1 : Number(card.dataset.k));
  });
  $("search").addEventListener("input", (e) => {
    text = e.target.value.toLowerCase();
    for (let i = 0; i < sites.length; ++i) {
      const out = text !== "" && !sites[i].rig.toLowerCase().includes(text);
      els[i].classList.toggle("x", out);
      if (details.has(i)) details.get(i).classList.toggle("x", out);
    }
    showCount();
  });

  // Sorting moves the rows, each open picture with its row.
  const collator = new Intl.Collator(undefined, { numeric: true });
  const sortKeys = {
    site: (a, b) => collator.compare(sites[a].rig, sites[b].rig),
    outcome: (a, b) => worst[a] - worst[b],
    displays: (a, b) => sites[a].displays - sites[b].displays,
    screens: (a, b) => sites[a].screens.length - sites[b].screens.length,
    findings: (a, b) => sites[a].findings.length - sites[b].findings.length,
  };
  let sorted = { key: "site", ascending: true };
  const sortBy = (key) => {
    sorted = { key, ascending: sorted.key === key ? !sorted.ascending : true };
    const order = sites.map((s, i) => i);
    const compare = sortKeys[key];
    order.sort((a, b) => (sorted.ascending ? compare(a, b) : compare(b, a)) || a - b);
    const fragment = document.createDocumentFragment();
    for (const i of order) {
      fragment.append(els[i]);
      if (details.has(i)) fragment.append(details.get(i));
    }
    rows.append(fragment);
    for (const cell of $("head").children) {
      cell.setAttribute("aria-sort", cell.dataset.key === key ?
          (sorted.ascending ? "ascending" : "descending") : "none");
    }
  };
  $("head").addEventListener("click", (e) => {
    const cell = e.target.closest("[data-key]");
    if (cell) sortBy(cell.dataset.key);
  });

  // A row opens its findings and its picture; the picture is made only then.
  const toggle = (row) => {
    const i = Number(row.dataset.i);
    if (details.has(i)) {
      details.get(i).remove();
      details.delete(i);
      row.setAttribute("aria-expanded", "false");
      return;
    }
    const site = sites[i];
    const detail = document.createElement("div");
    detail.className = "d" + keys.map((k, j) => (bits[i] & (1 << j)) ? " o" + j : "").join("") +
        (row.classList.contains("x") ? " x" : "");
    detail.setAttribute("role", "region");
    detail.setAttribute("aria-label", "site " + site.rig);
    const path = document.createElement("p");
    path.className = "path";
    path.textContent = site.rig;
    const list = document.createElement("ul");
    for (const finding of site.findings.length ? site.findings : ["nothing found"]) {
      const item = document.createElement("li");
      item.textContent = finding;
      list.append(item);
    }
    detail.append(path, list);
    const source = document.getElementById("p" + i);
    if (source) {
      const img = document.createElement("img");
      img.alt = "the desktop of " + site.rig + " after the loads";
      img.src = "data:image/svg+xml;charset=utf-8," + encodeURIComponent(JSON.parse(source.textContent));
      detail.append(img);
    }
    row.after(detail);
    details.set(i, detail);
    row.setAttribute("aria-expanded", "true");
  };
  rows.addEventListener("click", (e) => {
    const row = e.target.closest(".r");
    if (row) toggle(row);
  });
  rows.addEventListener("keydown", (e) => {
    const row = e.target.closest(".r");
    if (row && (e.key === "Enter" || e.key === " ")) {
      e.preventDefault();
      toggle(row);
    }
  });
  setOutcome(-1);
  performance.mark("report-shown");
})();
)js";

}  // namespace touchrig
