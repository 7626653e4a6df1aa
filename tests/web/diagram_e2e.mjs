// The page with ?diagram: the diagram's canvas beside the picture as the
// program's rule places it, level with it, on wide pages and a phone on its
// side, and below it on a phone held upright; drawn in the screen's colours and
// not left black; hidden without ?diagram.
// Usage: node diagram_e2e.mjs PAGE.html OUTPUT_DIR  (CHROMIUM, USER_DATA_DIR from the environment)
import { finishBrowserTest, launchChromium, placement, servePage, waitFor, watchPageErrors } from "./browser_support.mjs";

const [pageFile, outputDir] = process.argv.slice(2);
const chromium = process.env.CHROMIUM;
const userDataDir = process.env.USER_DATA_DIR;
if (!pageFile || !outputDir || !chromium || !userDataDir) {
  console.error("usage: CHROMIUM=... USER_DATA_DIR=... node diagram_e2e.mjs PAGE.html OUTPUT_DIR");
  process.exit(2);
}

// Width, height, phone, where the diagram goes.
const cases = [[1920, 1080, false, "beside"], [1280, 720, false, "beside"], [844, 390, true, "beside"],
  [390, 844, true, "below"]];
// The canvases are whole CSS pixels, rounded from their areas' sizes.
const rounding = 1;

function layoutOf(page) {
  return page.evaluate(() => {
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const canvas = document.getElementById("screen");
    const diagram = document.getElementById("diagram");
    const pixels = diagram.getContext("2d").getImageData(0, 0, diagram.width, diagram.height).data;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4) colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    return {
      canvas: { ...box(canvas), pixelWidth: canvas.width, pixelHeight: canvas.height, ratio: window.devicePixelRatio },
      diagram: diagram.hidden ? null : { ...box(diagram), pixelWidth: diagram.width, pixelHeight: diagram.height },
      colours: [...colours],
      page: { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight },
    };
  });
}

function pictureRect({ canvas }) {
  const placed = placement(canvas.pixelWidth, canvas.pixelHeight);
  const toCss = (v) => v / canvas.ratio;
  return { left: canvas.left + toCss(placed.x), top: canvas.top + toCss(placed.y),
    right: canvas.left + toCss(placed.x + placed.w), bottom: canvas.top + toCss(placed.y + placed.h) };
}

const near = (a, b) => Math.abs(a - b) <= rounding;
const palette = new Set([0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa, 0x555555,
  0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff]);

function faultsOf(layout, where) {
  const faults = [];
  const picture = pictureRect(layout);
  const d = layout.diagram;
  if (!d) return ["the diagram is hidden"];
  if (d.pixelWidth !== 320 || d.pixelHeight !== 480) faults.push(`the diagram has ${d.pixelWidth} x ${d.pixelHeight} pixels`);
  if (d.left < 0 || d.top < 0 || d.right > layout.page.width + rounding || d.bottom > layout.page.height + rounding)
    faults.push(`the diagram lies outside the page: ${JSON.stringify(d)}`);
  // As tall as the picture beside it, as wide as half of it below it: one scale for both.
  if (where === "beside") {
    if (!near(d.left, picture.right)) faults.push(`the diagram starts at x ${d.left}, the picture ends at ${picture.right}`);
    if (!near(d.top, picture.top) || !near(d.bottom, picture.bottom))
      faults.push(`the diagram spans y ${d.top} to ${d.bottom}, the picture ${picture.top} to ${picture.bottom}`);
  } else {
    if (!near(d.top, picture.bottom)) faults.push(`the diagram starts at y ${d.top}, the picture ends at ${picture.bottom}`);
    if (!near(d.width * 2, picture.right - picture.left))
      faults.push(`the diagram is ${d.width} wide below a picture ${picture.right - picture.left} wide`);
    if (!near((d.left + d.right) / 2, (picture.left + picture.right) / 2)) faults.push("the diagram is not centred below the picture");
  }
  if (!layout.colours.every((c) => palette.has(c))) faults.push(`the diagram has colours off the palette: ${layout.colours}`);
  if (!layout.colours.some((c) => c !== 0)) faults.push("the diagram is all black");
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
  for (const [width, height, phone, where] of cases) {
    await page.setViewport({ width, height, deviceScaleFactor: 1, isMobile: phone, hasTouch: phone });
    await page.goto(`${server.url}?diagram&speed=0.5`);
    let layout = null;
    await waitFor(`the diagram ${where} the picture at ${width} x ${height}`, 30, async () => {
      layout = await layoutOf(page);
      return faultsOf(layout, where).length === 0;
    }).catch((error) => {
      throw new Error(`${error.message}: ${faultsOf(layout, where).join("; ")}`);
    });
  }
  await page.goto(`${server.url}?speed=0.5`);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  if ((await layoutOf(page)).diagram) throw new Error("the diagram is shown without ?diagram");
} catch (error) {
  failure = error;
}
await finishBrowserTest({ failure, page, outputDir, shotName: "diagram-failure.png", palette: null, browser, server,
  pageErrors, what: "diagram page test" });
console.log("diagram page test: beside the picture on wide pages and a phone on its side, below it upright");
