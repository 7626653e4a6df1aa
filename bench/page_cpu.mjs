// The page's CPU beside the yardstick: the page at ?speed=0.5 (observation 1 at
// once) and the full-canvas yardstick, each in a headless Chromium of its own,
// at the same time and the same size, which started first alternating by round.
// Over the same seconds of observation 1 it reads each browser's renderer and
// GPU processes' CPU from /proc, and each page's own work per frame: for the
// page, from each timer that ends a wait of the program to the next wait it
// begins (its JavaScript and WebAssembly), for the yardstick each animation
// frame's callback, both from performance.now().
// Usage: node page_cpu.mjs PAGE.html YARDSTICK.html ROUNDS SECONDS  (CHROMIUM, USER_DATA_DIR from the environment)
import fs from "node:fs";
import { launchChromium, servePage, waitFor } from "./browser_support.mjs";

const [pageFile, yardstickFile, roundsText, secondsText] = process.argv.slice(2);
const chromium = process.env.CHROMIUM;
const userDataDir = process.env.USER_DATA_DIR;
if (!pageFile || !yardstickFile || !chromium || !userDataDir) {
  console.error("usage: CHROMIUM=... USER_DATA_DIR=... node page_cpu.mjs PAGE.html YARDSTICK.html [ROUNDS [SECONDS]]");
  process.exit(2);
}
const rounds = Number(roundsText ?? 3);
const seconds = Number(secondsText ?? 25);
const [viewWidth, viewHeight] = [1280, 720];
const framesPerSecond = 60;
const ticksPerSecond = 100;

// CPU seconds of every process below `root` whose command line has `--type=TYPE`.
function cpuOfType(root, type) {
  const children = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "latin1");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const parent = Number(fields[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push({ pid: Number(entry), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {
      // The process ended while being read.
    }
  }
  let ticks = 0;
  const visit = (pid) => {
    for (const child of children.get(pid) ?? []) {
      try {
        if (fs.readFileSync(`/proc/${child.pid}/cmdline`, "latin1").includes(`--type=${type}`)) ticks += child.ticks;
      } catch {
        // Ended meanwhile.
      }
      visit(child.pid);
    }
  };
  visit(root);
  return ticks / ticksPerSecond;
}

async function open(name, url, profile) {
  const browser = await launchChromium(chromium, profile);
  const page = await browser.newPage();
  await page.setViewport({ width: viewWidth, height: viewHeight, deviceScaleFactor: 1 });
  await page.evaluateOnNewDocument(timeOwnWork);
  await page.goto(url);
  return { name, browser, page, pid: browser.process().pid };
}

// In the page before its scripts: window.ownWork adds up the milliseconds its
// timers' callbacks run until the next timer is set (the program's waits set
// one each), and the animation frames' callbacks.
function timeOwnWork() {
  window.ownWork = 0;
  let started = null;
  const plainTimeout = window.setTimeout.bind(window);
  window.setTimeout = (callback, ...rest) => {
    if (started !== null) window.ownWork += performance.now() - started;
    started = null;
    if (typeof callback !== "function") return plainTimeout(callback, ...rest);
    return plainTimeout(() => { started = performance.now(); callback(); }, ...rest);
  };
  const plainFrame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => plainFrame((time) => {
    const start = performance.now();
    callback(time);
    window.ownWork += performance.now() - start;
  });
}

async function sample(side) {
  const script = await side.page.evaluate(() => window.ownWork);
  return { script, renderer: cpuOfType(side.pid, "renderer"), gpu: cpuOfType(side.pid, "gpu-process"), at: Date.now() };
}

const program = await servePage(pageFile);
const yardstick = await servePage(yardstickFile);
const results = [];
try {
  for (let round = 0; round < rounds; ++round) {
    const starts = [["page", `${program.url}?speed=0.5`], ["yardstick", yardstick.url]];
    if (round % 2 === 1) starts.reverse();
    const sides = [];
    for (const [name, url] of starts) sides.push(await open(name, url, `${userDataDir}/${name}-${round}`));
    const page = sides.find((s) => s.name === "page");
    // ?speed= starts observation 1 without a stage of its own: the page says "running" or nothing until the pause.
    const observing = () => page.page.evaluate(() => (document.documentElement.dataset.stage ?? "running") === "running");
    await waitFor("the program's first picture", 30, () => page.page.evaluate(() => typeof Module !== "undefined" &&
      Module.calledRun === true));
    await new Promise((resolve) => setTimeout(resolve, 1500));
    const before = await Promise.all(sides.map(sample));
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
    const after = await Promise.all(sides.map(sample));
    if (!(await observing()))
      throw new Error("observation 1 ended before the measurement did");
    const figures = {};
    sides.forEach((side, i) => {
      const elapsed = (after[i].at - before[i].at) / 1000;
      figures[side.name] = {
        renderer: (after[i].renderer - before[i].renderer) / elapsed,
        gpu: (after[i].gpu - before[i].gpu) / elapsed,
        scriptPerFrame: (after[i].script - before[i].script) / (elapsed * framesPerSecond),
      };
    });
    const { page: p, yardstick: y } = figures;
    const line = {
      round: round + 1, first: starts[0][0],
      pageRenderer: p.renderer, yardstickRenderer: y.renderer, ratio: p.renderer / y.renderer,
      ratioWithGpu: (p.renderer + p.gpu) / (y.renderer + y.gpu),
      pageScriptMs: p.scriptPerFrame, yardstickScriptMs: y.scriptPerFrame,
    };
    results.push(line);
    console.log(`round ${line.round} (${line.first} first): renderer ${(100 * p.renderer).toFixed(1)} % vs ` +
      `${(100 * y.renderer).toFixed(1)} % of a core, ratio ${line.ratio.toFixed(3)} ` +
      `(${line.ratioWithGpu.toFixed(3)} with the GPU process); script ${p.scriptPerFrame.toFixed(3)} ms a frame ` +
      `(yardstick ${y.scriptPerFrame.toFixed(3)} ms)`);
    await Promise.all(sides.map((s) => s.browser.close()));
  }
} finally {
  program.close();
  yardstick.close();
}
const range = (key, digits) => {
  const values = results.map((r) => r[key]);
  return `${Math.min(...values).toFixed(digits)} to ${Math.max(...values).toFixed(digits)}`;
};
console.log(`page ÷ yardstick, renderer CPU: ${range("ratio", 3)}; with the GPU process: ${range("ratioWithGpu", 3)}`);
console.log(`page's own script and WebAssembly: ${range("pageScriptMs", 3)} ms a frame`);
