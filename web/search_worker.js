// A share of the design search off the page's thread: the calculations' module in a worker of
// its own, the progress posted as it goes, the share's outcome at the end; the page's first
// worker then joins every share of a round (the next round's state, or the answer). Cancelling
// ends the workers.
"use strict";
importScripts("kevris.js");
const ready = KevrisModule();
globalThis.kevrisSearchProgress = (done) => postMessage({ progress: done });
onmessage = async (event) => {
  const module = await ready;
  const join = event.data.shares !== undefined;
  // The request in the module's heap: the shares joined run to megabytes, which the stack that
  // ccall puts a string on does not hold.
  const text = JSON.stringify(event.data);
  const size = module.lengthBytesUTF8(text) + 1;
  const at = module._malloc(size);
  let answer;
  try {
    module.stringToUTF8(text, at, size);
    answer = module.ccall(join ? "kevris_search_join" : "kevris_search_share", "string",
                          ["number"], [at]);
  } finally {
    module._free(at);
  }
  postMessage({ answer: JSON.parse(answer) });
};
