/*
 * Styles the report page and runs it in the browser, from two string literals that
 * ReportPage::Html pastes between its style and script tags. The script reads the report-data JSON
 * once, works out a bit mask, a worst outcome and a short name per site, and then draws: sortBy
 * sets `order`, refresh filters it into `shown`, and makeMore turns up to 150 of those at a time
 * into rows. The closing sortBy call starts this, so it must follow the state it uses. Style,
 * script and Html's markup meet through ids and class names, so a rename has to reach all of them.
 */
#include "tools/touchrig/ReportAssets.h"

namespace touchrig {

// Classes k0 to k6 follow the order of the outcomes array that Html writes, so k0 is the first
// outcome, aligned, and k6 the last, unusable; a new or moved outcome needs its rules here. A sign
// stands beside the colour, so the outcome can be told without it. .r and .head share one grid
// template, which keeps the columns in line although they lie in separate boxes. The 110px scroll
// margin leaves room for the sticky #bar when a row is scrolled into view. #more[hidden] is needed
// because display: block would otherwise beat the hidden attribute.
const char* const ReportAssets::kStyle = R"css(
:root { --ink: #1d2733; --muted: #5b6878; --line: #d5dce4; --band: #f3f6f9; --accent: #1f5fa8;
  font: 14px/1.4 "DejaVu Sans", "Liberation Sans", Arial, sans-serif; color: var(--ink); }
body { margin: 0; background: #fff; }
header { padding: 14px 24px 6px; border-bottom: 1px solid var(--line); }
h1 { font-size: 20px; margin: 0 0 2px; }
h2 { font-size: 15px; margin: 0 0 8px; }
.sub { color: var(--muted); margin: 0; }
#summary { display: flex; flex-wrap: wrap; gap: 24px; padding: 12px 24px; }
#summary > div:first-child { flex: 3 1 600px; }
#outcomes { display: grid; grid-template-columns: repeat(auto-fill, minmax(210px, 1fr)); gap: 8px; }
.card { display: flex; align-items: center; gap: 10px; padding: 8px 10px; border: 1px solid var(--line);
  border-left-width: 6px; border-radius: 6px; background: #fff; cursor: pointer; text-align: left;
  font: inherit; color: inherit; }
.card:hover, .card:focus-visible { background: var(--band); }
.card[aria-pressed="true"] { outline: 2px solid var(--accent); outline-offset: 1px; }
.card b { font-size: 22px; }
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
.r { cursor: pointer; scroll-margin-top: 110px; }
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
#more { display: block; margin: 12px auto; font: inherit; padding: 4px 14px; }
#more[hidden] { display: none; }
.d { padding: 10px 16px 16px; border-bottom: 2px solid var(--ink); background: #fafbfc; }
.d ul { margin: 0 0 10px; padding-left: 20px; }
.d li { overflow-wrap: anywhere; }
.d .path { color: var(--muted); margin: 0 0 6px; overflow-wrap: anywhere; }
.d img { display: block; max-width: 100%; height: auto; border: 1px solid var(--line); background: #fff; }
)css";

// An outcome's place in report.outcomes is its bit: drift (4) and lint (5) give 48, and `worst` is
// 4, drift's place in `severity`; a site without outcomes gets 7, after all of them. Picture i is
// entry i % picture_group of element "g" plus i / picture_group rounded down, so groups of 50
// would put site 120 at entry 20 of g2. `groups` keeps the promise, so a group is unpacked once.
// `opened` outlives the rows: refresh empties them and makeMore reopens the details. Rig text must
// go through esc before it is joined into markup.
const char* const ReportAssets::kScript = R"js(
"use strict";
(() => {
  const report = JSON.parse(document.getElementById("report-data").textContent);
  const keys = report.outcomes.map((o) => o.key);
  const sites = report.sites;
  // Rows are made a page at a time, as the table is scrolled: a fleet of any size opens at once.
  const kPage = 150;
  // Worst first, for sorting by outcome.
  const severity = ["unusable", "driver_fault", "wrong_display", "unanswered", "drift", "lint",
                    "aligned"].map((k) => keys.indexOf(k));
  const esc = (s) => String(s).replace(/[&<>"']/g, (c) => "&#" + c.charCodeAt(0) + ";");
  const bits = sites.map((s) => s.outcomes.reduce((b, k) => b | (1 << keys.indexOf(k)), 0));
  const worst = bits.map((b) => { const i = severity.findIndex((k) => b & (1 << k));
                                  return i < 0 ? severity.length : i; });
  // Rigs are named below the folder they share, which the header names once.
  const shared = sites.length < 2 ? "" : sites.map((s) => s.rig).reduce((a, b) => {
    let n = 0;
    while (n < a.length && a[n] === b[n]) ++n;
    return a.slice(0, n);
  });
  const folder = shared.slice(0, shared.lastIndexOf("/") + 1);
  const shortName = (i) => sites[i].rig.slice(folder.length);
  if (folder) document.getElementById("folder").textContent = "Rigs in " + folder;
  const names = sites.map((s, i) => shortName(i).toLowerCase());
  const unusable = 1 << keys.indexOf("unusable");
  const $ = (id) => document.getElementById(id);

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

  const rowHtml = (i) => {
    const s = sites[i];
    const badges = keys.map((k, j) => (bits[i] & (1 << j)) ?
        `<span class="b k${j}">${esc(report.outcomes[j].short)}</span>` : "").join("");
    const first = s.findings.length ? esc(s.findings[0]) : "";
    const more = s.findings.length > 1 ?
        ` <span class="more">+${s.findings.length - 1} more</span>` : "";
    return `<div class="r" role="row" tabindex="0" aria-expanded="false" data-i="${i}">` +
        `<div class="site" role="cell">${esc(shortName(i))}</div><div role="cell">${badges}</div>` +
        `<div class="num" role="cell">${bits[i] & unusable ? "" : s.displays}</div>` +
        `<div role="cell">${esc(s.screens.join(", "))}</div><div role="cell">${first}${more}</div>` +
        `</div>`;
  };

  // A row opens its findings and its picture; the picture is unpacked and made only then.
  const groups = new Map();
  const unpack = async (g) => {
    const packed = document.getElementById("g" + g);
    if (!packed) return [];
    const bytes = Uint8Array.from(atob(packed.textContent.trim()), (c) => c.charCodeAt(0));
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate-raw"));
    return JSON.parse(await new Response(stream).text());
  };
  const picture = (i) => {
    const g = Math.floor(i / report.picture_group);
    if (!groups.has(g)) groups.set(g, unpack(g));
    return groups.get(g).then((list) => list[i % report.picture_group]);
  };
  const opened = new Set();
  const openDetail = (row) => {
    const i = Number(row.dataset.i);
    const site = sites[i];
    const detail = document.createElement("div");
    detail.className = "d";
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
    picture(i).then((svg) => {
      if (!svg) return;
      const img = document.createElement("img");
      img.alt = "the desktop of " + site.rig + " after the loads";
      img.src = "data:image/svg+xml;charset=utf-8," + encodeURIComponent(svg);
      detail.append(img);
    });
    row.after(detail);
    row.setAttribute("aria-expanded", "true");
  };
  const toggle = (row) => {
    const i = Number(row.dataset.i);
    if (opened.has(i)) {
      opened.delete(i);
      if (row.nextElementSibling && row.nextElementSibling.classList.contains("d")) {
        row.nextElementSibling.remove();
      }
      row.setAttribute("aria-expanded", "false");
    } else {
      opened.add(i);
      openDetail(row);
    }
  };

  // What is on show: the sites in sorted order that pass the outcome filter and the name search.
  const rows = $("rows");
  let order = sites.map((s, i) => i);
  let outcome = -1;
  let text = "";
  let shown = [];
  let made = 0;
  const makeMore = () => {
    const next = shown.slice(made, made + kPage);
    rows.insertAdjacentHTML("beforeend", next.map(rowHtml).join(""));
    made += next.length;
    for (const row of Array.from(rows.children).slice(-next.length)) {
      if (row.classList.contains("r") && opened.has(Number(row.dataset.i))) openDetail(row);
    }
    $("more").hidden = made >= shown.length;
    $("more").textContent = `show ${Math.min(kPage, shown.length - made)} more`;
  };
  const refresh = () => {
    shown = order.filter((i) => (outcome < 0 || (bits[i] & (1 << outcome))) &&
                                (text === "" || names[i].includes(text)));
    rows.textContent = "";
    made = 0;
    makeMore();
    $("count").textContent = `${shown.length} of ${sites.length} sites`;
  };
  new IntersectionObserver((entries) => {
    if (entries.some((e) => e.isIntersecting) && made < shown.length) makeMore();
  }, { rootMargin: "600px" }).observe($("more"));
  $("more").addEventListener("click", makeMore);

  const setOutcome = (k) => {
    outcome = k;
    $("filter").value = k < 0 ? "" : String(k);
    for (const card of $("outcomes").children) {
      card.setAttribute("aria-pressed", String(Number(card.dataset.k) === k));
    }
    refresh();
  };
  $("filter").addEventListener("change", (e) =>
      setOutcome(e.target.value === "" ? -1 : Number(e.target.value)));
  $("outcomes").addEventListener("click", (e) => {
    const card = e.target.closest(".card");
    if (card) setOutcome(Number(card.dataset.k) === outcome ? -1 : Number(card.dataset.k));
  });
  $("search").addEventListener("input", (e) => {
    text = e.target.value.toLowerCase();
    refresh();
  });

  const collator = new Intl.Collator(undefined, { numeric: true });
  const sortKeys = {
    site: (a, b) => collator.compare(names[a], names[b]),
    outcome: (a, b) => worst[a] - worst[b],
    displays: (a, b) => sites[a].displays - sites[b].displays,
    screens: (a, b) => sites[a].screens.length - sites[b].screens.length,
    findings: (a, b) => sites[a].findings.length - sites[b].findings.length,
  };
  let sorted = { key: "", ascending: false };
  const sortBy = (key) => {
    sorted = { key, ascending: sorted.key === key ? !sorted.ascending : true };
    const compare = sortKeys[key];
    order = sites.map((s, i) => i);
    order.sort((a, b) => (sorted.ascending ? compare(a, b) : compare(b, a)) || a - b);
    for (const cell of $("head").children) {
      cell.setAttribute("aria-sort", cell.dataset.key === key ?
          (sorted.ascending ? "ascending" : "descending") : "none");
    }
    refresh();
  };
  $("head").addEventListener("click", (e) => {
    const cell = e.target.closest("[data-key]");
    if (cell) sortBy(cell.dataset.key);
  });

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
  sortBy("site");
  performance.mark("report-shown");
})();
)js";

}  // namespace touchrig
