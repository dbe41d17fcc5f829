// SPDX-License-Identifier: MIT
// Library functions of the web build that differ from emscripten's own.
mergeInto(LibraryManager.library, {
  // Flushing a file to the disk: the page writes the game's folder to the browser's storage
  // after every change anyway (page.js), and a flush that waited for that storage could not
  // be made from the page's buttons, which call the game's code while it waits for a key.
  fd_sync__deps: ['$FS'],
  fd_sync: function (fd) {
    return FS.getStream(fd) ? 0 : {{{ cDefine('EBADF') }}};
  },
});
