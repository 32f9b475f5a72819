// Emscripten 3.1.6 answers fstat by the path a file was opened under, so a
// file renamed or removed since is not found by its own descriptor, and the
// program loses track of the recovery file it holds (left behind after a
// save, offered again at the next start). This answers from the open file
// itself, as a kernel does.
mergeInto(LibraryManager.library, {
  __syscall_fstat64__deps: ['$SYSCALLS', '$FS'],
  __syscall_fstat64: function(fd, buf) {
    try {
      var node = SYSCALLS.getStreamFromFD(fd).node;
      return SYSCALLS.doStat(
          function() { return node.node_ops.getattr(node); }, FS.getPath(node), buf);
    } catch (e) {
      if (typeof FS == 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return -e.errno;
    }
  },
});
