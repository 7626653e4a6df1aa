// The page's own controls and presenter mode's status, on a tablet, a wide
// screen and a phone upright and on its side, in normal mode, presenter mode
// and with the touch controls:
// - the full screen button and the mode link never lie over the picture (as the
//   program's scale rule places it) unless hidden, nor each other or a touch
//   button; hidden ones show while the pointer moves and fade when it rests;
// - every control is at least 44 x 44 CSS pixels and inside the page, and
//   takes no pinch or pan (touch-action none or manipulation);
// - the status lies whole inside the page, clear of the picture and the touch
//   buttons, wrapped rather than cut;
// - the keyboard's hint is gone in a run that needs no key (?speed=).
// Usage: node page_controls_e2e.mjs PAGE.html OUTPUT_DIR  (CHROMIUM, USER_DATA_DIR from the environment)
import { finishBrowserTest, launchChromium, placement, servePage, waitFor, watchPageErrors } from "./browser_support.mjs";

const [pageFile, outputDir] = process.argv.slice(2);
const chromium = process.env.CHROMIUM;
const userDataDir = process.env.USER_DATA_DIR;
if (!pageFile || !outputDir || !chromium || !userDataDir) {
  console.error("usage: CHROMIUM=... USER_DATA_DIR=... node page_controls_e2e.mjs PAGE.html OUTPUT_DIR");
  process.exit(2);
}

const viewports = [[1024, 768], [1280, 720], [390, 844], [844, 390]];
// The address and the stage it settles in: the introduction waits for a key, ?speed= runs at once.
const addresses = [["", "intro"], ["?presenter&speed=0.5", "presenting"], ["?touch", "intro"],
  ["?presenter&touch&speed=0.5", "presenting"]];
const smallestTarget = 44;
const pageControls = ["fullscreen", "presenter-link"];

// What the page shows: the picture's rectangle in CSS pixels under the program's
// rule, and each control's and the status's box and style.
function layoutOf(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const box = (e) => {
      const r = e.getBoundingClientRect();
      const style = getComputedStyle(e);
      return { id: e.id || e.getAttribute("aria-label"), left: r.left, top: r.top, right: r.right, bottom: r.bottom,
        opacity: Number(style.opacity), pointerEvents: style.pointerEvents, touchAction: style.touchAction };
    };
    const shown = (e) => e.getClientRects().length > 0;
    const status = document.getElementById("presenter-status");
    return {
      canvas: { ...box(canvas), width: canvas.width, height: canvas.height, ratio: window.devicePixelRatio },
      page: { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight },
      controls: ["fullscreen", "presenter-link"].map((id) => document.getElementById(id)).filter(shown).map(box),
      buttons: [...document.querySelectorAll("#touch-controls button")].filter(shown).map(box),
      status: shown(status) ? { ...box(status), text: status.textContent, scrollWidth: status.scrollWidth,
        clientWidth: status.clientWidth } : null,
      hint: getComputedStyle(document.getElementById("hint")).display !== "none",
    };
  });
}

function pictureRect({ canvas }) {
  const placed = placement(canvas.width, canvas.height);
  const toCss = (v) => v / canvas.ratio;
  return { left: canvas.left + toCss(placed.x), top: canvas.top + toCss(placed.y),
    right: canvas.left + toCss(placed.x + placed.w), bottom: canvas.top + toCss(placed.y + placed.h) };
}

// Whether a and b share more than `slack` pixels across and down.
const meets = (a, b, slack = 0) => Math.min(a.right, b.right) - Math.max(a.left, b.left) > slack &&
  Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > slack;
// The canvas is whole CSS pixels, rounded from its area's size: it may run half a pixel past it.
const canvasRounding = 0.5;
const inside = (r, page) => r.left >= 0 && r.top >= 0 && r.right <= page.width && r.bottom <= page.height;
const hidden = (control) => control.opacity === 0 && control.pointerEvents === "none";

// What is wrong with the layout, one line each.
function faultsOf(layout, presenter) {
  const faults = [];
  const picture = pictureRect(layout);
  const stillTouchActions = ["none", "manipulation"];
  if (!stillTouchActions.includes(layout.canvas.touchAction)) faults.push(`the canvas has touch-action ${layout.canvas.touchAction}`);
  if (layout.controls.length !== pageControls.length) faults.push(`controls shown: ${layout.controls.map((c) => c.id)}`);
  for (const control of [...layout.controls, ...layout.buttons]) {
    const [w, h] = [control.right - control.left, control.bottom - control.top];
    if (w < smallestTarget || h < smallestTarget) faults.push(`${control.id} is ${w} x ${h}`);
    if (!inside(control, layout.page)) faults.push(`${control.id} lies outside the page: ${JSON.stringify(control)}`);
    if (!stillTouchActions.includes(control.touchAction)) faults.push(`${control.id} has touch-action ${control.touchAction}`);
  }
  for (const control of layout.controls)
    if (!hidden(control) && meets(control, picture))
      faults.push(`${control.id} covers the picture: ${JSON.stringify(control)}, picture ${JSON.stringify(picture)}`);
  // Hidden ones too: they show with a touch.
  layout.controls.forEach((control, i) => {
    for (const other of [...layout.controls.slice(i + 1), ...layout.buttons])
      if (meets(control, other)) faults.push(`${control.id} meets ${other.id}`);
  });
  const { status } = layout;
  if (presenter !== (status !== null)) faults.push(`the status is ${status ? "" : "not "}shown`);
  if (status) {
    if (status.text === "") faults.push("the status is empty");
    if (!inside(status, layout.page)) faults.push(`the status lies outside the page: ${JSON.stringify(status)}`);
    if (status.scrollWidth > status.clientWidth)
      faults.push(`the status "${status.text}" is cut: ${status.scrollWidth} wide in ${status.clientWidth}`);
    if (meets(status, picture, canvasRounding)) faults.push(`the status ${JSON.stringify(status)} meets the picture`);
    for (const other of [...layout.buttons, ...layout.controls.filter((c) => !hidden(c))])
      if (meets(status, other)) faults.push(`the status ${JSON.stringify(status)} meets ${other.id}`);
  }
  return faults;
}

const server = await servePage(pageFile);
const browser = await launchChromium(chromium, userDataDir);
const pageErrors = [];
let failure = null;
let page = null;
try {
  page = await browser.newPage();
  watchPageErrors(page, pageErrors);
  await page.evaluateOnNewDocument(() => {
    window.twinStages = [];
    window.addEventListener("twinstage", (event) => window.twinStages.push(event.detail));
  });
  const hiddenSeen = new Set();
  for (const [width, height] of viewports) {
    await page.setViewport({ width, height, deviceScaleFactor: 1 });
    for (const [address, stage] of addresses) {
      const where = `${width} x ${height} "${address}"`;
      await page.goto(server.url + address);
      await waitFor(`stage "${stage}" at ${where}`, 30, () => page.evaluate((s) => window.twinStages.at(-1) === s, stage));
      const presenter = address.includes("presenter");
      let faults = [];
      let layout = null;
      try {
        // Hidden controls fade out; the status gets its text with the program's first picture.
        await waitFor(`the page's layout at ${where}`, 5, async () => {
          layout = await layoutOf(page);
          faults = faultsOf(layout, presenter);
          return faults.length === 0;
        });
      } catch {
        throw new Error(`at ${where}: ${faults.join("; ")}`);
      }
      if (address.includes("speed=") && layout.hint) throw new Error(`at ${where} the hint is shown though no key is needed`);
      const placed = layout.controls.map((c) => `${c.id} ${hidden(c) ? "hidden" : `at ${c.left},${c.top}`}`);
      for (const control of layout.controls.filter(hidden)) hiddenSeen.add(control.id);
      console.log(`page controls: ${where}: ${placed.join(", ")}` +
        (layout.status ? `; status ${layout.status.right - layout.status.left} x ${layout.status.bottom - layout.status.top}` : ""));

      // A hidden control shows while the pointer moves and fades once it rests.
      if (layout.controls.some(hidden) && address === "") {
        const ids = layout.controls.filter(hidden).map((c) => c.id);
        await page.mouse.move(width / 2, height / 2);
        await page.mouse.move(width / 2 + 10, height / 2 + 10);
        const opacities = async () => (await layoutOf(page)).controls.filter((c) => ids.includes(c.id));
        await waitFor(`${ids} shown after the pointer moved at ${where}`, 1, async () =>
          (await opacities()).every((c) => c.opacity > 0.5 && c.pointerEvents !== "none"));
        await waitFor(`${ids} hidden again once the pointer rests at ${where}`, 6, async () =>
          (await opacities()).every(hidden));
      }
    }
  }
  // The wide screen has room beside the picture, and 1024 x 768 has none: both ways are taken.
  if (hiddenSeen.size === 0) throw new Error("no control was ever hidden over the picture");
  console.log(`page controls: ${viewports.length * addresses.length} layouts checked`);
} catch (error) {
  failure = error;
}
await finishBrowserTest({ failure, page, outputDir, shotName: "browser-page-controls-at-failure.png", palette: null,
  browser, server, pageErrors, what: "browser page controls test" });
