// Presenter mode in headless Chromium: the page's link to it, pause (the
// canvas stays), Right and Left, S (a download equal to the canvas), keys
// typed in one go and S held, Esc to the final prompt, whose picture is the
// default run's.
// Usage: node presenter_e2e.mjs PAGE.html FINAL_PROMPT.png OUTPUT_DIR  (CHROMIUM, USER_DATA_DIR from the environment)
import fs from "node:fs";
import path from "node:path";
import { canvasIndices, finishBrowserTest, launchChromium, readPalettePng, sameIndices, servePage, waitFor,
  watchPageErrors, writePalettePng } from "./browser_support.mjs";

const [pageFile, finalFile, outputDir] = process.argv.slice(2);
const chromium = process.env.CHROMIUM;
const userDataDir = process.env.USER_DATA_DIR;
if (!pageFile || !finalFile || !outputDir || !chromium || !userDataDir) {
  console.error("usage: CHROMIUM=... USER_DATA_DIR=... node presenter_e2e.mjs PAGE.html FINAL_PROMPT.png OUTPUT_DIR");
  process.exit(2);
}
const finalPicture = readPalettePng(finalFile);
const palette = finalPicture.palette;
const downloads = path.join(outputDir, "downloads");
fs.rmSync(downloads, { recursive: true, force: true });
fs.mkdirSync(downloads, { recursive: true });

const server = await servePage(pageFile);
const browser = await launchChromium(chromium, userDataDir);
const pageErrors = [];
let failure = null;
let page = null;
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
try {
  page = await browser.newPage();
  // The status line under the picture's area leaves it 640 x 480: the canvas holds the raster pixel for pixel.
  await page.setViewport({ width: 640, height: 500, deviceScaleFactor: 1 });
  watchPageErrors(page, pageErrors);
  const session = await page.createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });

  // The default page offers presenter mode with a visible link.
  // The program shows the link once it has taken the address (mode_link_e2e.mjs follows it from every flag).
  await page.goto(`${server.url}?speed=0.5`);
  let link = null;
  await waitFor("the presenter link", 30, async () => {
    link = await page.$eval("#presenter-link", (a) => ({ href: a.href, shown: a.getClientRects().length > 0 }));
    return link.shown;
  });
  if (!new URL(link.href).searchParams.has("presenter"))
    throw new Error(`the page's presenter link is ${JSON.stringify(link)}`);

  await page.goto(`${server.url}?presenter&speed=0.5`);
  const status = () => page.$eval("#presenter-status", (e) => e.textContent);
  await waitFor("observation 1 playing", 30, async () => (await status()).startsWith("PLAYING"));
  await pause(1500);
  await page.keyboard.press("Space");
  await waitFor("the status to say PAUSED", 5, async () => (await status()).startsWith("PAUSED"));
  await pause(200);
  const paused = await canvasIndices(page, palette);
  await pause(1500);
  if (!sameIndices(paused, await canvasIndices(page, palette))) throw new Error("the canvas changed while paused");

  await page.keyboard.press("ArrowRight");
  let stepped = null;
  await waitFor("Right to show another picture", 5, async () => {
    stepped = await canvasIndices(page, palette);
    return !sameIndices(stepped, paused);
  });
  await page.keyboard.press("ArrowLeft");
  await waitFor("Left to show the paused picture again", 5, async () => sameIndices(await canvasIndices(page, palette), paused));
  await page.keyboard.press("ArrowRight");
  await waitFor("Right to show the next picture again", 5, async () => sameIndices(await canvasIndices(page, palette), stepped));

  await page.keyboard.press("h");
  await waitFor("the help panel", 5, () => page.$eval("#presenter-help", (e) => !e.hidden && e.textContent.includes("Page Down")));
  if (!sameIndices(stepped, await canvasIndices(page, palette))) throw new Error("the help panel reached the canvas");
  await page.keyboard.press("h");

  await page.keyboard.press("s");
  let saved = null;
  await waitFor("the downloaded picture", 10, () => {
    saved = fs.readdirSync(downloads).find((name) => /^twin-paradox-.*\.png$/.test(name));
    return saved !== undefined;
  });
  const picture = readPalettePng(path.join(downloads, saved));
  if (picture.width !== 640 || picture.height !== 480) throw new Error(`${saved} is ${picture.width} x ${picture.height}`);
  const expectedPalette = JSON.stringify(palette.slice(0, 16));
  if (JSON.stringify(picture.palette.slice(0, 16)) !== expectedPalette) throw new Error(`${saved} has another palette`);
  if (!sameIndices(picture.indices, stepped)) {
    writePalettePng(path.join(outputDir, "browser-stepped.png"), stepped, palette);
    throw new Error(`${saved} differs from the canvas`);
  }

  // Keys typed in one go: each download is the picture of its name. The
  // status names the last; the other is the picture shown before the keys.
  // From here each download keeps a file of its own, named by its id, as two
  // downloads of one name would share one file.
  const byId = path.join(outputDir, "downloads-by-id");
  fs.rmSync(byId, { recursive: true, force: true });
  fs.mkdirSync(byId, { recursive: true });
  const browserSession = await browser.target().createCDPSession();
  const names = new Map();
  const finished = [];
  browserSession.on("Browser.downloadWillBegin", (event) => names.set(event.guid, event.suggestedFilename));
  browserSession.on("Browser.downloadProgress", (event) => {
    if (event.state === "completed") finished.push({ name: names.get(event.guid), file: path.join(byId, event.guid) });
  });
  await browserSession.send("Browser.setDownloadBehavior", { behavior: "allowAndName", downloadPath: byId, eventsEnabled: true });
  const finishedSince = async (count, what, expected) => {
    await waitFor(what, 10, () => finished.length >= count + expected);
    await pause(500);
    return finished.slice(count);
  };
  let shown = { name: saved, indices: stepped };
  let keySets = 0;
  for (const keys of [["s", "End", "s"], ["s", "ArrowRight", "s"], ["s", "PageDown", "s"]]) {
    const typed = keys.join(" ");
    const before = finished.length;
    for (const key of keys) await page.keyboard.press(key);
    const added = await finishedSince(before, `two downloads from ${typed}`, 2);
    const told = (await status()).replace(/^Downloaded /, "");
    const now = await canvasIndices(page, palette);
    const last = added.find((d) => d.name === told);
    const first = added.find((d) => d !== last);
    if (added.length !== 2 || !last || first.name !== shown.name)
      throw new Error(`${typed} after ${shown.name} downloaded ${added.map((d) => d.name).join(", ")}, telling ${told}`);
    for (const [download, indices] of [[first, shown.indices], [last, now]]) {
      if (!sameIndices(readPalettePng(download.file).indices, indices)) {
        writePalettePng(path.join(outputDir, `browser-expected-${download.name}`), indices, palette);
        throw new Error(`${download.name} from ${typed} is not the picture of its name`);
      }
    }
    shown = { name: last.name, indices: now };
    ++keySets;
  }

  // S held: the browser's repeats of the key add no picture.
  let before = finished.length;
  for (let i = 0; i < 200; ++i) {
    await page.keyboard.down("s");
    await pause(5);
  }
  await page.keyboard.up("s");
  const held = await finishedSince(before, "the download of S held", 1);
  if (held.length !== 1) throw new Error(`S held for 200 repeats downloaded ${held.length} pictures`);
  // Presses of S as fast as they come: the page still answers within a second.
  before = finished.length;
  for (let i = 0; i < 50; ++i) await page.keyboard.press("s");
  await page.keyboard.press("ArrowRight");
  await waitFor("Right to answer after 50 presses of S", 1, async () =>
    !sameIndices(await canvasIndices(page, palette), shown.indices));
  console.log(`browser presenter: ${keySets} key sets typed in one go downloaded the pictures of their names; ` +
    `S held downloaded one picture; after 50 presses of S, ${finished.length - before} downloads, Right answered within a second`);

  await page.keyboard.press("Escape");
  await waitFor("the final prompt after Esc", 10, async () => sameIndices(await canvasIndices(page, palette), finalPicture.indices));
  if ((await status()) !== "") throw new Error(`the status still shows "${await status()}" at the final prompt`);
  console.log(`browser presenter: paused canvas held, Right/Left stepped, ${saved} equals the canvas, Esc reached the final prompt`);
} catch (error) {
  failure = error;
}
await finishBrowserTest({ failure, page, outputDir, shotName: "browser-presenter-at-failure.png", palette, browser,
  server, pageErrors, what: "browser presenter test" });
