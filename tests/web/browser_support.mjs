// What the browser tests share: palette PNGs read and written as colour
// indices, the canvas read back as indices, polling, the page served over
// HTTP and headless Chromium started.
import fs from "node:fs";
import http from "node:http";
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

export function writePalettePng(file, indices, palette) {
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

export function launchChromium(chromium, userDataDir) {
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  // A loaded machine may keep a page from answering for minutes; the tests' own waits tell what took too long.
  return puppeteer.launch({ executablePath: chromium, headless: true, userDataDir, args, protocolTimeout: 600000 });
}
