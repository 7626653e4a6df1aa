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
// Each stretch ends when text row 1 shows its golden picture's. ENTER to the
// pause: observation 1's frames and its one-second wait. The pause to the final
// prompt: the pause's 55 ticks, observation 2's frames and its three one-second waits.
const stretches = [
  { name: "observation 1", end: "pause", golden: pausePicture, seconds: 2002 * framePeriod + 18 * tick },
  { name: "the pause and observation 2", end: "final prompt", golden: finalPicture,
    seconds: 55 * tick + 1872 * framePeriod + 3 * 18 * tick },
];
const paceTolerance = 0.01;
for (const [file, picture] of [[pauseFile, pausePicture], [finalFile, finalPicture]])
  if (picture.width !== width || picture.height !== height)
    throw new Error(`${file} is ${picture.width} x ${picture.height}, not ${width} x ${height}`);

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
  await waitFor(`the first introduction page (${engine})`, 30, async () => (await changed()) && shown.some((v) => v !== 0));
  await page.keyboard.press("a");
  await waitFor(`the second introduction page (${engine})`, 10, changed);
  await page.keyboard.press("b");
  await waitFor(`the speed prompt (${engine})`, 10, changed);
  await page.keyboard.type("0.5");
  await page.keyboard.press("Enter");
  let stretchStart = Date.now();

  const taken = [];
  for (const { name, end, golden, seconds } of stretches) {
    const topRow = golden.indices.subarray(0, width * 16);
    await waitFor(`text row 1 of the ${end} (${engine})`, 150, async () =>
      sameIndices(await canvasIndices(page, palette, 0, 16), topRow));
    const now = Date.now();
    taken.push((now - stretchStart) / 1000);
    stretchStart = now;
    const canvas = await canvasIndices(page, palette);
    const differing = canvas.reduce((count, value, at) => count + (value !== golden.indices[at] ? 1 : 0), 0);
    if (differing > 0) {
      fs.mkdirSync(outputDir, { recursive: true });
      const file = path.join(outputDir, `${engine}-whole-run-${end.replace(" ", "-")}.png`);
      writePalettePng(file, canvas, palette);
      shotWritten = true;
      throw new Error(`the canvas at the ${end} differs from the golden picture in ${differing} pixels; it is ${file}`);
    }
    if (Math.abs(taken.at(-1) / seconds - 1) > paceTolerance)
      throw new Error(`${name} took ${taken.at(-1).toFixed(2)} s, not within ${paceTolerance * 100} % of ${seconds.toFixed(2)} s`);
  }

  // Chromium's protocol also takes the name "Space"; WebDriver BiDi takes only the character.
  await page.keyboard.press(" ");
  await waitFor(`the closing line after SPACE at the final prompt (${engine})`, 15, () => page.evaluate(() =>
    getComputedStyle(document.getElementById("screen")).display === "none" &&
    document.body.innerText.trim().startsWith("The program has ended.")));
  console.log(`${engine}: the golden pictures at the pause and at the final prompt; ` +
    stretches.map(({ name, seconds }, i) => `${name} ${taken[i].toFixed(2)} s (${seconds.toFixed(2)} s expected)`).join(", ") +
    "; the closing line after SPACE");
} catch (error) {
  failure = error;
}
await finishBrowserTest({ failure, page, shotWritten, outputDir, shotName: `${engine}-whole-run-at-failure.png`, palette,
  browser, server, pageErrors, what: `whole run in ${engine}` });
