// What the browser tests ask of the page.

// Rows [firstRow, firstRow + rowCount) of the canvas as colour indices of the
// reference palette; a colour outside it becomes the index palette.length.
export async function canvasIndices(page, palette, firstRow = 0, rowCount = 480) {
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
      console.log(`browser: seen: ${what}`);
      return;
    }
    if (Date.now() > deadline) throw new Error(`timed out after ${timeoutSeconds} s waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
