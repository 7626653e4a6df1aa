// Writes the program's WebAssembly gzipped and in base64, for the page to carry
// inside itself and unpack before the program starts (web/unpack_module.js).
// Usage: node web/pack_module.mjs MODULE.wasm OUTPUT.txt
import { readFileSync, writeFileSync } from "node:fs";
import { gzipSync, constants } from "node:zlib";

const [moduleFile, outputFile] = process.argv.slice(2);
if (!moduleFile || !outputFile) {
  console.error("usage: node pack_module.mjs MODULE.wasm OUTPUT.txt");
  process.exit(2);
}
const packed = gzipSync(readFileSync(moduleFile), { level: constants.Z_BEST_COMPRESSION });
writeFileSync(outputFile, packed.toString("base64"));
