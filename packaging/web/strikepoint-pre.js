// The game's own JavaScript in the page, run before the program (emcc --pre-js). WebMain.cpp
// calls these; they are kept here rather than inline so the C++ formatter never touches them.
'use strict';

// The command line that the page's URL parameters stand for, one argument a line.
Module.spUrlArguments = function (scriptFile) {
  const params = new URLSearchParams(location.search);
  const args = [];
  // The bot plays on the virtual clock as in a headless run.
  if (params.has('autoplay')) args.push('--autoplay', '--level', params.get('autoplay'), '--headless');
  if (params.has('seed')) args.push('--seed', params.get('seed'));
  if (params.has('skill')) args.push('--bot-skill', params.get('skill'));
  if (params.has('script')) args.push('--script', scriptFile);
  // The window takes the canvas's size on the page (CSS pixels; SDL scales by the device's
  // pixel ratio).
  const w = Math.round(Module.canvas.clientWidth);
  const h = Math.round(Module.canvas.clientHeight);
  if (w >= 64 && h >= 64) args.push('--width', String(w), '--height', String(h));
  return args.join('\n');
};

// Mounts the saved folders on IndexedDB, reads them back, fetches the ?script= file, then
// hands over to the page (Module.onFoldersReady) or starts the game at once.
Module.spMountFolders = function (dirs, scriptFile) {
  for (const dir of dirs) {
    FS.mkdir(dir);
    FS.mount(IDBFS, {}, dir);
  }
  // Copies the folders to IndexedDB after the frame that asked; asks made while a copy runs
  // are served by one more copy after it.
  let saving = false;
  let again = false;
  function save() {
    if (saving) {
      again = true;
      return;
    }
    saving = true;
    FS.syncfs(false, function (err) {
      saving = false;
      if (err) console.error('strikepoint: progress could not be saved: ' + err);
      else Module.savesDone++;
      if (again) {
        again = false;
        save();
      }
    });
  }
  Module.requestSave = function () { setTimeout(save, 0); };
  // Copies finished, for tests that reload the page after a change.
  Module.savesDone = 0;
  addEventListener('pagehide', save);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') save();
  });
  Module.onGameStart = function () {
    try {
      Module._sp_web_start();
    } catch (e) {
      // The browser's main loop took over (emscripten_set_main_loop).
      if (e !== 'unwind') throw e;
    }
  };
  function ready() {
    if (Module.onFoldersReady) Module.onFoldersReady();
    else Module.onGameStart();
  }
  FS.syncfs(true, function (err) {
    if (err) console.error('strikepoint: saved progress could not be read: ' + err);
    const script = new URLSearchParams(location.search).get('script');
    if (script === null) {
      ready();
      return;
    }
    // Only a script of the page's own site runs: a link from elsewhere cannot make the page
    // run commands of its choosing.
    const url = new URL(script, location.href);
    if (url.origin !== location.origin) {
      console.error('strikepoint: the script must come from this site: ' + script);
      return;
    }
    fetch(url)
      .then(function (r) {
        if (!r.ok) throw new Error('HTTP status ' + r.status);
        return r.text();
      })
      .then(function (text) {
        FS.writeFile(scriptFile, text);
        ready();
      })
      .catch(function (e) { console.error('strikepoint: the script ' + script + ' could not be read: ' + e); });
  });
};

// The browser's own rules for a reference read from a document at base: the address as a
// new C string (the caller frees it), or 0 when the two make no address.
Module.spResolve = function (base, reference) {
  try {
    // A base without a scheme is relative to the page itself.
    return stringToNewUTF8(new URL(reference, new URL(base, document.baseURI)).href);
  } catch (e) {
    return 0;
  }
};
