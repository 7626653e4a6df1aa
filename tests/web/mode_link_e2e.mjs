// The page's link between normal and presenter mode, clicked in headless
// Chromium from every combination of the page's flags, with and without values:
// every other field arrives as written (a flag stays a flag, a value keeps its
// escapes), and the page there runs. Addresses the program refuses show the
// one-line message, and neither the link nor presenter mode's status line.
// Usage: node mode_link_e2e.mjs PAGE.html OUTPUT_DIR  (CHROMIUM, USER_DATA_DIR from the environment)
import { finishBrowserTest, launchChromium, servePage, waitFor, watchPageErrors } from "./browser_support.mjs";

const [pageFile, outputDir] = process.argv.slice(2);
const chromium = process.env.CHROMIUM;
const userDataDir = process.env.USER_DATA_DIR;
if (!pageFile || !outputDir || !chromium || !userDataDir) {
  console.error("usage: CHROMIUM=... USER_DATA_DIR=... node mode_link_e2e.mjs PAGE.html OUTPUT_DIR");
  process.exit(2);
}

const flags = ["window", "touch", "presenter"];
const values = [[], ["speed=%2E5"], ["scale=fit", "speed=0.5"]];
// Every subset of the flags with each set of values; presenter put first in every other one, so that it is
// taken from the start, the middle and the end of an address.
const addresses = [];
for (let subset = 0; subset < 1 << flags.length; ++subset) {
  values.forEach((valueFields, variant) => {
    let fields = flags.filter((_, i) => subset & (1 << i)).concat(valueFields);
    if (variant % 2 === 1 && fields.includes("presenter"))
      fields = ["presenter", ...fields.filter((field) => field !== "presenter")];
    addresses.push(fields.length ? "?" + fields.join("&") : "");
  });
}
addresses.push("?&touch&&window&", "?window&pr%65senter&speed=+0.5");

// The address the link leads to, worked out from the fields as written.
function otherMode(search) {
  const fields = search.replace(/^\?/, "").split("&").filter((field) => field !== "");
  const isPresenter = (field) => decodeURIComponent(field) === "presenter";
  const other = fields.some(isPresenter) ? fields.filter((field) => !isPresenter(field)) : [...fields, "presenter"];
  return other.length ? "?" + other.join("&") : "";
}

const refused = [
  ["?presenter=1", "twin-paradox: presenter takes no value"],
  ["?presenter=", "twin-paradox: presenter takes no value"],
  ["?touch=&presenter", "twin-paradox: touch takes no value"],
  ["?speed=0.5&speed=0.6", "twin-paradox: speed is given more than once"],
  ["?scale=integer&scale=fit", "twin-paradox: scale is given more than once"],
  ["?presenter&presenter", "twin-paradox: presenter is given more than once"],
  ["?speed=", "twin-paradox: speed: no number was given"],
  ["?speed=0.5%00", 'twin-paradox: speed: "0.5\\x00" is not a number'],
];

const server = await servePage(pageFile);
const browser = await launchChromium(chromium, userDataDir);
const pageErrors = [];
let failure = null;
let page = null;

// What the page shows once the program has taken its address.
async function shown() {
  return page.evaluate(() => {
    const visible = (id) => document.getElementById(id).getClientRects().length > 0;
    const link = document.getElementById("presenter-link");
    return { search: location.search, link: visible("presenter-link") ? link.textContent : null,
      status: visible("presenter-status"), message: visible("message") ? document.getElementById("message").textContent : null };
  });
}

async function settled(what) {
  let now = null;
  await waitFor(what, 30, async () => {
    now = await shown();
    return now.link !== null || now.message !== null;
  });
  return now;
}

function expectMode(now, search) {
  const presenter = search.replace(/^\?/, "").split("&").some((field) => decodeURIComponent(field) === "presenter");
  const expected = { search, link: presenter ? "normal mode" : "presenter mode: pause, step, help (H)", status: presenter, message: null };
  if (JSON.stringify(now) !== JSON.stringify(expected))
    throw new Error(`at "${search}" the page shows ${JSON.stringify(now)}, expected ${JSON.stringify(expected)}`);
}

try {
  page = await browser.newPage();
  await page.setViewport({ width: 800, height: 640, deviceScaleFactor: 1 });
  watchPageErrors(page, pageErrors);
  for (const search of addresses) {
    await page.goto(server.url + search);
    expectMode(await settled(`the page at "${search}"`), search);
    const target = otherMode(search);
    await Promise.all([page.waitForNavigation(), page.click("#presenter-link")]);
    const there = await settled(`the page the link of "${search}" leads to`);
    expectMode(there, target);
    console.log(`mode link: "${search}" -> "${there.search}"`);
  }
  for (const [search, message] of refused) {
    await page.goto(server.url + search);
    const now = await settled(`the refusal of "${search}"`);
    const expected = { search, link: null, status: false, message };
    if (JSON.stringify(now) !== JSON.stringify(expected))
      throw new Error(`at "${search}" the page shows ${JSON.stringify(now)}, expected ${JSON.stringify(expected)}`);
    console.log(`mode link: "${search}" refused with "${message}", no link, no status line`);
  }
  console.log(`mode link: ${addresses.length} addresses clicked through, ${refused.length} refused`);
} catch (error) {
  failure = error;
}
await finishBrowserTest({ failure, page, outputDir, shotName: "browser-mode-link-at-failure.png", palette: null, browser,
  server, pageErrors, what: "browser mode link test" });
