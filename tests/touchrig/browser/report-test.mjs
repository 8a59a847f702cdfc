// touchrig report's page in Debian's Chromium, headless.
//
//   node report-test.mjs sites TOUCHRIG RIGS_DIR...   a report over sites of every outcome, one of
//                                                    them with a hostile name and file
//   node report-test.mjs fleet SAMPLE RIGS_DIR...    10,000 sites (report_page_sample): the page
//                                                    opens and filters within 2 s
//
// REPORT_SHOTS=DIR keeps screenshots there. Exit 0 when every check holds; each failure is a line.
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

const [mode, tool, ...rigDirs] = process.argv.slice(2);
const chromium = process.env.REPORT_CHROMIUM || "/usr/bin/chromium";
const shots = process.env.REPORT_SHOTS || "";
const work = fs.mkdtempSync(path.join(os.tmpdir(), "touchrig-report-"));
const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
};
const rigsIn = (dir) => fs.readdirSync(dir).filter((f) => f.endsWith(".json")).sort()
                          .map((f) => path.join(dir, f));

// The sites: the given rigs, one that cannot be used, and one whose name and configuration file
// carry markup that must stay text.
const hostileName = `script><img src=x onerror="document.title='pwned'">'q.json`;
const hostileKey = `</script><script>alert(1)</script><!--`;
function siteFolder() {
  const sites = path.join(work, "sites");
  const hostileDir = path.join(sites, "x<");
  fs.mkdirSync(hostileDir, { recursive: true });
  for (const dir of rigDirs) {
    for (const rig of rigsIn(dir)) fs.copyFileSync(rig, path.join(sites, path.basename(rig)));
  }
  const demo = JSON.parse(fs.readFileSync(path.join(rigDirs[0], "demo.json"), "utf8"));
  const config = "C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT";
  demo.files[config] += hostileKey + "=1\r\n";
  fs.writeFileSync(path.join(hostileDir, hostileName), JSON.stringify(demo));
  fs.writeFileSync(path.join(sites, "unusable.json"), '{"displays": 5}');
  return { sites, hostileRig: path.join(hostileDir, hostileName) };
}

async function open(page, file) {
  const messages = [];
  page.on("console", (m) => { if (m.type() === "error") messages.push(m.text()); });
  page.on("pageerror", (e) => messages.push(String(e)));
  page.on("dialog", (d) => { messages.push("dialog: " + d.message()); d.dismiss(); });
  page.on("requestfailed", (r) => messages.push("request failed: " + r.url()));
  page.on("request", (r) => {
    if (!/^(file|data):/.test(r.url())) messages.push("fetched: " + r.url());
  });
  const started = Date.now();
  await page.goto(pathToFileURL(file).href, { waitUntil: "load" });
  return { messages, loadMs: Date.now() - started };
}

// Indexes of the rows on show, in their order.
const shownRows = (page) => page.$$eval("#rows > .r", (rows) =>
    rows.filter((r) => getComputedStyle(r).display !== "none").map((r) => Number(r.dataset.i)));

async function sites(browser) {
  const { sites, hostileRig } = siteFolder();
  const html = path.join(work, "report.html");
  const json = path.join(work, "report.json");
  const run = spawnSync(tool, ["report", sites, hostileRig, "--html", html, "--result", json],
                        { encoding: "utf8" });
  check(run.status === 2, `report exits 2 with an unusable rig among the sites (got ${run.status})`);
  const result = JSON.parse(fs.readFileSync(json, "utf8"));
  const keys = Object.keys(result.summary.outcomes);
  for (const key of keys) {
    check(result.summary.outcomes[key] > 0, `the sites include one of outcome ${key}`);
  }

  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 900 });
  const { messages } = await open(page, html);
  await page.waitForSelector("#rows > .r");
  check(messages.length === 0, `the page loads with no console error: ${messages.join(" | ")}`);
  const rowCount = await page.$$eval("#rows > .r", (rows) => rows.length);
  check(rowCount === result.sites.length, `a row per site (${rowCount})`);
  const cards = await page.$$eval(".card b", (bs) => bs.map((b) => Number(b.textContent)));
  check(JSON.stringify(cards) === JSON.stringify(keys.map((k) => result.summary.outcomes[k])),
        "the summary counts the sites of each outcome");
  if (shots) await page.screenshot({ path: path.join(shots, "report.png") });

  // Each outcome's filter shows exactly its sites.
  for (const [k, key] of keys.entries()) {
    await page.select("#filter", String(k));
    const expected = result.sites.flatMap((s, i) => (s.outcomes.includes(key) ? [i] : []));
    const shown = (await shownRows(page)).sort((a, b) => a - b);
    check(JSON.stringify(shown) === JSON.stringify(expected), `filter ${key} shows rows ${expected}`);
  }
  await page.click(".card.k1");
  const wrong = result.sites.flatMap((s, i) => (s.outcomes.includes("wrong_display") ? [i] : []));
  check(JSON.stringify((await shownRows(page)).sort()) === JSON.stringify(wrong.sort()),
        "the summary's card filters too");
  await page.click(".card.k1");
  check((await shownRows(page)).length === result.sites.length, "the card again shows every site");

  // Sorting: by name descending, then by outcome, worst first.
  await page.click('[data-key="site"] button');
  const names = await page.$$eval("#rows > .r .site", (cells) => cells.map((c) => c.textContent));
  const collator = new Intl.Collator(undefined, { numeric: true });
  check(names.length === result.sites.length &&
        JSON.stringify(names) === JSON.stringify([...names].sort((a, b) => collator.compare(b, a))),
        "sorting by site puts the names in descending order");
  await page.click('[data-key="outcome"] button');
  const firstOutcomes = result.sites[(await shownRows(page))[0]].outcomes;
  check(firstOutcomes.includes("unusable"), "sorting by outcome puts the unusable rig first");

  // The hostile site: its markup is text, nothing of it ran.
  const hostile = result.sites.findIndex((s) => s.rig === hostileRig);
  check(hostile >= 0, "the hostile site has its row");
  const rowText = await page.$eval(`.r[data-i="${hostile}"] .site`, (e) => e.textContent);
  check(rowText.includes("</script><img") && hostileRig.endsWith(rowText),
        `its name shows as written: ${rowText}`);
  const title = await page.title();
  check(!title.includes("pwned"), "nothing in its name ran");
  const stray = await page.$$eval("#rows img", (imgs) => imgs.length);
  check(stray === 0, "no image came from its texts");

  // A row opens its findings and its picture.
  await page.click(`.r[data-i="${hostile}"]`);
  await page.waitForSelector(".d img");
  const picture = await page.$eval(".d img", async (img) => {
    await img.decode();
    return { src: img.src.slice(0, 23), width: img.naturalWidth };
  });
  check(picture.src === "data:image/svg+xml;char" && picture.width > 0,
        `the row opens its picture (${picture.width} px wide)`);
  const findings = await page.$$eval(".d li", (items) => items.map((li) => li.textContent));
  check(await page.$eval(".d .path", (p) => p.textContent) === hostileRig, "it names its rig's path");
  check(findings.some((f) => f.includes(hostileKey)), "the lint finding quotes the line as text");
  check(!(await page.title()).includes("pwned") && messages.length === 0,
        `opening it runs nothing: ${messages.join(" | ")}`);
  if (shots) {
    await page.click('[data-key="site"] button');
    const misaligned = result.sites.findIndex((s) => s.outcomes.includes("wrong_display"));
    await page.click(`.r[data-i="${hostile}"]`);
    await page.click(`.r[data-i="${misaligned}"]`);
    await page.waitForSelector(".d img");
    await page.$eval(`.r[data-i="${misaligned}"]`, (r) => r.scrollIntoView());
    await page.screenshot({ path: path.join(shots, "report-open.png") });
  }
}

async function fleet(browser) {
  const html = path.join(work, "fleet.html");
  const count = 10000;
  execFileSync(tool, [String(count), html, ...rigDirs.flatMap(rigsIn)]);
  const megabytes = (fs.statSync(html).size / 1e6).toFixed(1);
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 900 });
  const { messages, loadMs } = await open(page, html);
  const shownMs = await page.evaluate(() => performance.getEntriesByName("report-shown")[0].startTime);
  const rows = await page.$$eval("#rows > .r", (r) => r.length);
  const all = await page.$eval("#count", (c) => c.textContent);
  check(rows > 0 && rows < count && all === `${count} of ${count} sites` && messages.length === 0,
        `${all}, the first ${rows} rows made, no console error: ${messages.join(" | ")}`);
  // A filter, timed until the frame after it is drawn.
  const filterMs = await page.evaluate(async () => {
    const started = performance.now();
    const select = document.getElementById("filter");
    select.value = "1";
    select.dispatchEvent(new Event("change"));
    await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    return performance.now() - started;
  });
  const expected = await page.evaluate(() => Number(document.querySelector(".card.k1 b").textContent));
  const said = await page.$eval("#count", (c) => c.textContent);
  check(expected > 0 && said === `${expected} of ${count} sites`,
        `the filter counts its ${expected} rows: ${said}`);
  const wrong = await page.$$eval("#rows > .r", (rows) => rows.filter((r) =>
      !r.querySelector(".b.k1")).length);
  check(wrong === 0, "every row made has its outcome");
  const total = loadMs + filterMs;
  console.log(`${count} sites, ${megabytes} MB: table shown after ${shownMs.toFixed(0)} ms, ` +
              `loaded in ${loadMs} ms, filtered in ${filterMs.toFixed(0)} ms`);
  check(total < 2000, `opens and filters in under 2 s (${total.toFixed(0)} ms)`);
  if (shots) await page.screenshot({ path: path.join(shots, "fleet-10000.png") });
}

let browser;
try {
  if (shots) fs.mkdirSync(shots, { recursive: true });
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync",
           `--user-data-dir=${path.join(work, "profile")}`],
  });
  await (mode === "fleet" ? fleet : sites)(browser);
} catch (error) {
  check(false, String(error && error.stack || error));
} finally {
  if (browser) await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(`${failures.length ? "failed" : "passed"}: ${failures.length} of the checks failed`);
process.exit(failures.length ? 1 : 0);
