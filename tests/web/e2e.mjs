// Runs the browser build in headless Chromium as a user would: pages through the
// introduction, types a speed, and compares the canvas at the pause after
// observation 1 with the reference picture, colour index by colour index; then
// the same pause on a canvas of a fractional scale in device pixels, and again after a resize.
// Usage: node e2e.mjs PAGE.html REFERENCE.png OUTPUT_DIR  (CHROMIUM, USER_DATA_DIR from the environment)
import fs from "node:fs";
import path from "node:path";
import { canvasIndices, canvasSize, differingFromGolden, finishBrowserTest, height, launchChromium, readPalettePng,
  sameIndices, servePage, waitFor, watchPageErrors, width, writePalettePng } from "./browser_support.mjs";

const [pageFile, referenceFile, outputDir] = process.argv.slice(2);
const chromium = process.env.CHROMIUM;
const userDataDir = process.env.USER_DATA_DIR;
if (!pageFile || !referenceFile || !outputDir || !chromium || !userDataDir) {
  console.error("usage: CHROMIUM=... USER_DATA_DIR=... node e2e.mjs PAGE.html REFERENCE.png OUTPUT_DIR");
  process.exit(2);
}

// From typing ENTER to the pause: 2002 frames of 1/60 s and the one-second hold at the turn-around.
const shortestObservation = 33;

const reference = readPalettePng(referenceFile);
if (reference.width !== width || reference.height !== height)
  throw new Error(`${referenceFile} is ${reference.width} x ${reference.height}, not ${width} x ${height}`);

const server = await servePage(pageFile);
const url = server.url;
const browser = await launchChromium(chromium, userDataDir);
const pageErrors = [];
let failure = null;
let page = null;
let pictureWritten = false;
try {
  page = await browser.newPage();
  // At 640 x 480 CSS pixels, one device pixel each, the canvas holds the raster pixel for pixel.
  await page.setViewport({ width, height, deviceScaleFactor: 1 });
  watchPageErrors(page, pageErrors);
  await page.goto(url);

  const palette = reference.palette;
  let shown = null;
  const changed = async () => {
    const now = await canvasIndices(page, palette);
    if (shown && sameIndices(now, shown)) return false;
    shown = now;
    return true;
  };
  await waitFor("the first introduction page", 30, async () => (await changed()) && shown.some((v) => v !== 0));
  const hintShown = () => page.evaluate(() => getComputedStyle(document.getElementById("hint")).display !== "none" &&
    document.getElementById("hint").textContent === "Click the picture, then type");
  if (!(await hintShown())) throw new Error("no hint \"Click the picture, then type\" before the first key");
  const favicon = await page.evaluate(() => document.querySelector("link[rel=icon]").href);
  if (!favicon.startsWith("data:image/svg+xml,%3Csvg ")) throw new Error(`the favicon is not the icon: ${favicon.slice(0, 60)}`);
  await page.keyboard.press("a");
  await waitFor("the second introduction page", 10, changed);
  if (await hintShown()) throw new Error("the hint is still shown after the first key");
  await page.keyboard.press("b");
  await waitFor("the speed prompt", 10, changed);
  // Backspace on the way, so a named key goes through the key mapping too.
  await page.keyboard.type("0.4");
  await page.keyboard.press("Backspace");
  await page.keyboard.type("5");
  await page.keyboard.press("Enter");
  const typed = Date.now();
  // Queued now, polled at the pause: the program then ends there.
  await page.keyboard.press("Space");

  const referenceTopRow = reference.indices.subarray(0, width * 16);
  await waitFor("\"(Wait a sec...)\" at row 1", 150, async () =>
    sameIndices(await canvasIndices(page, palette, 0, 16), referenceTopRow));
  const observationSeconds = (Date.now() - typed) / 1000;
  const atPause = await canvasIndices(page, palette);

  let differing = 0;
  let box = { left: width, top: height, right: -1, bottom: -1 };
  atPause.forEach((value, i) => {
    if (value === reference.indices[i]) return;
    ++differing;
    const [x, y] = [i % width, Math.floor(i / width)];
    box = { left: Math.min(box.left, x), top: Math.min(box.top, y), right: Math.max(box.right, x), bottom: Math.max(box.bottom, y) };
  });
  if (differing > 0) {
    fs.mkdirSync(outputDir, { recursive: true });
    const actualFile = path.join(outputDir, `browser-${path.basename(referenceFile)}`);
    writePalettePng(actualFile, atPause, palette);
    pictureWritten = true;
    throw new Error(`the canvas at the pause differs from ${referenceFile} in ${differing} pixels, ` +
      `x ${box.left}..${box.right}, y ${box.top}..${box.bottom}; the browser's picture is ${actualFile}`);
  }
  if (observationSeconds < shortestObservation)
    throw new Error(`observation 1 took ${observationSeconds.toFixed(1)} s, less than ${shortestObservation} s: the clock runs fast`);

  await waitFor("the closing line in place of the canvas after SPACE at the pause", 15, () => page.evaluate(() => {
    const shown = (id) => getComputedStyle(document.getElementById(id)).display !== "none";
    return !shown("screen") && shown("closing") && document.body.innerText.trim().startsWith("The program has ended.");
  }));
  console.log(`browser: canvas at the pause matches ${referenceFile}; observation 1 took ${observationSeconds.toFixed(1)} s; closing line shown`);

  // The page address takes the program's options: a speed starts observation 1
  // with no key pressed (the introduction would wait for one), a bad one is told on the page.
  await page.goto(`${url}?speed=0.5`);
  let pictures = 0;
  shown = null;
  await waitFor("observation 1 running by itself at ?speed=0.5", 20, async () => (await changed()) && ++pictures >= 4);
  await page.goto(`${url}?speed=2`);
  const refused = "twin-paradox: speed: \"2\" lies outside 0.1 to 0.9999";
  await waitFor(`"${refused}" in place of the canvas at ?speed=2`, 20, () => page.evaluate((line) => {
    const shownNow = (id) => getComputedStyle(document.getElementById(id)).display !== "none";
    return !shownNow("screen") && shownNow("message") && document.getElementById("message").textContent === line;
  }, refused));
  console.log("browser: ?speed=0.5 starts observation 1 at once; ?speed=2 is refused on the page");

  // A fractional scale in device pixels: 640 x 400 CSS pixels at two device
  // pixels each is a canvas of 1280 x 800, where the picture is 1067 x 800.
  // Observation 1 keeps its pace (2002 periods and the one-second wait), the
  // pause shows the golden picture under the rule, and a resize of the page
  // to 1024 x 768 gets it again at 1.6 while the pause lasts.
  await page.setViewport({ width: 640, height: 400, deviceScaleFactor: 2 });
  await page.goto(`${url}?speed=0.5`);
  await waitFor("a picture on the 1280 x 800 canvas", 20, async () => {
    const [w, h] = await canvasSize(page);
    return w === 1280 && h === 800 && (await canvasIndices(page, palette, 0, h)).some((v) => v !== 0);
  });
  const observationStart = Date.now();
  // "(Wait a sec...)" in text row 1, the picture's top 16 rows.
  await waitFor("\"(Wait a sec...)\" at the top of the 1280 x 800 canvas", 60, async () =>
    (await differingFromGolden(page, "pause", reference.indices, palette, { sourceRows: 16 })) === 0);
  const fractionalSeconds = (Date.now() - observationStart) / 1000;
  const pauseDiffering = await differingFromGolden(page, "pause", reference.indices, palette);
  if (pauseDiffering !== 0)
    throw new Error(`the 1280 x 800 canvas at the pause differs in ${pauseDiffering} pixels from the golden picture at 1067 x 800`);
  await page.setViewport({ width: 1024, height: 768, deviceScaleFactor: 1 });
  const resized = Date.now();
  await waitFor("the pause again at 1.6 after a resize to 1024 x 768", 2, async () => {
    const [w, h] = await canvasSize(page);
    return w === 1024 && h === 768 && (await differingFromGolden(page, "pause", reference.indices, palette)) === 0;
  });
  const expectedSeconds = 2002 / 60 + 18 / 18.2065;
  console.log(`browser: the pause at 1067 x 800 (device pixels) equals the golden picture under the rule, ` +
    `${fractionalSeconds.toFixed(2)} s after observation 1 began (${expectedSeconds.toFixed(2)} s expected); ` +
    `again at 1024 x 768 ${Date.now() - resized} ms after the resize`);
  if (Math.abs(fractionalSeconds / expectedSeconds - 1) > 0.01)
    throw new Error(`observation 1 took ${fractionalSeconds.toFixed(2)} s, not within 1 % of ${expectedSeconds.toFixed(2)} s`);

  // ?scale= as the desktop's --scale: at 1024 x 768 "integer" keeps the
  // picture 640 x 480 in the middle, where "auto" scales it by 1.6; at
  // 1400 x 1000 "fit" scales it by 2.083, where "auto" keeps 2. The header of
  // observation 1 (text row 3) shows so at once. A bad mode is told on the page.
  for (const [mode, viewport] of [["integer", [1024, 768]], ["fit", [1400, 1000]]]) {
    await page.setViewport({ width: viewport[0], height: viewport[1], deviceScaleFactor: 1 });
    await page.goto(`${url}?speed=0.5&scale=${mode}`);
    await waitFor(`the header of observation 1 placed by ?scale=${mode}`, 20, async () =>
      (await differingFromGolden(page, "header", reference.indices, palette, { fromRow: 48, sourceRows: 16, mode })) === 0);
  }
  await page.goto(`${url}?scale=2`);
  await waitFor("?scale=2 refused in place of the canvas", 20, () => page.evaluate(() =>
    getComputedStyle(document.getElementById("message")).display !== "none" &&
    document.getElementById("message").textContent === "twin-paradox: scale: \"2\" is not auto, integer or fit"));
  console.log("browser: ?scale=integer and ?scale=fit place the picture as the desktop's --scale; ?scale=2 is refused");
} catch (error) {
  failure = error;
}
await finishBrowserTest({ failure, page, shotWritten: pictureWritten, outputDir, shotName: "browser-at-failure.png",
  palette: reference.palette, browser, server, pageErrors, what: "browser end-to-end test" });
