// SPDX-License-Identifier: MIT
// The page side of the game: the canvas, the keys and the touch keys, the sound timeline,
// the page's storage and its puzzle buttons, the player's settings, and spoken play through
// the player's screen reader or the page's own voice. The game (the WebAssembly module)
// reaches it through the `SwPage` object; the module is set up through `Module`. The page
// itself has drawn the game's first screen already (swShowScreen).
'use strict';

(function () {
  const program = /turnword/i.test(location.pathname) ? 'TURNWORD' : 'SPINWORD';
  const puzzleFile = program + '.DAT';
  const storage = '/data';
  document.title = program;

  // ---- Keys: (kind, value) pairs as the game's back end reads them ----
  const Kind = { Ordinary: 1, Extended: 2, TypedPlain: 3, TypedShift: 4, Keypad: 5, ToggleLock: 6, Speech: 7 };
  const extended = {
    F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68,
    ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77, Home: 71, End: 79,
    PageUp: 73, PageDown: 81, Insert: 82, Delete: 83,
  };
  // Tab is the page's: it moves the focus between the game's screen and the buttons.
  const ordinary = { Enter: 13, NumpadEnter: 13, Backspace: 8, Escape: 27 };
  const keypad = {
    Numpad0: 0, Numpad1: 1, Numpad2: 2, Numpad3: 3, Numpad4: 4, Numpad5: 5, Numpad6: 6,
    Numpad7: 7, Numpad8: 8, Numpad9: 9, NumpadDecimal: 10,
  };
  const locks = { CapsLock: 0x40, NumLock: 0x20, ScrollLock: 0x10 };
  // The reading keys of spoken play with Ctrl, as the window has them (the letters as the
  // player's layout gives them): repeat, the board, the used letters, the money, speech on/off.
  const reading = { r: 0, b: 1, u: 2, m: 3, s: 4 };

  const keys = [];      // pairs waiting for the game
  let wake = null;      // resolves the game's wait when a key comes
  let ended = false;
  let idle = false;     // the game waits for a key and the canvas shows its screen

  function push(kind, value) {
    if (ended) return;
    keys.push(kind, value);
    idle = false;
    if (wake) { const w = wake; wake = null; w(); }
  }

  // The key a keyboard event stands for, or null when the browser keeps it.
  function pageKey(event) {
    const code = event.code;
    if (event.ctrlKey && !event.altKey && !event.metaKey && !event.shiftKey) {
      const letter = (event.key || '').toLowerCase();
      if (Object.hasOwn(reading, letter)) return event.repeat ? [Kind.Speech] : [Kind.Speech, reading[letter]];  // held: once
    }
    if (event.ctrlKey || event.metaKey) return null;
    if (event.altKey && !event.getModifierState('AltGraph')) return null;
    if (code in extended) return [Kind.Extended, extended[code]];
    if (code in ordinary) return [Kind.Ordinary, ordinary[code]];
    if (code in keypad) return [Kind.Keypad, keypad[code]];
    if (code in locks) return event.repeat ? [] : [Kind.ToggleLock, locks[code]];
    const key = event.key;
    if (key && key.length > 0 && [...key].length === 1) {
      return [event.shiftKey ? Kind.TypedShift : Kind.TypedPlain, key.codePointAt(0)];
    }
    return null;
  }

  // ---- Sound: square waves from the game on one timeline ----
  let audio = null;
  let gain = null;
  let soundEnd = 0;
  const kLeadSeconds = 0.05;  // how far ahead a sound after silence starts

  function startAudio() {
    speakHeld();
    if (audio) { if (audio.state === 'suspended') audio.resume(); return; }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      audio = new Context();
      gain = audio.createGain();
      gain.gain.value = 1;  // the samples are made at their level already
      gain.connect(audio.destination);
    } catch (e) {
      audio = null;
    }
  }

  // ---- Spoken play: the game's messages for the player's screen reader (a live region it
  // reads, as a braille display shows it), through the browser's voice, or both ----
  let utterance = null;  // the message being spoken
  let held = null;       // a message the browser would not speak before the player's first key
  const spokenLog = document.getElementById('spoken');
  const kLoggedMessages = 40;  // the live region keeps the last ones

  function announce(text) {
    const line = document.createElement('p');
    line.textContent = text;
    spokenLog.appendChild(line);
    while (spokenLog.childElementCount > kLoggedMessages) spokenLog.firstElementChild.remove();
  }

  // One message of the game. The screen reader gets each at once (it keeps its own queue);
  // the page's voice asks for the next when it has finished.
  function speak(text) {
    if (speakBy !== 'voice') announce(text);
    if (speakBy === 'reader') { Promise.resolve().then(spoken); return; }
    voice(text);
  }

  function voice(text) {
    const synth = window.speechSynthesis;
    if (!synth || typeof SpeechSynthesisUtterance !== 'function') { Promise.resolve().then(spoken); return; }
    const u = new SpeechSynthesisUtterance(text);
    let finished = false;
    const finish = (event) => {
      if (finished) return;
      finished = true;
      if (utterance !== u) return;  // hushed
      utterance = null;
      if (event && event.error === 'not-allowed') { held = text; return; }
      Promise.resolve().then(spoken);
    };
    u.onend = () => finish(null);
    u.onerror = finish;
    utterance = u;
    synth.speak(u);
  }

  // The last message is done: the game's next one, if one waits.
  function spoken() {
    if (typeof Module === 'undefined' || !Module._sw_web_speech_done) return;
    const next = UTF8ToString(Module._sw_web_speech_done());
    if (next) speak(next);
  }

  function speakHeld() {
    if (held === null) return;
    const text = held;
    held = null;
    voice(text);
  }

  function hush() {
    utterance = null;
    held = null;
    if (window.speechSynthesis) window.speechSynthesis.cancel();
  }

  // ---- The player's settings, kept in the page's storage; the game takes them at its start ----
  const settingsKey = program.toLowerCase() + '.settings';
  // reduceFlashing follows the browser's reduced-motion wish until the player saves a choice.
  const calmWanted = !!(window.matchMedia && matchMedia('(prefers-reduced-motion: reduce)').matches);
  const defaults = {
    speak: 'off', speakBy: 'reader', letterSeconds: '15', volume: '100', reduceFlashing: calmWanted ? 'on' : 'off',
    computerPlayers: '0', computerLevel: 'fair', rememberPuzzles: 'off',
  };
  // The stored names and the game's options for them (speakBy is the page's alone).
  const options = [['speak', 'speak'], ['letterSeconds', 'letter-seconds'], ['volume', 'volume'],
    ['reduceFlashing', 'reduce-flashing'], ['computerPlayers', 'computer-players'],
    ['computerLevel', 'computer-level'], ['rememberPuzzles', 'remember-puzzles']];

  function storedSettings() {
    try {
      const value = JSON.parse(localStorage.getItem(settingsKey) || 'null');
      return value && typeof value === 'object' ? value : null;
    } catch (e) {
      return null;
    }
  }

  // The settings as the game's options; only the stored ones (and calmer flashing when the
  // browser asks for reduced motion). The game checks the values as the window's settings
  // file is checked.
  function settingsArguments() {
    const stored = storedSettings() || {};
    const args = [];
    for (const [name, option] of options) {
      if (stored[name] !== undefined) args.push('--' + option + '=' + String(stored[name]));
    }
    if (stored.reduceFlashing === undefined && calmWanted) args.push('--reduce-flashing=on');
    return args;
  }
  const speakBy = (() => {
    const by = String((storedSettings() || {}).speakBy || defaults.speakBy);
    return ['reader', 'voice', 'both'].includes(by) ? by : defaults.speakBy;
  })();

  const settingsForm = document.getElementById('settings');
  const settingsButton = document.getElementById('settings-button');
  const setSpeak = document.getElementById('set-speak');
  const setLetter = document.getElementById('set-letter');
  const setLetterOff = document.getElementById('set-letter-off');
  const setVolume = document.getElementById('set-volume');
  const setNote = document.getElementById('set-note');
  const setSpeakBy = document.getElementById('set-speak-by');
  const setCalm = document.getElementById('set-calm');
  const setComputers = document.getElementById('set-computers');
  const setLevel = document.getElementById('set-level');
  const setRemember = document.getElementById('set-remember');

  function showSettings() {
    const shown = Object.assign({}, defaults, storedSettings() || {});
    setSpeak.checked = String(shown.speak) === 'on';
    setLetterOff.checked = String(shown.letterSeconds) === 'off';
    setLetter.value = setLetterOff.checked ? defaults.letterSeconds : String(shown.letterSeconds);
    setLetter.disabled = setLetterOff.checked;
    setVolume.value = String(shown.volume);
    setSpeakBy.value = String(shown.speakBy);
    if (!setSpeakBy.value) setSpeakBy.value = defaults.speakBy;
    setSpeakBy.disabled = !setSpeak.checked;
    setCalm.checked = String(shown.reduceFlashing) === 'on';
    setComputers.value = String(shown.computerPlayers);
    if (!setComputers.value) setComputers.value = defaults.computerPlayers;
    setLevel.value = String(shown.computerLevel);
    if (!setLevel.value) setLevel.value = defaults.computerLevel;
    setLevel.disabled = setComputers.value === '0';
    setRemember.checked = String(shown.rememberPuzzles) === 'on';
  }
  showSettings();
  setLetterOff.addEventListener('change', () => { setLetter.disabled = setLetterOff.checked; });
  setSpeak.addEventListener('change', () => { setSpeakBy.disabled = !setSpeak.checked; });
  setComputers.addEventListener('change', () => { setLevel.disabled = setComputers.value === '0'; });
  settingsButton.addEventListener('click', () => {
    settingsForm.hidden = !settingsForm.hidden;
    settingsButton.setAttribute('aria-expanded', String(!settingsForm.hidden));
  });
  settingsForm.addEventListener('submit', (event) => {
    event.preventDefault();
    if (!settingsForm.reportValidity()) return;
    const chosen = {
      speak: setSpeak.checked ? 'on' : 'off',
      letterSeconds: setLetterOff.checked ? 'off' : String(Number(setLetter.value)),
      volume: String(Number(setVolume.value)),
      speakBy: setSpeakBy.value,
      reduceFlashing: setCalm.checked ? 'on' : 'off',
      computerPlayers: setComputers.value,
      computerLevel: setLevel.value,
      rememberPuzzles: setRemember.checked ? 'on' : 'off',
    };
    try {
      localStorage.setItem(settingsKey, JSON.stringify(chosen));
      setNote.textContent = 'Saved: they apply when the game starts next (reload the page).';
    } catch (e) {
      setNote.textContent = 'The browser did not keep the settings: ' + e;
    }
  });

  // ---- The picture (swShowScreen, in the page itself, scales it to the stage) ----
  const stage = document.getElementById('stage');
  const view = document.getElementById('view');
  const screen = document.getElementById('screen');
  const screenContext = screen.getContext('2d');
  const drawView = window.swShowScreen;
  drawView();
  window.addEventListener('resize', drawView);
  document.addEventListener('fullscreenchange', drawView);

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(() => {});
    }
  }

  // ---- Storage: the game's folder kept in the browser's IndexedDB ----
  let syncing = false;
  let dirty = false;
  let settledWaiters = [];
  const note = document.getElementById('note');

  function say(text) { note.textContent = text; }

  function sync() {
    if (syncing) { dirty = true; return; }
    syncing = true;
    dirty = false;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) say('The browser did not keep the last change: ' + error);
      if (dirty) { sync(); return; }
      const waiters = settledWaiters;
      settledWaiters = [];
      waiters.forEach((w) => w());
    });
  }

  let syncQueued = false;
  function storageChanged() {
    if (syncQueued) return;
    syncQueued = true;
    // Written once the game stops at its next waiting point, after the writes of this step.
    setTimeout(() => { syncQueued = false; sync(); }, 0);
  }

  function inStorage(path) { return typeof path === 'string' && path.startsWith(storage + '/'); }

  // Every change the game makes to its folder goes through these; each one asks for a sync.
  function watchStorage() {
    const touches = {
      write: (stream) => stream && stream.path,
      open: (where, flags) => (typeof flags === 'number' && (flags & 0x43) !== 0 ? where : null),  // write or create
      rename: (from, to) => (inStorage(from) ? from : to),
      unlink: (where) => where,
      rmdir: (where) => where,
      truncate: (where) => where,
      ftruncate: (fd) => { const stream = FS.getStream(fd); return stream && stream.path; },
    };
    for (const [name, pathOf] of Object.entries(touches)) {
      const original = FS[name];
      FS[name] = function () {
        const where = pathOf.apply(null, arguments);
        if (typeof where === 'string' && inStorage(where)) storageChanged();
        return original.apply(this, arguments);
      };
    }
  }

  // On a first visit (no puzzle file in the storage yet) the game starts from the bundled
  // puzzles, fetched now into /bundle; later visits never fetch them.
  async function bundledPuzzles() {
    if (FS.analyzePath(storage + '/' + puzzleFile).exists) return;
    try {
      const answer = await fetch('puzzles.txt');
      if (!answer.ok) throw new Error(answer.status + ' ' + answer.statusText);
      const text = new Uint8Array(await answer.arrayBuffer());
      FS.mkdir('/bundle');
      FS.writeFile('/bundle/puzzles.txt', text);
    } catch (error) {
      say('The bundled puzzles could not be fetched (' + error + ').');
    }
  }

  // ---- The puzzle buttons (the puzzle tool's text form, with its checks) ----
  function withText(text, call) {
    const size = lengthBytesUTF8(text) + 1;
    const pointer = Module._malloc(size);
    stringToUTF8(text, pointer, size);
    try { return UTF8ToString(call(pointer)); } finally { Module._free(pointer); }
  }

  function exportPuzzles() {
    const path = '/tmp/export.txt';
    const answer = withText(path, Module._sw_web_export);
    if (answer[0] === '2') { say(answer.slice(1)); return; }
    const blob = new Blob([FS.readFile(path)], { type: 'text/plain' });
    FS.unlink(path);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = program + '.txt';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    say(answer.length > 1 ? answer.slice(1) : 'Puzzles exported.');
  }

  async function importPuzzles(file) {
    const path = '/tmp/import.txt';
    FS.writeFile(path, new Uint8Array(await file.arrayBuffer()));
    const answer = withText(path, Module._sw_web_import);
    FS.unlink(path);
    if (answer[0] !== '0') {
      say(answer.slice(1).split('/tmp/import.txt').join(file.name));
      return;
    }
    say('Puzzles imported; the game starts again.');
    await SwPage.storageSettled();
    location.reload();
  }

  const importFile = document.getElementById('import-file');
  document.getElementById('import').addEventListener('click', () => importFile.click());
  importFile.addEventListener('change', () => {
    if (importFile.files.length > 0) importPuzzles(importFile.files[0]);
    importFile.value = '';
  });
  document.getElementById('export').addEventListener('click', exportPuzzles);
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
  // A button pressed with the mouse or a finger gives the focus back to the game's screen,
  // so the next keys are the game's; one pressed from the keyboard keeps it.
  for (const button of document.querySelectorAll('#bar button, #touch button')) {
    button.addEventListener('click', (event) => { if (event.detail > 0) view.focus({ preventScroll: true }); });
  }

  // ---- Keyboard and touch ----
  const touch = document.getElementById('touch');

  // The game has the keys while its screen (or nothing) has the focus; a button, link or
  // field of the page that has it keeps Enter, Space and the rest for itself.
  function gameHasFocus() {
    const focused = document.activeElement;
    return !focused || focused === document.body || focused === document.documentElement || focused === view ||
      focused === stage;
  }

  // The game's screen has the focus from the start: Tab goes on to the page's buttons.
  view.focus({ preventScroll: true });

  window.addEventListener('keydown', (event) => {
    startAudio();
    // A keyboard is in use: the touch keys make way for the picture until the next touch.
    if (event.isTrusted && !touch.contains(event.target)) showTouchKeys(false);
    if (event.altKey && (event.code === 'Enter' || event.code === 'NumpadEnter')) {
      event.preventDefault();
      if (!event.repeat) toggleFullscreen();
      return;
    }
    // Once the game has ended the keys are the page's again (Enter follows "Play again").
    if (ended) return;
    const key = pageKey(event);
    // The reading keys are the game's wherever the focus is on the page (Ctrl+R must not
    // reload it); other keys typed into the page's own fields stay there.
    if (key !== null && key[0] === Kind.Speech) {
      event.preventDefault();
      if (key.length === 2) push(key[0], key[1]);
      return;
    }
    if (event.target instanceof HTMLInputElement || event.target instanceof HTMLSelectElement) return;
    if (key === null) return;
    // The function keys are the game's from a button as well (F5 does not reload).
    if (!gameHasFocus() && !(key[0] === Kind.Extended && /^F\d+$/.test(event.code))) return;
    event.preventDefault();  // F1, F3, F5, Backspace and the rest are the game's alone
    if (key.length > 0) push(key[0], key[1]);
  }, true);
  // Some browsers act on the release of F1 and the like.
  window.addEventListener('keyup', (event) => {
    if (ended) return;
    const key = pageKey(event);
    if (key !== null && key[0] === Kind.Speech) { event.preventDefault(); return; }
    if (event.target instanceof HTMLInputElement || event.target instanceof HTMLSelectElement) return;
    if (key === null || (!gameHasFocus() && !/^F\d+$/.test(event.code))) return;
    event.preventDefault();
  }, true);
  window.addEventListener('help', (event) => event.preventDefault());

  // The touch keys show from the start on a touch screen (the page itself shows them when
  // the browser reports a coarse pointer) and from the first touch anywhere else.
  function showTouchKeys(shown) {
    if (touch.hidden === !shown) return;
    touch.hidden = !shown;
    document.body.classList.toggle('touch', shown);
    drawView();
  }
  function touched() {
    startAudio();
    showTouchKeys(true);
  }
  window.addEventListener('touchstart', touched, { passive: true });
  window.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch') touched(); else startAudio();
  });
  // No text is selected and no menu opens from a long press on the picture or the keys.
  for (const element of [view, touch]) element.addEventListener('contextmenu', (event) => event.preventDefault());
  for (const button of touch.querySelectorAll('button')) {
    button.addEventListener('click', (event) => {
      event.preventDefault();
      startAudio();
      const d = button.dataset;
      if (d.ext) push(Kind.Extended, Number(d.ext));
      else if (d.ord) push(Kind.Ordinary, Number(d.ord));
      else if (d.typed) push(Kind.TypedPlain, Number(d.typed));
    });
  }

  // ---- What the game calls ----
  let gamePicture = null;  // when the game's own first picture was shown
  let picture = null;
  let waitedOnce = false;
  window.SwPage = {
    takeKeys(heap, index, capacity) {
      const count = Math.min(capacity, keys.length / 2);
      for (let i = 0; i < count * 2; ++i) heap[index + i] = keys[i];
      keys.splice(0, count * 2);
      return count;
    },
    waitForKey(ms) {
      if (keys.length > 0) return Promise.resolve();
      return new Promise((resolve) => {
        const timer = setTimeout(() => { wake = null; resolve(); }, Math.max(0, ms));
        wake = () => { clearTimeout(timer); resolve(); };
      });
    },
    present(rgba, width, height) {
      if (screen.width !== width || screen.height !== height) { screen.width = width; screen.height = height; }
      // One picture buffer per size, filled again each frame.
      if (!picture || picture.width !== width || picture.height !== height) picture = new ImageData(width, height);
      picture.data.set(rgba);
      screenContext.putImageData(picture, 0, 0);
      drawView();
      if (gamePicture === null) gamePicture = performance.now();
    },
    sound(samples, rate) {
      if (!audio || audio.state !== 'running' || samples.length === 0) return;
      const buffer = audio.createBuffer(1, samples.length, rate);
      const channel = buffer.getChannelData(0);
      for (let i = 0; i < samples.length; ++i) channel[i] = samples[i] / 32768;
      const source = audio.createBufferSource();
      source.buffer = buffer;
      source.connect(gain);
      // Straight after the sound before it, or shortly from now after a silence.
      const start = soundEnd > audio.currentTime ? soundEnd : audio.currentTime + kLeadSeconds;
      source.start(start);
      soundEnd = start + samples.length / rate;
    },
    ended(status, message) {
      ended = true;
      if (message) say(message);
      const again = document.getElementById('again');
      again.href = location.href;
      again.hidden = false;
      again.focus();
    },
    idle(current) {
      idle = current !== 0 && keys.length === 0;
      if (!waitedOnce) { waitedOnce = true; performance.mark('sw-first-wait'); keepOffline(); }
    },
    // True while the game waits for a key with its screen shown (for the page's tests).
    isIdle() { return idle; },
    hasEnded() { return ended; },
    storageChanged,
    // Resolves when every change so far is in the browser's storage.
    storageSettled() {
      if (!syncing && !syncQueued) return Promise.resolve();
      return new Promise((resolve) => settledWaiters.push(resolve));
    },
    speak,
    hush,
    // A stored setting the game does not take (it plays with the default instead).
    // `setting` is its NAME=VALUE.
    settingsProblem(setting) {
      const line = 'The stored setting ' + setting + ' is not one the game takes; it plays with the default.';
      say(note.textContent ? note.textContent + '\n' + line : line);
    },
    // Milliseconds from the start of the page's load to its first picture: the first screen
    // the page draws itself (null before).
    firstPicture() { return window.SwFirst ? window.SwFirst.shownAt : null; },
    // ... to the game's own first picture.
    gamePicture() { return gamePicture; },
  };

  // ---- The module ----
  const params = new URLSearchParams(location.search);
  const args = settingsArguments();
  if (params.has('time')) {
    const time = params.get('time');
    if (/^\d+(\.\d+)?$/.test(time) && Number(time) < 86400) args.push('--time', time);
    else say('?time= takes the seconds since midnight (0 to 86399); the clock runs as usual.');
  }
  window.Module = {
    arguments: args,
    canvas: view,
    preRun: [() => {
      FS.mkdir(storage);
      FS.mount(IDBFS, {}, storage);
      addRunDependency('storage');
      FS.syncfs(true, (error) => {
        performance.mark('sw-storage');
        if (error) say('The browser keeps no files here; the top ten and edits last until the page closes.');
        watchStorage();
        bundledPuzzles().then(() => removeRunDependency('storage'));
      });
    }],
    onRuntimeInitialized: () => performance.mark('sw-runtime'),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };

  // ---- Offline: the site's service worker keeps its files, once the game plays ----
  function keepOffline() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    navigator.serviceWorker.register('service-worker.js').catch((error) => {
      console.warn('The page cannot be kept for play offline: ' + error);
    });
  }
})();
