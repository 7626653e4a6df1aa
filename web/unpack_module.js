// The program's WebAssembly travels gzipped inside the page; the browser unpacks
// it and the program starts once it is compiled.
var Module = {
  instantiateWasm(imports, receiveInstance) {
    const packed = Uint8Array.from(atob("@TWIN_PACKED_MODULE@"), (c) => c.charCodeAt(0));
    const unpacked = new Blob([packed]).stream().pipeThrough(new DecompressionStream("gzip"));
    new Response(unpacked).arrayBuffer()
      .then((bytes) => WebAssembly.instantiate(bytes, imports))
      .then((result) => receiveInstance(result.instance, result.module))
      .catch((error) => {
        console.error("twin-paradox: the program could not start: " + error);
        const message = document.getElementById("message");
        document.getElementById("screen").hidden = true;
        message.textContent = "This browser cannot start the program (it needs WebAssembly and DecompressionStream).";
        message.hidden = false;
      });
    return {};
  },
};
