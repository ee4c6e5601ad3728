// Linked before the game's own JavaScript (--pre-js). SDL's audio code calls a helper that
// Debian's emscripten does not have yet: audio contexts start suspended until a gesture, so it
// resumes this one on the first key, click or touch.
function autoResumeAudioContext(ctx, elements) {
  if (!elements) elements = [document, document.getElementById('canvas')];
  ['keydown', 'mousedown', 'touchstart', 'touchend', 'pointerdown'].forEach(function (type) {
    elements.forEach(function (element) {
      if (!element) return;
      element.addEventListener(type, function resume() {
        if (ctx.state === 'suspended') ctx.resume();
        element.removeEventListener(type, resume);
      });
    });
  });
}

// SDL's audio code calls the game's mixer through this, which Debian's emscripten does not link
// in unless asked by a setting that cannot be passed through CMake unharmed (it starts with "$").
function dynCall(sig, ptr, args) {
  return getWasmTableEntry(ptr).apply(null, args || []);
}
