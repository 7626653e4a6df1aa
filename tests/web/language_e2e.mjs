// The page in another language: ?lang=de shows the German title screen (the
// golden picture of the native tests) and the page's own texts in German; a
// browser whose first language is German gets it without ?lang, and ?lang=en
// is English there; an unknown code is refused in one line. The browser itself
// is English (launchChromium).
// Usage: node language_e2e.mjs PAGE.html TITLE-DE.png OUTPUT_DIR  (CHROMIUM, USER_DATA_DIR from the environment)
import { differingFromGolden, finishBrowserTest, height, launchChromium, readPalettePng, servePage, waitFor,
  watchPageErrors, width } from "./browser_support.mjs";

const [pageFile, titleFile, outputDir] = process.argv.slice(2);
const chromium = process.env.CHROMIUM;
const userDataDir = process.env.USER_DATA_DIR;
if (!pageFile || !titleFile || !outputDir || !chromium || !userDataDir) {
  console.error("usage: CHROMIUM=... USER_DATA_DIR=... node language_e2e.mjs PAGE.html TITLE-DE.png OUTPUT_DIR");
  process.exit(2);
}
const title = readPalettePng(titleFile);
const server = await servePage(pageFile);
const pageErrors = [];
let failure = null;
let page = null;
let browser = null;

// The page's language and texts once the program has taken the address.
async function texts() {
  await waitFor("the program to take the address", 30, () =>
    page.evaluate(() => document.documentElement.dataset.stage !== undefined ||
      !document.getElementById("message").hidden));
  return page.evaluate(() => ({ lang: document.documentElement.lang, hint: document.getElementById("hint").textContent,
    link: document.getElementById("presenter-link").textContent, title: document.title,
    message: document.getElementById("message").hidden ? null : document.getElementById("message").textContent }));
}

function expect(what, now, wanted) {
  for (const [key, value] of Object.entries(wanted))
    if (now[key] !== value) throw new Error(`${what}: ${key} is ${JSON.stringify(now[key])}, expected ${JSON.stringify(value)}`);
  console.log(`language: ${what}: ${JSON.stringify(now)}`);
}

const german = { lang: "de", hint: "Ins Bild klicken, dann tippen", link: "Vorführmodus: Pause, Einzelbilder, Hilfe (H)",
  title: "SOLVARiMEX: das ZWILLINGSPARADOXON", message: null };
const english = { lang: "en", hint: "Click the picture, then type", link: "presenter mode: pause, step, help (H)",
  title: "SOLVARiMEX: the TWIN PARADOX", message: null };

try {
  browser = await launchChromium(chromium, userDataDir);
  page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1 });
  watchPageErrors(page, pageErrors);
  await page.goto(server.url + "?lang=de");
  expect("?lang=de in an English browser", await texts(), german);
  await page.keyboard.press("a");
  await page.keyboard.press("b");
  await waitFor("the German title screen with the speed prompt", 30, async () =>
    (await differingFromGolden(page, "title-de", title.indices, title.palette)) === 0);
  console.log("language: ?lang=de shows the German title screen, pixel for pixel");
  await page.goto(server.url + "?lang=xx");
  const refused = await texts();
  if (!refused.message?.startsWith('twin-paradox: lang: "xx" is not a language of the program (en, '))
    throw new Error(`?lang=xx shows ${JSON.stringify(refused)}`);
  console.log(`language: ?lang=xx refused: ${refused.message}`);
  // A browser whose languages are German first: headless Chromium takes no
  // --lang for them, so the page's navigator says so itself.
  page = await browser.newPage();
  watchPageErrors(page, pageErrors);
  await page.evaluateOnNewDocument(() =>
    Object.defineProperty(navigator, "languages", { get: () => ["de-DE", "de", "en-US", "en"] }));
  await page.goto(server.url);
  expect("a German browser", await texts(), german);
  await page.goto(server.url + "?lang=en");
  // English is the page as it is written, with no language set by the program.
  expect("?lang=en in a German browser", await texts(), { ...english, lang: "en" });
} catch (error) {
  failure = error;
}
await finishBrowserTest({ failure, page, outputDir, shotName: "browser-language-at-failure.png", palette: title.palette,
  browser, server, pageErrors, what: "browser language test" });
