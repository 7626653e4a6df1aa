// One whole run of the page typed on a keyboard, in the browser engine that
// in_browser.sh chose: the introduction paged through, 0.5 typed, observation
// 1, the pause (no key: its three seconds), observation 2 and the final
// prompt, then SPACE to the closing line. The canvas at the pause and at the
// final prompt equals the golden pictures, each stretch keeps its pace, and
// the page reports no error.
// Usage: node whole_run_e2e.mjs PAGE.html PAUSE.png FINAL.png OUTPUT_DIR  (BROWSER, BROWSER_PATH, USER_DATA_DIR from the environment)
import fs from "node:fs";
import path from "node:path";
import { browserEngine, canvasIndices, finishBrowserTest, height, launchBrowser, readPalettePng, sameIndices,
  servePage, waitFor, watchPageErrors, width, writePalettePng } from "./browser_support.mjs";

const [pageFile, pauseFile, finalFile, outputDir] = process.argv.slice(2);
if (!pageFile || !pauseFile || !finalFile || !outputDir) {
  console.error("usage: BROWSER=... BROWSER_PATH=... USER_DATA_DIR=... node whole_run_e2e.mjs PAGE.html PAUSE.png FINAL.png OUTPUT_DIR");
  process.exit(2);
}
const engine = browserEngine();

const framePeriod = 1 / 60;
const tick = 1 / 18.2065;
const pausePicture = readPalettePng(pauseFile);
const finalPicture = readPalettePng(finalFile);
const palette = pausePicture.palette;
// The run's stretches, each from the stage the program enters at its start to
// the one at its end, timed by the page's clock as the program tells the page
// of them: observation 1's frames and its one-second wait, from ENTER; the
// pause's 55 ticks; observation 2's frames and its three one-second waits.
// Each observation keeps its pace within 1 %. The pause is one timer, which
// Firefox may wake a few tenths of a second late: it must only be there and
// last about three seconds. At the pause and at the final prompt the canvas
// shows the golden picture.
const observationSlack = 0.01;
const stretches = [
  { name: "observation 1", to: "pause", golden: pausePicture, seconds: 2002 * framePeriod + 18 * tick },
  { name: "the pause", to: "running", seconds: 55 * tick, slackSeconds: 1 },
  { name: "observation 2", to: "final", golden: finalPicture, seconds: 1872 * framePeriod + 3 * 18 * tick },
].map((stretch) => ({ slackSeconds: stretch.seconds * observationSlack, ...stretch }));
for (const [file, picture] of [[pauseFile, pausePicture], [finalFile, finalPicture]])
  if (picture.width !== width || picture.height !== height)
    throw new Error(`${file} is ${picture.width} x ${picture.height}, not ${width} x ${height}`);

// Keeps each stage the program enters from now on, with the page's time in milliseconds.
function recordStages() {
  window.twinStageTimes = [];
  window.addEventListener("twinstage", (event) => window.twinStageTimes.push({ stage: event.detail, at: performance.now() }));
}

// Resolves with the first stage `stage` recorded at or after the index
// `from`: its index and the page's time. Waits in the page, so that no polling
// takes the page's thread from the program it times.
function stageEntered(stage, from, milliseconds) {
  return new Promise((resolve, reject) => {
    const look = () => {
      const index = window.twinStageTimes.findIndex((entry, i) => i >= from && entry.stage === stage);
      if (index >= 0) resolve({ index, at: window.twinStageTimes[index].at });
      return index >= 0;
    };
    if (look()) return;
    const timer = setTimeout(() => reject(new Error(`no stage "${stage}" within ${milliseconds / 1000} s`)), milliseconds);
    window.addEventListener("twinstage", function heard() {
      if (!look()) return;
      clearTimeout(timer);
      window.removeEventListener("twinstage", heard);
    });
  });
}

const server = await servePage(pageFile);
const browser = await launchBrowser();
const pageErrors = [];
let failure = null;
let page = null;
let shotWritten = false;
try {
  page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1 });
  watchPageErrors(page, pageErrors);
  await page.goto(server.url);

  let shown = null;
  const changed = async () => {
    const now = await canvasIndices(page, palette);
    if (shown && sameIndices(now, shown)) return false;
    shown = now;
    return true;
  };
  // Waits until text row 1 shows that of the golden picture, which the program
  // prints on entering the stage; then all of the canvas must equal it.
  const expectGolden = async (stage, golden) => {
    const topRow = golden.indices.subarray(0, width * 16);
    await waitFor(`text row 1 at the stage "${stage}" (${engine})`, 2, async () =>
      sameIndices(await canvasIndices(page, palette, 0, 16), topRow));
    const canvas = await canvasIndices(page, palette);
    const differing = canvas.reduce((count, value, at) => count + (value !== golden.indices[at] ? 1 : 0), 0);
    if (differing === 0) return;
    fs.mkdirSync(outputDir, { recursive: true });
    const file = path.join(outputDir, `${engine}-whole-run-${stage}.png`);
    writePalettePng(file, canvas, palette);
    shotWritten = true;
    throw new Error(`the canvas at the stage "${stage}" differs from the golden picture in ${differing} pixels; it is ${file}`);
  };
  await waitFor(`the first introduction page (${engine})`, 30, async () => (await changed()) && shown.some((v) => v !== 0));
  await page.evaluate(recordStages);
  await page.keyboard.press("a");
  await waitFor(`the second introduction page (${engine})`, 10, changed);
  await page.keyboard.press("b");
  await waitFor(`the speed prompt (${engine})`, 10, changed);
  const typing = await page.evaluate(() => window.twinStageTimes.length);
  await page.keyboard.type("0.5");
  await page.keyboard.press("Enter");

  let start = await page.evaluate(stageEntered, "running", typing, 10000);
  const taken = [];
  for (const { name, to, golden, seconds, slackSeconds } of stretches) {
    const end = await page.evaluate(stageEntered, to, start.index + 1, 150000);
    taken.push((end.at - start.at) / 1000);
    start = end;
    console.log(`seen: the stage "${to}" after ${name} (${engine})`);
    if (golden) await expectGolden(to, golden);
    if (Math.abs(taken.at(-1) - seconds) > slackSeconds)
      throw new Error(`${name} took ${taken.at(-1).toFixed(3)} s, not within ${slackSeconds.toFixed(3)} s of ${seconds.toFixed(3)} s`);
  }

  // Chromium's protocol also takes the name "Space"; WebDriver BiDi takes only the character.
  await page.keyboard.press(" ");
  await waitFor(`the closing line after SPACE at the final prompt (${engine})`, 15, () => page.evaluate(() =>
    getComputedStyle(document.getElementById("screen")).display === "none" &&
    document.body.innerText.trim().startsWith("The program has ended.")));
  console.log(`${engine}: the golden pictures at the pause and at the final prompt; ` +
    stretches.map(({ name, seconds }, i) => `${name} ${taken[i].toFixed(3)} s (${seconds.toFixed(3)} s expected)`).join(", ") +
    "; the closing line after SPACE");
} catch (error) {
  failure = error;
}
await finishBrowserTest({ failure, page, shotWritten, outputDir, shotName: `${engine}-whole-run-at-failure.png`, palette,
  browser, server, pageErrors, what: `whole run in ${engine}` });
