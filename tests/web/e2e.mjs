// Runs the browser build in headless Chromium as a user would: pages through the
// introduction, types a speed, and compares the canvas at the pause after
// observation 1 with the reference picture, colour index by colour index.
// Usage: node e2e.mjs PAGE.html REFERENCE.png OUTPUT_DIR  (CHROMIUM, USER_DATA_DIR from the environment)
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

const [pageFile, referenceFile, outputDir] = process.argv.slice(2);
const chromium = process.env.CHROMIUM;
const userDataDir = process.env.USER_DATA_DIR;
if (!pageFile || !referenceFile || !outputDir || !chromium || !userDataDir) {
  console.error("usage: CHROMIUM=... USER_DATA_DIR=... node e2e.mjs PAGE.html REFERENCE.png OUTPUT_DIR");
  process.exit(2);
}

const width = 640;
const height = 480;
// From typing ENTER to the pause: 2002 frames of 1/60 s and the one-second hold at the turn-around.
const shortestObservation = 33;

function readPalettePng(file) {
  const bytes = fs.readFileSync(file);
  if (bytes.toString("latin1", 1, 4) !== "PNG") throw new Error(`${file} is not a PNG`);
  let at = 8;
  let header = null;
  let palette = null;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colourType: body[9], interlace: body[12] };
    } else if (type === "PLTE") {
      palette = [];
      for (let i = 0; i + 2 < body.length; i += 3) palette.push([body[i], body[i + 1], body[i + 2]]);
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  if (!header || header.colourType !== 3 || !palette || header.interlace !== 0 || ![1, 2, 4, 8].includes(header.depth))
    throw new Error(`${file}: expected a non-interlaced palette PNG`);
  const raw = zlib.inflateSync(Buffer.concat(data));
  const rowBytes = Math.ceil((header.width * header.depth) / 8);
  const indices = new Uint8Array(header.width * header.height);
  let previous = new Uint8Array(rowBytes);
  for (let y = 0; y < header.height; ++y) {
    const filter = raw[y * (rowBytes + 1)];
    const row = Uint8Array.from(raw.subarray(y * (rowBytes + 1) + 1, (y + 1) * (rowBytes + 1)));
    for (let i = 0; i < rowBytes; ++i) {
      const left = i > 0 ? row[i - 1] : 0;
      const up = previous[i];
      const upLeft = i > 0 ? previous[i - 1] : 0;
      let predictor = 0;
      if (filter === 1) predictor = left;
      else if (filter === 2) predictor = up;
      else if (filter === 3) predictor = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        predictor = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      } else if (filter !== 0) throw new Error(`${file}: bad filter ${filter} in row ${y}`);
      row[i] = (row[i] + predictor) & 0xff;
    }
    const perByte = 8 / header.depth;
    for (let x = 0; x < header.width; ++x) {
      const byte = row[Math.floor(x / perByte)];
      const shift = 8 - header.depth * ((x % perByte) + 1);
      indices[y * header.width + x] = (byte >> shift) & ((1 << header.depth) - 1);
    }
    previous = row;
  }
  return { width: header.width, height: header.height, palette, indices };
}

function writePalettePng(file, indices, palette) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (buffer) => {
    let c = 0xffffffff;
    for (const byte of buffer) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, body) => {
    const out = Buffer.alloc(12 + body.length);
    out.writeUInt32BE(body.length, 0);
    out.write(type, 4, "latin1");
    body.copy(out, 8);
    out.writeUInt32BE(crc(out.subarray(4, 8 + body.length)), 8 + body.length);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 3;
  const raw = Buffer.alloc(height * (width + 1));
  for (let y = 0; y < height; ++y) raw.set(indices.subarray(y * width, (y + 1) * width), y * (width + 1) + 1);
  const unknown = [255, 0, 255];
  fs.writeFileSync(file, Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    chunk("PLTE", Buffer.from([...palette, unknown].flat())),
    chunk("IDAT", zlib.deflateSync(raw)),
    chunk("IEND", Buffer.alloc(0)),
  ]));
}

// Rows [firstRow, firstRow + rowCount) of the canvas as colour indices of the
// reference palette; a colour outside it becomes the index palette.length.
async function canvasIndices(page, palette, firstRow = 0, rowCount = height) {
  const text = await page.evaluate(
    (colours, top, rows) => {
      const canvas = document.getElementById("screen");
      const rgba = canvas.getContext("2d").getImageData(0, top, canvas.width, rows).data;
      const lookup = new Map(colours.map(([r, g, b], i) => [(r << 16) | (g << 8) | b, i]));
      let out = "";
      for (let i = 0; i < rgba.length; i += 4) {
        const index = lookup.get((rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2]) ?? colours.length;
        out += String.fromCharCode(65 + index);
      }
      return out;
    },
    palette, firstRow, rowCount);
  return Uint8Array.from(text, (c) => c.charCodeAt(0) - 65);
}

function sameIndices(a, b) {
  return a.length === b.length && a.every((value, i) => value === b[i]);
}

// Polls until the test holds, and says so, so that a long run shows its progress.
async function waitFor(what, timeoutSeconds, test) {
  const deadline = Date.now() + timeoutSeconds * 1000;
  for (;;) {
    if (await test()) {
      console.log(`browser: seen: ${what}`);
      return;
    }
    if (Date.now() > deadline) throw new Error(`timed out after ${timeoutSeconds} s waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const reference = readPalettePng(referenceFile);
if (reference.width !== width || reference.height !== height)
  throw new Error(`${referenceFile} is ${reference.width} x ${reference.height}, not ${width} x ${height}`);

const pageBytes = fs.readFileSync(pageFile);
const server = http.createServer((request, response) => {
  const pathname = new URL(request.url, "http://localhost").pathname;
  if (pathname === "/" || pathname === "/index.html") {
    response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
    response.end(pageBytes);
  } else {
    response.writeHead(404);
    response.end();
  }
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const url = `http://127.0.0.1:${server.address().port}/`;

const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir, args });
const pageErrors = [];
let failure = null;
let page = null;
let pictureWritten = false;
try {
  page = await browser.newPage();
  page.on("pageerror", (error) => pageErrors.push(String(error)));
  page.on("console", (message) => { if (message.type() === "error") pageErrors.push(message.text()); });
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
} catch (error) {
  failure = error;
  if (page && !pictureWritten) {
    try {
      fs.mkdirSync(outputDir, { recursive: true });
      const actualFile = path.join(outputDir, "browser-at-failure.png");
      writePalettePng(actualFile, await canvasIndices(page, reference.palette), reference.palette);
      failure.message += `; the canvas then is ${actualFile}`;
    } catch {
      // The page may be gone; the failure itself is what counts.
    }
  }
} finally {
  await browser.close();
  server.close();
}
if (pageErrors.length > 0) {
  console.error(`page errors:\n  ${pageErrors.join("\n  ")}`);
  failure ??= new Error("the page reported errors");
}
if (failure) {
  console.error(`browser end-to-end test failed: ${failure.message}`);
  process.exit(1);
}
