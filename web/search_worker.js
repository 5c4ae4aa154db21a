// The design search off the page's thread: the calculations' module in a worker of its own, the
// progress posted as it goes, the answer at the end. Cancelling ends the worker.
"use strict";
importScripts("kevris.js");
const ready = KevrisModule();
globalThis.kevrisSearchProgress = (done) => postMessage({ progress: done });
onmessage = async (event) => {
  const module = await ready;
  const answer = module.ccall("kevris_search", "string", ["string"], [JSON.stringify(event.data)]);
  postMessage({ answer: JSON.parse(answer) });
};
