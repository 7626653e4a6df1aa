// What the browser tests share: palette PNGs read and written as colour
// indices, the canvas read back as indices, polling, the page served over
// HTTP and headless Chromium or Firefox started.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

export const width = 640;
export const height = 480;

export function readPalettePng(file) {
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

// Colour indices of a picture `w` x `h` (the raster's size when absent) as a palette PNG.
export function writePalettePng(file, indices, palette, w = width, h = height) {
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
  header.writeUInt32BE(w, 0);
  header.writeUInt32BE(h, 4);
  header[8] = 8;
  header[9] = 3;
  const raw = Buffer.alloc(h * (w + 1));
  for (let y = 0; y < h; ++y) raw.set(indices.subarray(y * w, (y + 1) * w), y * (w + 1) + 1);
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
export async function canvasIndices(page, palette, firstRow = 0, rowCount = height) {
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

export function sameIndices(a, b) {
  return a.length === b.length && a.every((value, i) => value === b[i]);
}

// Polls until the test holds, and says so, so that a long run shows its progress.
export async function waitFor(what, timeoutSeconds, test) {
  const deadline = Date.now() + timeoutSeconds * 1000;
  for (;;) {
    if (await test()) {
      console.log(`seen: ${what}`);
      return;
    }
    if (Date.now() > deadline) throw new Error(`timed out after ${timeoutSeconds} s waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Serves the page at / (with any query) on a free local port.
export async function servePage(pageFile) {
  const pageBytes = fs.readFileSync(pageFile);
  const server = http.createServer((request, response) => {
    const { pathname } = new URL(request.url, "http://localhost");
    if (pathname === "/" || pathname === "/index.html") {
      response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
      response.end(pageBytes);
    } else {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

// The browser's languages (navigator.languages) are English whatever the tester's locale.
export function launchChromium(chromium, userDataDir) {
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--lang=en-US"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const env = { ...process.env, LANG: "C.UTF-8", LANGUAGE: "en_US" };
  delete env.LC_ALL;
  // A loaded machine may keep a page from answering for minutes; the tests' own waits tell what took too long.
  return puppeteer.launch({ executablePath: chromium, headless: true, userDataDir, args, env, protocolTimeout: 600000 });
}

// The engine that in_browser.sh chose: "chromium" or "firefox".
export function browserEngine() {
  const engine = process.env.BROWSER;
  if (engine !== "chromium" && engine !== "firefox") throw new Error(`BROWSER is "${engine}", not chromium or firefox`);
  return engine;
}

// The chosen engine, headless, on the profile folder that in_browser.sh made
// fresh. Puppeteer drives Firefox through WebDriver BiDi, with no driver of its own.
export function launchBrowser() {
  const { BROWSER_PATH: executablePath, USER_DATA_DIR: userDataDir } = process.env;
  if (!executablePath || !userDataDir) throw new Error("BROWSER_PATH and USER_DATA_DIR must name the browser and its profile");
  if (browserEngine() === "chromium") return launchChromium(executablePath, userDataDir);
  return puppeteer.launch({ browser: "firefox", executablePath, headless: true, userDataDir, protocolTimeout: 600000 });
}

// The program's scale rule and sharp scaler, written out again: where the
// picture goes on a canvas of that many device pixels (mode "auto", "integer" or "fit").
export function placement(canvasWidth, canvasHeight, mode = "auto") {
  const centred = (w, h) => {
    w = Math.min(Math.max(w, 1), Math.max(1, canvasWidth));
    h = Math.min(Math.max(h, 1), Math.max(1, canvasHeight));
    return { x: Math.floor((canvasWidth - w) / 2), y: Math.floor((canvasHeight - h) / 2), w, h };
  };
  const fraction = Math.min(canvasWidth / width, canvasHeight / height);
  const whole = Math.min(Math.floor(canvasWidth / width), Math.floor(canvasHeight / height));
  if (mode === "fit" || whole < 1) {
    if (mode === "integer") return centred(Math.trunc(width * fraction), Math.trunc(height * fraction));
    return centred(Math.round(width * fraction), Math.round(height * fraction));
  }
  if (mode === "auto" && height * whole < 0.85 * canvasHeight)
    return centred(Math.round(width * fraction), Math.round(height * fraction));
  return centred(width * whole, height * whole);
}

// For each output column or row: the source pixel it starts in and that
// pixel's share of it in 256ths.
function steps(n, d) {
  return Array.from({ length: d }, (_, out) => {
    const source = Math.floor((out * n) / d);
    const inside = (source + 1) * d - out * n;
    return { source, weight: inside >= n ? 256 : Math.floor((512 * inside + n) / (2 * n)) };
  });
}

// Shrunk, for each output column or row: the source pixels [first, last] that
// fall on it, each under its centre; a side not shrunk shows the one each
// output pixel starts in.
function sourcesTaken(n, d) {
  if (d >= n) return Array.from({ length: d }, (_, out) => ({ first: Math.floor((out * n) / d), last: Math.floor((out * n) / d) }));
  const taken = Array.from({ length: d }, () => ({ first: n, last: -1 }));
  for (let source = 0; source < n; ++source) {
    const span = taken[Math.floor(((2 * source + 1) * d) / (2 * n))];
    span.first = Math.min(span.first, source);
    span.last = source;
  }
  return taken;
}

// Shrunk, an output pixel takes the brightest (by luma) colour that falls on it.
function brightest(colours) {
  const luma = ([r, g, b]) => 299 * r + 587 * g + 114 * b;
  return colours.reduce((best, colour) => (luma(colour) > luma(best) ? colour : best));
}

function mix(a, b, share) {
  return a.map((value, i) => Math.floor((value * share + b[i] * (256 - share)) / 256));
}

// The picture of colour indices as the program puts it on a canvas of that
// size: RGBA bytes, black around it; with the canvas rows that hold source
// rows [0, sourceRows) and nothing below them.
export function scaledPicture(indices, palette, canvasWidth, canvasHeight, mode = "auto") {
  const placed = placement(canvasWidth, canvasHeight, mode);
  const across = steps(width, placed.w), down = steps(height, placed.h);
  const rgba = new Uint8Array(canvasWidth * canvasHeight * 4);
  for (let i = 3; i < rgba.length; i += 4) rgba[i] = 255;
  const at = (x, y) => palette[indices[y * width + x]];
  if (placed.w < width || placed.h < height) {
    const columns = sourcesTaken(width, placed.w), rows = sourcesTaken(height, placed.h);
    for (let y = 0; y < placed.h; ++y)
      for (let x = 0; x < placed.w; ++x) {
        const falling = [];
        for (let sy = rows[y].first; sy <= rows[y].last; ++sy)
          for (let sx = columns[x].first; sx <= columns[x].last; ++sx) falling.push(at(sx, sy));
        rgba.set(brightest(falling), ((placed.y + y) * canvasWidth + placed.x + x) * 4);
      }
    return { placed, rgba };
  }
  for (let y = 0; y < placed.h; ++y) {
    const row = down[y];
    const pair = (x) => (row.weight === 256 ? at(x, row.source) : mix(at(x, row.source), at(x, row.source + 1), row.weight));
    for (let x = 0; x < placed.w; ++x) {
      const column = across[x];
      const colour = column.weight === 256 ? pair(column.source) : mix(pair(column.source), pair(column.source + 1), column.weight);
      const o = ((placed.y + y) * canvasWidth + placed.x + x) * 4;
      rgba.set(colour, o);
    }
  }
  return { placed, rgba };
}

// The canvas rows [first, first + count) that show source rows of
// [firstSource, firstSource + sourceCount) and no others.
export function canvasRowsHolding(firstSource, sourceCount, canvasWidth, canvasHeight, mode = "auto") {
  const placed = placement(canvasWidth, canvasHeight, mode);
  const shrunk = placed.w < width || placed.h < height;
  let first = -1, last = -1;
  const rows = shrunk ? sourcesTaken(height, placed.h)
    : steps(height, placed.h).map((r) => ({ first: r.source, last: r.source + (r.weight < 256 ? 1 : 0) }));
  rows.forEach(({ first: lowest, last: highest }, y) => {
    if (lowest < firstSource || highest >= firstSource + sourceCount) return;
    if (first < 0) first = y;
    last = y;
  });
  return first < 0 ? [placed.y, 0] : [placed.y + first, last - first + 1];
}

// The whole canvas as it is now: its size and RGBA bytes.
export async function canvasShot(page) {
  const { w, h, base64 } = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const bytes = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return { w: canvas.width, h: canvas.height, base64: btoa(text) };
  });
  return { width: w, height: h, rgba: Buffer.from(base64, "base64") };
}

// A canvas shot as colour indices of the palette; a colour outside it becomes the index palette.length.
export function shotIndices(shot, palette) {
  const lookup = new Map(palette.map(([r, g, b], i) => [(r << 16) | (g << 8) | b, i]));
  const indices = new Uint8Array(shot.width * shot.height);
  for (let i = 0; i < indices.length; ++i) {
    const o = i * 4;
    indices[i] = lookup.get((shot.rgba[o] << 16) | (shot.rgba[o + 1] << 8) | shot.rgba[o + 2]) ?? palette.length;
  }
  return indices;
}

// Pixels of a canvas shot that differ from the golden picture under the rule at the shot's size.
export function shotDifferingFromGolden(shot, indices, palette, mode = "auto") {
  const expected = scaledPicture(indices, palette, shot.width, shot.height, mode).rgba;
  let differing = 0;
  for (let i = 0; i < expected.length; i += 4)
    if (shot.rgba[i] !== expected[i] || shot.rgba[i + 1] !== expected[i + 1] || shot.rgba[i + 2] !== expected[i + 2]) ++differing;
  return differing;
}

// Writes the canvas as it is now as a palette PNG, colours outside the palette in its last entry.
export async function writeCanvasPng(page, file, palette) {
  const [w, h] = await canvasSize(page);
  writePalettePng(file, await canvasIndices(page, palette, 0, h), palette, w, h);
}

export async function canvasSize(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("screen");
    return [canvas.width, canvas.height];
  });
}

// Pixels of the canvas rows [first, first + count) that differ from the RGBA
// bytes kept in the page under `key`, or -1 when the page keeps none by that name.
// Reading the whole of a large canvas takes the page's thread for a while, which the program shares.
function differingFromKept(page, key, [first, count]) {
  return page.evaluate((name, top, rows) => {
    const bytes = window.twinExpected?.[name];
    if (!bytes) return -1;
    const canvas = document.getElementById("screen");
    if (rows === 0) return 0;
    const shown = canvas.getContext("2d").getImageData(0, top, canvas.width, rows).data;
    const offset = top * canvas.width * 4;
    let differing = 0;
    for (let i = 0; i < shown.length; i += 4)
      if (shown[i] !== bytes[offset + i] || shown[i + 1] !== bytes[offset + i + 1] || shown[i + 2] !== bytes[offset + i + 2])
        ++differing;
    return differing;
  }, key, first, count);
}

// The golden pictures scaled so far, by name, canvas size and mode.
const scaledPictures = new Map();

// How many pixels of the canvas differ from the golden picture (colour indices
// of `palette`) as the program's rule and scaler put it on a canvas of the
// canvas's present size; with `sourceRows`, only the canvas rows that show
// the picture's rows [fromRow, fromRow + sourceRows) are compared.
export async function differingFromGolden(page, name, indices, palette,
  { fromRow = 0, sourceRows = height, mode = "auto" } = {}) {
  const [w, h] = await canvasSize(page);
  const key = `${name}@${w}x${h}/${mode}`;
  if (!scaledPictures.has(key)) scaledPictures.set(key, scaledPicture(indices, palette, w, h, mode));
  const expected = scaledPictures.get(key);
  const rows = fromRow === 0 && sourceRows >= height ? [0, h] : canvasRowsHolding(fromRow, sourceRows, w, h, mode);
  let differing = await differingFromKept(page, key, rows);
  if (differing >= 0) return differing;
  await page.evaluate((k, base64) => {
    const text = atob(base64);
    const kept = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) kept[i] = text.charCodeAt(i);
    (window.twinExpected ??= {})[k] = kept;
  }, key, Buffer.from(expected.rgba).toString("base64"));
  differing = await differingFromKept(page, key, rows);
  return differing;
}

// Keeps the page's uncaught errors and console errors in `pageErrors`.
export function watchPageErrors(page, pageErrors) {
  page.on("pageerror", (error) => pageErrors.push(String(error)));
  page.on("console", (message) => { if (message.type() === "error") pageErrors.push(message.text()); });
}

// The end of a browser test: at a failure, the canvas as it then is written
// into outputDir as shotName (unless the test wrote its own picture); the
// browser and the page's server closed; the page's errors reported; exit
// status 1 if anything failed.
export async function finishBrowserTest({ failure, page, shotWritten = false, outputDir, shotName, palette, browser,
  server, pageErrors, what }) {
  if (failure && page && !shotWritten) {
    try {
      fs.mkdirSync(outputDir, { recursive: true });
      const file = path.join(outputDir, shotName);
      await writeCanvasPng(page, file, palette);
      failure.message += `; the canvas then is ${file}`;
    } catch {
      // The page may be gone; the failure itself is what counts.
    }
  }
  await browser.close();
  server.close();
  if (pageErrors.length > 0) {
    console.error(`page errors:\n  ${pageErrors.join("\n  ")}`);
    failure ??= new Error("the page reported errors");
  }
  if (failure) {
    console.error(`${what} failed: ${failure.message}`);
    process.exit(1);
  }
}
