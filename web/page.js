// The page around the game: loading progress, the saves in the browser's storage, fullscreen,
// sound after the first touch, and a pause when the page is hidden.
'use strict';

(function () {
  // The game draws at most two pixels to the page's pixel. A phone's third (2532x1170 where
  // 1688x780 already looks sharp) more than doubles the pixels filled each frame for nothing
  // the eye sees on a small screen; measured in software GL: 17 frames a second at two, 9.5 at
  // three. The game reads the ratio when it sizes its canvas, so only its drawing is affected.
  const MAX_PIXEL_RATIO = 2;
  (function capPixelRatio() {
    const own = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio');
    const inherited = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(window), 'devicePixelRatio');
    const real = (own && own.get) || (inherited && inherited.get);
    if (!real) return;
    try {
      Object.defineProperty(window, 'devicePixelRatio', {
        configurable: true,
        get: () => Math.min(MAX_PIXEL_RATIO, real.call(window)),
      });
    } catch (e) {
      // Not replaceable here: the game draws at the screen's full density.
    }
  })();

  const SAVE_FOLDER = '/saves';
  const TRACE_FILE = '/trace.jsonl';
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const progress = document.getElementById('progress');
  const statusLine = document.getElementById('status');

  // The page speaks the game's language: the one asked for in its address, else the browser's.
  const askedLanguage = new URLSearchParams(location.search).get('language');
  const spanish = askedLanguage ? askedLanguage === 'Spanish' : (navigator.language || '').toLowerCase().startsWith('es');
  const texts = spanish
    ? { loading: 'Cargando…', starting: 'Preparando el juego…', failed: 'El juego no pudo arrancar.',
        turn: 'Gira el teléfono para jugar', noStorage: 'Sin almacenamiento: el progreso no se guardará.',
        noWasm: 'Este navegador no puede ejecutar el juego (no tiene WebAssembly). Prueba con un Chrome, Firefox o Safari al día.',
        noWebGL: 'Este navegador no dibuja con la tarjeta gráfica (WebGL): el juego irá más lento.' }
    : { loading: 'Loading…', starting: 'Getting the game ready…', failed: 'The game could not start.',
        turn: 'Turn your phone sideways to play', noStorage: 'No storage: progress will not be kept.',
        noWasm: 'This browser cannot run the game (it has no WebAssembly). Try an up-to-date Chrome, Firefox or Safari.',
        noWebGL: 'This browser does not draw with the graphics chip (WebGL): the game will run slowly.' };
  document.documentElement.lang = spanish ? 'es' : 'en';
  document.getElementById('turn-text').textContent = texts.turn;
  statusLine.textContent = texts.loading;

  // The page's parameters become the game's options: ?autoplay&seed=3&scene=LevelParis ...
  function gameArguments() {
    const params = new URLSearchParams(location.search);
    const args = ['--data-dir', SAVE_FOLDER];
    const number = /^\d{1,19}$/;
    const name = /^[A-Za-z0-9_]{1,64}$/;
    const options = { seed: number, frames: number, chapter: number, level: number, scene: name, language: name };
    for (const [key, pattern] of Object.entries(options)) {
      const value = params.get(key);
      if (value !== null && pattern.test(value)) args.push('--' + key, value);
    }
    if (params.has('autoplay')) args.push('--autoplay');
    if (params.has('trace')) args.push('--trace', TRACE_FILE);
    return args;
  }

  let started = false;
  let failed = false;
  // The bar only moves forwards: the package's last report can come after the run's.
  let shownProgress = 0;
  function setProgress(fraction, text) {
    if (failed) return;
    shownProgress = Math.max(shownProgress, Math.round(Math.max(0, Math.min(1, fraction)) * 100));
    progress.style.width = shownProgress + '%';
    if (text) statusLine.textContent = hasWebGL ? text : text + ' ' + texts.noWebGL;
  }
  // --- the loading bar: both big files, each by the bytes it has to transfer -----------------
  // The content package reports its own bytes; the game's code is counted here as it streams
  // into the compiler. Until a file's size is known it counts as much as the other.
  const download = { data: { loaded: 0, total: 0 }, wasm: { fraction: 0, total: 0 } };
  function showDownload() {
    const d = download.data;
    const w = download.wasm;
    const dataFraction = d.total > 0 ? Math.min(1, d.loaded / d.total) : 0;
    const dataWeight = d.total || w.total || 1;
    const wasmWeight = w.total || d.total || 1;
    setProgress((0.9 * (dataFraction * dataWeight + w.fraction * wasmWeight)) / (dataWeight + wasmWeight), texts.loading);
  }

  // A server that compresses the code tells only the compressed size, while the bytes are
  // counted unpacked: the build writes the unpacked size beside it.
  const WASM_FILE = 'ombrel.wasm';
  let wasmBytes = 0;
  fetch('ombrel.size.json', { credentials: 'same-origin' })
    .then((r) => (r.ok ? r.json() : {}))
    .then((sizes) => {
      wasmBytes = Number(sizes.wasmBytes) || 0;
    })
    .catch(() => {});

  // Fetches and compiles the game's code while it downloads, counting its bytes for the bar.
  // The response is handed on as WebAssembly whatever type the server gave it; a browser that
  // cannot compile while downloading compiles once it has all of it.
  function loadGame(imports, receive) {
    if (!hasWasm) {
      fail();
      return {};
    }
    const whole = () =>
      fetch(WASM_FILE, { credentials: 'same-origin' })
        .then((r) => {
          if (!r.ok) throw new Error(`${WASM_FILE}: HTTP ${r.status}`);
          return r.arrayBuffer();
        })
        .then((bytes) => WebAssembly.instantiate(bytes, imports));
    const streamed = () =>
      fetch(WASM_FILE, { credentials: 'same-origin' }).then((response) => {
        if (!response.ok) throw new Error(`${WASM_FILE}: HTTP ${response.status}`);
        const encoding = response.headers.get('Content-Encoding');
        const length = Number(response.headers.get('Content-Length')) || 0;
        const packed = encoding !== null && encoding !== 'identity';
        download.wasm.total = length;
        let loaded = 0;
        const counter = new TransformStream({
          transform(chunk, out) {
            loaded += chunk.byteLength;
            const size = packed ? wasmBytes : length;
            if (size > 0) {
              download.wasm.fraction = Math.min(1, loaded / size);
              showDownload();
            }
            out.enqueue(chunk);
          },
        });
        const body = new Response(response.body.pipeThrough(counter), { headers: { 'Content-Type': 'application/wasm' } });
        return WebAssembly.instantiateStreaming(body, imports);
      });
    const canStream = typeof WebAssembly.instantiateStreaming === 'function' && typeof TransformStream === 'function';
    const compiled = canStream
      ? streamed().catch((e) => {
          console.warn('ombrel: compiling while downloading failed, compiling after it', e);
          return whole();
        })
      : whole();
    compiled.then(
      (result) => {
        download.wasm.fraction = 1;
        showDownload();
        receive(result.instance, result.module);
      },
      (e) => fail(String((e && e.message) || e)),
    );
    return {};
  }

  function fail(text) {
    failed = true;
    loading.classList.remove('done');
    loading.classList.add('failed');
    statusLine.textContent = hasWasm ? texts.failed + (text ? ' ' + text : '') : texts.noWasm;
  }

  // A browser without WebAssembly cannot run the game at all: the player is told so in words,
  // not with the compiler's error, and nothing more is fetched.
  const hasWasm = typeof WebAssembly === 'object' && typeof WebAssembly.instantiate === 'function';
  // Without WebGL the game still runs, drawn by the processor, only slower: said while it loads.
  const hasWebGL = (() => {
    try {
      const probe = document.createElement('canvas');
      return Boolean(probe.getContext('webgl2') || probe.getContext('webgl'));
    } catch (e) {
      return false;
    }
  })();

  // Saves are written to the browser's IndexedDB through the file system's IDBFS; syncs never
  // overlap: one asked for while another runs follows it.
  let syncing = false;
  let syncAgain = false;
  function persist() {
    if (!window.Module.FS || !storageMounted) return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    window.Module.FS.syncfs(false, (error) => {
      syncing = false;
      if (error) console.warn('ombrel: the saves could not be stored', error);
      ombrel.syncs += 1;
      if (syncAgain) {
        syncAgain = false;
        persist();
      }
    });
  }
  let storageMounted = false;

  // What tests and curious players can read: when the first frame was drawn, how many syncs ran.
  const ombrel = (window.ombrel = {
    runtimeReadyMs: null, // the game's code compiled and its files in place: main() starts
    firstFrameMs: null,
    syncs: 0,
    backPresses: 0, // browser back gestures the game took as its back control
    sideInsets: null, // the safe area's side bands last sent to the game, in page pixels
    wakeLocks: 0, // screen wake locks the browser granted
    persist: persist,
    traceFile: TRACE_FILE,
  });

  // --- sound: browsers start audio only after a gesture, and the game is silent when hidden -----
  function audioContext() {
    const sdl = window.Module && window.Module.SDL2;
    return sdl && sdl.audioContext;
  }
  // Safari calls a context stopped by a phone call or another app "interrupted".
  function resumeSound() {
    const ctx = audioContext();
    if (ctx && (ctx.state === 'suspended' || ctx.state === 'interrupted') && !document.hidden) {
      ctx.resume().catch(() => {});
    }
  }

  // --- the notch: the safe area's side bands, which the game's picture keeps clear of -----------
  const safeArea = document.getElementById('safe-area');
  function sendSideInsets() {
    if (!safeArea || !window.Module || !window.Module.ccall) return;
    const style = getComputedStyle(safeArea);
    const width = canvas.clientWidth || window.innerWidth;
    if (!(width > 0)) return;
    const left = parseFloat(style.paddingLeft) || 0;
    const right = parseFloat(style.paddingRight) || 0;
    try {
      window.Module.ccall('ombrel_set_side_insets', null, ['number', 'number'], [left / width, right / width]);
      ombrel.sideInsets = [left, right];
    } catch (e) {
      // The game's code is not there yet: sent again when it is.
    }
  }
  window.addEventListener('resize', sendSideInsets);
  window.addEventListener('orientationchange', sendSideInsets);

  // --- fullscreen on the first tap, where the browser allows it ---------------------------------
  let askedFullscreen = false;
  function goFullscreen() {
    if (askedFullscreen) return;
    askedFullscreen = true;
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    const coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    if (!request || !coarse || document.fullscreenElement) return;
    try {
      const done = request.call(root, { navigationUI: 'hide' });
      const lock = () => {
        if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(() => {});
      };
      if (done && done.then) done.then(lock, () => {}); else lock();
    } catch (e) {
      // Not allowed here (an embedded frame, an old browser): the page still fills the window.
    }
  }
  // --- the back gesture / button: the game's back control, never a way out by accident ------------
  // One history entry of the page's own stands before the game once the player has touched it
  // (browsers skip entries added without a gesture). Going back pops it: when the screen has a
  // back control (the pause button in a level, Back in a menu) the game presses it and the entry
  // is put back; on the main menu nothing is in the way and the browser goes back as asked.
  let backTrapped = false;
  function trapBack() {
    if (backTrapped || !started || !window.history || !history.pushState) return;
    backTrapped = true;
    // A reload keeps the page on its entry: it is not added again, or each reload would take
    // one more back to leave.
    if (history.state && history.state.ombrel === 'game') return;
    history.pushState({ ombrel: 'game' }, '');
  }
  window.addEventListener('popstate', () => {
    if (!backTrapped) return;
    backTrapped = false;
    let pressed = 0;
    try {
      pressed = window.Module.ccall('ombrel_press_back', 'number', [], []);
    } catch (e) {
      // The game is not running: nothing holds the browser back.
    }
    ombrel.backPresses += pressed ? 1 : 0;
    if (pressed) trapBack();
    else history.back();
  });

  // --- a phone turned upright: the prompt covers the game, so a level in play pauses ---------
  const upright = window.matchMedia ? window.matchMedia('(orientation: portrait) and (pointer: coarse)') : null;
  function onTurn() {
    if (!upright.matches || !started) return;
    try {
      window.Module.ccall('ombrel_press_pause', null, [], []);
    } catch (e) {
      // The game is not running.
    }
  }
  if (upright) {
    if (upright.addEventListener) upright.addEventListener('change', onTurn);
    else if (upright.addListener) upright.addListener(onTurn);
  }

  // --- the screen kept on while the game is shown ----------------------------------------------
  // A phone dims and locks after half a minute or so without a touch, and reading a comic, a
  // level's introduction or a dialogue is that. The browser lets the lock go when the page is
  // hidden; it is asked for again when the page comes back. One refused (battery saver) is not
  // asked for again until then.
  let wakeLock = null;
  let wakeLockRefused = false;
  function keepScreenOn() {
    if (wakeLock || wakeLockRefused || document.hidden || !navigator.wakeLock || !navigator.wakeLock.request) return;
    wakeLock = 'asked';
    navigator.wakeLock.request('screen').then(
      (lock) => {
        wakeLock = lock;
        ombrel.wakeLocks += 1;
        lock.addEventListener('release', () => {
          if (wakeLock === lock) wakeLock = null;
        });
      },
      () => {
        wakeLock = null;
        wakeLockRefused = true;
      },
    );
  }

  function onGesture() {
    keepScreenOn();
    resumeSound();
    goFullscreen();
    trapBack();
    canvas.focus({ preventScroll: true });
  }
  for (const type of ['pointerdown', 'touchend', 'keydown']) {
    window.addEventListener(type, onGesture, { capture: true, passive: true });
  }

  document.addEventListener('visibilitychange', () => {
    // The game pauses itself when its window is hidden; the page silences the sound and keeps
    // the saves stored in case the tab is never shown again.
    const ctx = audioContext();
    if (document.hidden) {
      if (ctx && ctx.state === 'running') ctx.suspend().catch(() => {});
      persist();
    } else {
      resumeSound();
      wakeLockRefused = false;
      keepScreenOn();
    }
  });
  window.addEventListener('pagehide', persist);

  function printTo(kind) {
    return (text) => {
      if (kind === 'err' && /^error: /.test(text)) console.error(text);
      else if (kind === 'err' && /^warning: /.test(text)) console.warn(text);
      else console.log(text);
    };
  }

  window.Module = {
    canvas: canvas,
    arguments: gameArguments(),
    print: printTo('out'),
    printErr: printTo('err'),
    preRun: [
      () => {
        // The data folder lives in IndexedDB: mounted and read before the game's first scene.
        const FS = window.Module.FS;
        FS.mkdir(SAVE_FOLDER);
        try {
          FS.mount(window.Module.IDBFS, {}, SAVE_FOLDER);
        } catch (e) {
          console.warn('ombrel: ' + texts.noStorage, e);
          return;
        }
        window.Module.addRunDependency('ombrel-saves');
        FS.syncfs(true, (error) => {
          if (error) console.warn('ombrel: ' + texts.noStorage, error);
          else storageMounted = true;
          window.Module.removeRunDependency('ombrel-saves');
        });
      },
    ],
    instantiateWasm: loadGame,
    // The content package reports "Downloading data... (loaded/total)".
    setStatus: (text) => {
      if (started || failed || !text) return;
      const m = text.match(/\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/);
      if (!m) return;
      download.data.loaded = Number(m[1]);
      download.data.total = Number(m[2]);
      showDownload();
    },
    monitorRunDependencies: (left) => {
      if (left === 0 && !started && !failed) setProgress(0.95, texts.starting);
    },
    onAbort: (what) => fail(String(what || '')),
    onRuntimeInitialized: () => {
      ombrel.runtimeReadyMs = performance.now();
      sendSideInsets();
    },
    // Called by the game once its first frame is on screen.
    onFirstFrame: () => {
      started = true;
      ombrel.firstFrameMs = performance.now();
      setProgress(1);
      loading.classList.add('done');
      keepScreenOn();
    },
    // Called by the game after each save is written.
    onFileWritten: persist,
  };

  window.addEventListener('error', (e) => {
    if (!started && !failed) fail(e.message || '');
  });

  if (!hasWasm) {
    fail();
  } else if (!hasWebGL) {
    statusLine.textContent = texts.loading + ' ' + texts.noWebGL;
  }
})();
