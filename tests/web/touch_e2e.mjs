// The page driven by touch alone, in headless Chromium with the DevTools
// protocol's touch events, on a phone upright and on its side and on a tablet,
// the three at once, each in a browser of its own (a page in the background of
// a browser gets no touch events):
// - a whole run at 0.5 by taps (page, page, the 0.5 button, the pause's Go on,
//   Repeat, then End at the next pause) shows the golden pictures at both pauses
//   and at the final prompt, and types exactly the keys a keyboard would;
// - at every stage the controls shown lie outside the picture and inside the
//   page, each at least 44 x 44 CSS pixels, and none is shown while the
//   animation runs;
// - a speed typed on the keypad reaches the canvas as the same key events as
//   the same speed typed on the keyboard, and the screen then shows the same;
// - without a touch the page shows no controls; with ?touch it does, and a
//   mouse click on them works;
// - at presenter mode's stage ("presenting") its buttons are shown, and they type its keys.
// Usage: node touch_e2e.mjs PAGE.html PAUSE.png FINAL.png OUTPUT_DIR  (CHROMIUM, USER_DATA_DIR from the environment)
import fs from "node:fs";
import path from "node:path";
import { canvasIndices, canvasRowsHolding, canvasShot, canvasSize, differingFromGolden, launchChromium, placement,
  readPalettePng, sameIndices, servePage, shotDifferingFromGolden, shotIndices, waitFor, writePalettePng }
  from "./browser_support.mjs";

const [pageFile, pauseFile, finalFile, outputDir] = process.argv.slice(2);
const chromium = process.env.CHROMIUM;
const userDataDir = process.env.USER_DATA_DIR;
if (!pageFile || !pauseFile || !finalFile || !outputDir || !chromium || !userDataDir) {
  console.error("usage: CHROMIUM=... USER_DATA_DIR=... node touch_e2e.mjs PAGE.html PAUSE.png FINAL.png OUTPUT_DIR");
  process.exit(2);
}

// The sizes checked are CSS pixels. The phone upright has two device pixels to
// one, so its picture fills the width at a fractional scale; three pages
// repainting at three device pixels each cost more than a small machine has.
const viewports = [
  { name: "phone-portrait", width: 390, height: 844, deviceScaleFactor: 2 },
  { name: "phone-landscape", width: 844, height: 390, deviceScaleFactor: 1 },
  { name: "tablet", width: 1024, height: 768, deviceScaleFactor: 1 },
];
const smallestTarget = 44;
// The pause lasts 3 s: a tap well before that is what ended it.
const longestTappedPause = 2.5;
const pausePicture = readPalettePng(pauseFile);
const finalPicture = readPalettePng(finalFile);
const palette = pausePicture.palette;

// Every key event that reaches the canvas, as the program's key handler sees
// it, and every stage the program has told the page of.
function recordKeyEventsAndStages() {
  window.twinKeyEvents = [];
  window.twinStages = [];
  window.addEventListener("twinstage", (event) => window.twinStages.push(event.detail));
  window.addEventListener("keydown", (event) => {
    if (event.target.id !== "screen") return;
    const { key, code, ctrlKey, shiftKey, altKey, metaKey, repeat } = event;
    window.twinKeyEvents.push({ key, code, ctrlKey, shiftKey, altKey, metaKey, repeat });
  }, { capture: true });
}

class TouchPage {
  constructor(browser, viewport, name) {
    this.browser = browser;
    this.viewport = viewport;
    this.name = name;
    this.errors = [];
  }

  async open(url, { touch = true } = {}) {
    this.page = await this.browser.newPage();
    this.page.on("pageerror", (error) => this.errors.push(String(error)));
    this.page.on("console", (message) => { if (message.type() === "error") this.errors.push(message.text()); });
    await this.page.setViewport({ ...this.viewport, isMobile: touch, hasTouch: touch });
    this.page.setDefaultNavigationTimeout(120000);
    this.session = await this.page.createCDPSession();
    await this.page.evaluateOnNewDocument(recordKeyEventsAndStages);
    await this.page.goto(url);
    return this;
  }

  stages() { return this.page.evaluate(() => window.twinStages); }
  keyEvents() { return this.page.evaluate(() => window.twinKeyEvents); }
  picture(firstRow, rowCount) { return canvasIndices(this.page, palette, firstRow, rowCount); }
  shot() { return canvasShot(this.page); }

  // Does `action`, then waits until the program has entered `stage` since.
  async leadsTo(stage, seconds, action = async () => {}) {
    const before = (await this.stages()).length;
    await action();
    await waitFor(`stage "${stage}" (${this.name})`, seconds, async () => {
      const stages = await this.stages();
      return stages.length > before && stages.at(-1) === stage;
    });
  }

  // Waits until the program is in `stage`.
  async waitForStage(stage, seconds) {
    await waitFor(`stage "${stage}" (${this.name})`, seconds, async () => (await this.stages()).at(-1) === stage);
  }

  async tapAt(x, y) {
    await this.page.bringToFront();
    await this.session.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
    await this.session.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  async centreOf(selector) {
    const box = await this.page.evaluate((s) => {
      const element = document.querySelector(s);
      if (!element || element.getClientRects().length === 0) return null;
      const r = element.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    }, selector);
    if (!box) throw new Error(`${this.name}: nothing shown for ${selector}`);
    return box;
  }

  async tap(selector) {
    const { x, y } = await this.centreOf(selector);
    await this.tapAt(x, y);
  }

  tapButton(spoken) { return this.tap(`#touch-controls button[aria-label="${spoken}"]`); }
  tapPicture() { return this.tap("#screen"); }

  // The labels of the controls shown, after checking where they lie; `pictureShown`: whether the canvas should be.
  async checkedControls(pictureShown) {
    const layout = await this.page.evaluate(() => {
      const rect = (element) => {
        const r = element.getBoundingClientRect();
        return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
      };
      const shown = [...document.querySelectorAll("#touch-controls button")]
        .filter((b) => b.getClientRects().length > 0 && getComputedStyle(b).visibility !== "hidden");
      return {
        picture: rect(document.getElementById("screen")),
        page: { right: window.innerWidth, bottom: window.innerHeight },
        buttons: shown.map((b) => ({ label: b.getAttribute("aria-label"), ...rect(b) })),
      };
    });
    const { picture, page } = layout;
    for (const b of layout.buttons) {
      const [w, h] = [b.right - b.left, b.bottom - b.top];
      if (w < smallestTarget || h < smallestTarget)
        throw new Error(`${this.name}: "${b.label}" is ${w} x ${h} CSS pixels, less than ${smallestTarget} x ${smallestTarget}`);
      const overlapX = Math.min(b.right, picture.right) - Math.max(b.left, picture.left);
      const overlapY = Math.min(b.bottom, picture.bottom) - Math.max(b.top, picture.top);
      if (overlapX > 0 && overlapY > 0)
        throw new Error(`${this.name}: "${b.label}" covers the picture (${JSON.stringify(b)}, picture ${JSON.stringify(picture)})`);
      if (b.left < 0 || b.top < 0 || b.right > page.right || b.bottom > page.bottom)
        throw new Error(`${this.name}: "${b.label}" lies outside the page (${JSON.stringify(b)})`);
    }
    if (pictureShown !== (picture.right - picture.left >= 1 && picture.bottom - picture.top >= 1))
      throw new Error(`${this.name}: the picture is ${pictureShown ? "not " : ""}shown`);
    return layout.buttons.map((b) => b.label);
  }

  async expectControls(stage, labels) {
    const shown = await this.checkedControls(stage !== "ended");
    if (JSON.stringify(shown) !== JSON.stringify(labels))
      throw new Error(`${this.name}: at stage "${stage}" the controls are ${JSON.stringify(shown)}, not ${JSON.stringify(labels)}`);
  }

  // Compares a canvas taken with `shot()` with the reference as the program scales it onto a canvas of that size.
  expectPicture(shot, reference, what) {
    const differing = shotDifferingFromGolden(shot, reference.indices, palette);
    if (differing === 0) return;
    fs.mkdirSync(outputDir, { recursive: true });
    const file = path.join(outputDir, `touch-${this.name}-${what}.png`);
    writePalettePng(file, shotIndices(shot, palette), palette, shot.width, shot.height);
    throw new Error(`${this.name}: the ${shot.width} x ${shot.height} canvas ${what} differs from the golden picture ` +
      `under the scale rule in ${differing} pixels; it is ${file}`);
  }

  // Waits until the top text row shows what it shows in the reference.
  async waitForTopRow(reference, what, seconds) {
    await waitFor(`${what} (${this.name})`, seconds, async () =>
      (await differingFromGolden(this.page, what, reference.indices, palette, { sourceRows: 16 })) === 0);
  }

  // The canvas rows that show source rows [first, first + count).
  async rowsOf(first, count) {
    const [w, h] = await canvasSize(this.page);
    const [top, rows] = canvasRowsHolding(first, count, w, h);
    return this.picture(top, rows);
  }

  // Upright the picture fills the page's width, on its side the page's height,
  // in device pixels (a tablet's 4:3 leaves no room beside it for that).
  async expectPictureFills() {
    const [w, h] = await canvasSize(this.page);
    const placed = placement(w, h);
    const upright = this.viewport.height > this.viewport.width;
    const [filled, whole] = upright ? [placed.w, this.viewport.width] : [placed.h, this.viewport.height];
    if (filled !== whole * this.viewport.deviceScaleFactor)
      throw new Error(`${this.name}: the picture is ${placed.w} x ${placed.h} device pixels on a ${w} x ${h} canvas, ` +
        `not the page's whole ${upright ? "width" : "height"}`);
  }

  async waitForChange(what, seconds) {
    const before = await this.picture();
    await waitFor(`${what} (${this.name})`, seconds, async () => !sameIndices(await this.picture(), before));
  }
}

const keypad = ["7", "8", "9", "Backspace", "4", "5", "6", "Start at 0.5", "1", "2", "3", "Start at 0.8",
  "0", "Point", "Enter", "Start at 0.99"];
const keyEvent = (key, code) => ({ key, code, ctrlKey: false, shiftKey: false, altKey: false, metaKey: false, repeat: false });
const space = keyEvent(" ", "Space");
const enter = keyEvent("Enter", "Enter");
const digit = (d) => keyEvent(d, `Digit${d}`);
const point = keyEvent(".", "Period");

async function wholeRunByTaps(browser, url, viewport) {
  const t = await new TouchPage(browser, viewport, viewport.name).open(url);
  const noControls = await t.page.evaluate(() => document.getElementById("touch-controls") === null);
  if (!noControls) throw new Error(`${t.name}: controls shown before the first touch`);

  await t.waitForStage("intro", 30);
  await t.leadsTo("intro", 10, () => t.tapPicture());
  await t.expectControls("intro", ["Next page"]);
  await t.leadsTo("speed", 10, () => t.tapPicture());
  await t.expectControls("speed", keypad);
  await t.leadsTo("running", 10, () => t.tapButton("Start at 0.5"));
  await t.expectControls("running", []);
  if (viewport.name.startsWith("phone")) await t.expectPictureFills();

  const secondsAtStart = Date.now();
  for (let repeat = 1; repeat <= 2; ++repeat) {
    // The pause lasts only 3 s: its picture is taken and its button tapped first, then they are checked.
    await t.waitForTopRow(pausePicture, `the pause of run ${repeat}`, 150);
    const pauseSeen = Date.now();
    const atPause = await t.shot();
    if (repeat === 2) {
      await t.expectControls("pause", ["End", "Go on"]);
      t.expectPicture(atPause, pausePicture, `at-pause-${repeat}`);
      break;
    }
    await t.leadsTo("running", 5, () => t.tapButton("Go on"));
    const pauseSeconds = (Date.now() - pauseSeen) / 1000;
    t.expectPicture(atPause, pausePicture, `at-pause-${repeat}`);
    if (pauseSeconds > longestTappedPause)
      throw new Error(`${t.name}: the pause ended ${pauseSeconds.toFixed(2)} s after it was seen: the tap did not end it`);
    await t.waitForTopRow(finalPicture, "the final prompt", 150);
    t.expectPicture(await t.shot(), finalPicture, "at-final-prompt");
    await t.expectControls("final", ["End", "Repeat", "New velocity"]);
    await t.leadsTo("running", 5, () => t.tapButton("Repeat"));
  }
  const runSeconds = (Date.now() - secondsAtStart) / 1000;
  await t.leadsTo("ended", 10, () => t.tapButton("End"));
  await waitFor(`the closing line (${t.name})`, 10, () => t.page.evaluate(() =>
    document.getElementById("screen").hidden && !document.getElementById("closing").hidden));
  await t.expectControls("ended", []);

  const expected = [space, space, keyEvent("Escape", "Escape"), digit("0"), point, digit("5"), enter, enter,
    keyEvent("r", "KeyR"), space];
  const typed = await t.keyEvents();
  if (JSON.stringify(typed) !== JSON.stringify(expected))
    throw new Error(`${t.name}: the taps typed ${JSON.stringify(typed)}, not ${JSON.stringify(expected)}`);
  if (t.errors.length > 0) throw new Error(`${t.name}: page errors: ${t.errors.join("; ")}`);
  await t.page.close();
  return `${t.name}: golden pictures at both pauses and the final prompt, controls outside the picture, ` +
    `two runs in ${runSeconds.toFixed(1)} s`;
}

// The same speed typed with keys in one page and with taps in another.
async function keypadTypesAsKeys(browser, url) {
  const viewport = viewports[2];
  const byKeys = await new TouchPage(browser, viewport, "typed").open(url, { touch: false });
  const byTaps = await new TouchPage(browser, viewport, "tapped").open(url);

  await byKeys.waitForStage("intro", 30);
  await byKeys.leadsTo("intro", 10, () => byKeys.page.keyboard.press("Space"));
  await byKeys.leadsTo("speed", 10, () => byKeys.page.keyboard.press("Space"));
  await byKeys.page.keyboard.type("0.4");
  await byKeys.page.keyboard.press("Backspace");
  await byKeys.page.keyboard.type("5");
  const noControls = await byKeys.page.evaluate(() => document.getElementById("touch-controls") === null);
  if (!noControls) throw new Error("typed: keys alone brought up the touch controls");

  await byTaps.waitForStage("intro", 30);
  await byTaps.leadsTo("intro", 10, () => byTaps.tapPicture());
  await byTaps.leadsTo("speed", 10, () => byTaps.tapPicture());
  for (const spoken of ["0", "Point", "4", "Backspace", "5"]) await byTaps.tapButton(spoken);
  // The keyboard's page gets the size of the tapped page's picture, so that both canvases are alike.
  const area = await byTaps.page.evaluate(() => {
    const r = document.getElementById("picture").getBoundingClientRect();
    return { width: Math.round(r.width), height: Math.round(r.height) };
  });
  await byKeys.page.setViewport({ ...viewport, ...area, isMobile: false, hasTouch: false });
  // A page in the background is not laid out again.
  await byKeys.page.bringToFront();
  await waitFor("both canvases of one size", 5, async () =>
    JSON.stringify(await canvasSize(byKeys.page)) === JSON.stringify(await canvasSize(byTaps.page)));

  const keys = await byKeys.keyEvents();
  const taps = await byTaps.keyEvents();
  const expected = [space, space, digit("0"), point, digit("4"), keyEvent("Backspace", "Backspace"), digit("5")];
  if (JSON.stringify(keys) !== JSON.stringify(expected)) throw new Error(`typed: the keys were ${JSON.stringify(keys)}`);
  if (JSON.stringify(taps) !== JSON.stringify(keys))
    throw new Error(`the taps typed ${JSON.stringify(taps)}, the keys ${JSON.stringify(keys)}`);
  // The echo of the typed line, and then the program's answer to ENTER, are the same.
  const promptRows = async (t) => t.rowsOf(7 * 16, 16);
  await waitFor("the same line on both screens", 5, async () => sameIndices(await promptRows(byKeys), await promptRows(byTaps)));
  await byKeys.leadsTo("running", 5, () => byKeys.page.keyboard.press("Enter"));
  await byTaps.leadsTo("running", 5, () => byTaps.tapButton("Enter"));
  const header = async (t) => t.rowsOf(2 * 16, 16);
  await waitFor("the header of observation 1 on both screens", 5, async () => {
    const [a, b] = [await header(byKeys), await header(byTaps)];
    return a.some((v) => v !== 0) && sameIndices(a, b);
  });
  for (const t of [byKeys, byTaps]) {
    if (t.errors.length > 0) throw new Error(`${t.name}: page errors: ${t.errors.join("; ")}`);
    await t.page.close();
  }
  return "keypad: 0 . 4 Backspace 5 ENTER tapped gives the key events and the screens of the same keys typed";
}

// A desktop page opened with ?touch shows the controls at once, and the mouse works them.
async function touchParameterOnDesktop(browser, url) {
  const t = await new TouchPage(browser, { width: 1280, height: 800, deviceScaleFactor: 1 }, "desktop-touch")
    .open(`${url}?touch`, { touch: false });
  await t.waitForStage("intro", 30);
  await t.expectControls("intro", ["Next page"]);
  const { x, y } = await t.centreOf('#touch-controls button[aria-label="Next page"]');
  await t.leadsTo("intro", 10, () => t.page.mouse.click(x, y));
  const pictureClick = await t.centreOf("#screen");
  await t.leadsTo("speed", 10, () => t.page.mouse.click(pictureClick.x, pictureClick.y));
  await t.expectControls("speed", keypad);
  if (t.errors.length > 0) throw new Error(`${t.name}: page errors: ${t.errors.join("; ")}`);
  await t.page.close();
  return "?touch: controls from the start, worked by the mouse";
}

const presenterButtons = ["Pause or resume", "Save the picture", "Step back", "Step forward", "Next phase",
  "Quarter speed", "Half speed", "Normal speed", "Double speed", "Momentary system back", "Momentary system onward"];
const presenterKeys = [keyEvent("k", "KeyK"), keyEvent("s", "KeyS"), keyEvent("ArrowLeft", "ArrowLeft"),
  keyEvent("ArrowRight", "ArrowRight"), keyEvent("PageDown", "PageDown"), digit("1"), digit("2"), digit("3"), digit("4"),
  keyEvent("[", "BracketLeft"), keyEvent("]", "BracketRight")];

// Presenter mode's buttons, on a phone on its side, during observation 1 of a
// run started by ?presenter&speed=0.5; its status line lies clear of the picture and the buttons.
async function presenterButtonsTypeItsKeys(browser, url) {
  const t = await new TouchPage(browser, viewports[1], "presenter").open(`${url}?presenter&speed=0.5&touch`);
  await t.waitForStage("presenting", 60);
  await t.expectControls("presenting", presenterButtons);
  const overlaps = await t.page.evaluate(() => {
    const status = document.getElementById("presenter-status");
    const s = status.getBoundingClientRect();
    const covered = [document.getElementById("screen"), ...document.querySelectorAll("#touch-controls button")]
      .filter((e) => e.getClientRects().length > 0)
      .filter((e) => {
        const r = e.getBoundingClientRect();
        return Math.min(r.right, s.right) > Math.max(r.left, s.left) && Math.min(r.bottom, s.bottom) > Math.max(r.top, s.top);
      });
    return { text: status.textContent, inPage: s.left >= 0 && s.right <= innerWidth && s.bottom <= innerHeight,
      covered: covered.map((e) => e.getAttribute("aria-label") ?? e.id) };
  });
  if (!overlaps.text || !overlaps.inPage || overlaps.covered.length > 0)
    throw new Error(`presenter: the status line ${JSON.stringify(overlaps)} is not clear of the picture and the buttons`);
  for (const spoken of presenterButtons) await t.tapButton(spoken);
  const typed = await t.keyEvents();
  if (JSON.stringify(typed) !== JSON.stringify(presenterKeys))
    throw new Error(`presenter: the buttons typed ${JSON.stringify(typed)}, not ${JSON.stringify(presenterKeys)}`);
  if (t.errors.length > 0) throw new Error(`${t.name}: page errors: ${t.errors.join("; ")}`);
  await t.page.close();
  return "presenter: its buttons type its keys";
}

const server = await servePage(pageFile);
const browsers = [];
// Runs one check in a browser of its own.
async function inBrowser(name, check) {
  const browser = await launchChromium(chromium, path.join(userDataDir, name));
  browsers.push(browser);
  return check(browser, server.url);
}
const started = Date.now();
let failed = false;
try {
  // The short checks one after another, beside the three whole runs.
  const shortChecks = async () => {
    const outcomes = [];
    for (const [name, check] of [["keypad", keypadTypesAsKeys], ["desktop", touchParameterOnDesktop],
      ["presenter", presenterButtonsTypeItsKeys]])
      outcomes.push(await inBrowser(name, check).then((value) => ({ status: "fulfilled", value }),
        (reason) => ({ status: "rejected", reason })));
    return outcomes;
  };
  const wholeRuns = viewports.map((viewport) =>
    inBrowser(viewport.name, (browser, url) => wholeRunByTaps(browser, url, viewport)));
  const [shortOutcomes, ...runOutcomes] = await Promise.all([shortChecks(), ...wholeRuns.map((run) =>
    run.then((value) => ({ status: "fulfilled", value }), (reason) => ({ status: "rejected", reason })))]);
  for (const outcome of [...runOutcomes, ...shortOutcomes]) {
    if (outcome.status === "fulfilled") console.log(`touch: ${outcome.value}`);
    else {
      failed = true;
      console.error(`touch test failed: ${outcome.reason?.message ?? outcome.reason}`);
    }
  }
} finally {
  await Promise.all(browsers.map((browser) => browser.close()));
  server.close();
}
console.log(`touch: ${((Date.now() - started) / 1000).toFixed(1)} s in all`);
if (failed) process.exit(1);
