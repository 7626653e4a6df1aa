// Types the shared key list (tests/data/key_presses.tsv) into the key-log page
// in headless Chromium, as real key events where the browser's keyboard has
// the key and as dispatched events for characters of other layouts, and
// compares what the page's key handling queued with the list.
// Usage: node key_list.mjs KEY_LOG_PAGE.html KEY_LIST.tsv  (CHROMIUM, USER_DATA_DIR from the environment)
import fs from "node:fs";
import { launchChromium, servePage } from "./browser_support.mjs";

const [pageFile, listFile] = process.argv.slice(2);
const chromium = process.env.CHROMIUM;
const userDataDir = process.env.USER_DATA_DIR;
if (!pageFile || !listFile || !chromium || !userDataDir) {
  console.error("usage: CHROMIUM=... USER_DATA_DIR=... node key_list.mjs KEY_LOG_PAGE.html KEY_LIST.tsv");
  process.exit(2);
}

const presses = fs.readFileSync(listFile, "utf8").split("\n")
  .filter((line) => line && !line.startsWith("#"))
  .map((line) => {
    const [key, modifiers, queued] = line.split("\t");
    const held = modifiers === "-" ? [] : modifiers.split("+");
    return { key, held, queued: queued === "-" ? [] : [queued] };
  });
const modifierKey = { shift: "Shift", ctrl: "Control", alt: "Alt" };

const server = await servePage(pageFile);
const browser = await launchChromium(chromium, userDataDir);
let failures = [];
try {
  // A fresh tab: no history for Alt+Left to go back to.
  const page = await browser.newPage();
  const pageErrors = [];
  page.on("pageerror", (error) => pageErrors.push(String(error)));
  await page.goto(server.url);
  await page.waitForFunction(() => Array.isArray(globalThis.Module?.twinKeyLog), { timeout: 30000 });
  const logged = () => page.evaluate(() => Module.twinKeyLog.length);
  // Characters that the browser's own (US) keyboard cannot type reach the canvas as the events another layout makes.
  const typable = (key) => key === "Space" || key.length > 1 || key.charCodeAt(0) < 0x80;
  for (const press of presses) {
    const before = await logged();
    if (typable(press.key)) {
      for (const held of press.held) await page.keyboard.down(modifierKey[held]);
      // A letter by its key, so that Shift gives its capital as a keyboard does.
      await page.keyboard.press(/^[a-z]$/.test(press.key) ? `Key${press.key.toUpperCase()}` : press.key);
      for (const held of [...press.held].reverse()) await page.keyboard.up(modifierKey[held]);
    } else {
      await page.evaluate((key) => {
        const canvas = document.getElementById("screen");
        for (const type of ["keydown", "keyup"])
          canvas.dispatchEvent(new KeyboardEvent(type, { key, bubbles: true, cancelable: true }));
      }, press.key);
    }
    // The page takes keys between its waits; a press that queues nothing is given the time a key would take.
    const deadline = Date.now() + (press.queued.length ? 5000 : 200);
    while ((await logged()) < before + press.queued.length && Date.now() < deadline)
      await new Promise((resolve) => setTimeout(resolve, 10));
    const queued = await page.evaluate((from) => Module.twinKeyLog.slice(from), before);
    const name = [...press.held, press.key].join("+");
    if (JSON.stringify(queued) !== JSON.stringify(press.queued))
      failures.push(`${name}: queued ${JSON.stringify(queued)}, the list says ${JSON.stringify(press.queued)}`);
  }
  failures.push(...pageErrors.map((error) => `page error: ${error}`));
  if (failures.length === 0) console.log(`browser: the ${presses.length} presses of the key list queue what the list says`);
} catch (error) {
  failures.push(String(error));
} finally {
  await browser.close();
  server.close();
}
if (failures.length > 0) {
  console.error(`browser key list test failed:\n  ${failures.join("\n  ")}`);
  process.exit(1);
}
