// Emscripten 3.1.6 answers fstat() from the name the file was opened by, so a
// file renamed or removed since has no status, or another file's. The
// editor's saves rename a copy into place and then ask its status: here a
// descriptor's status is that of its own file, as on every other system.
mergeInto(LibraryManager.library, {
  __syscall_fstat64__deps: ["$FS", "$SYSCALLS"],
  __syscall_fstat64: function (fd, buf) {
    var stream = SYSCALLS.getStreamFromFD(fd);
    var node = stream.node;
    return SYSCALLS.doStat(function () {
      if (!node.node_ops.getattr) throw new FS.ErrnoError({{{ cDefine('EPERM') }}});
      return node.node_ops.getattr(node);
    }, stream.path, buf);
  },
});
