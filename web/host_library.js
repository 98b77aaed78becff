// The host interface of web/js_host.h, as emscripten links it: each function
// passes the program's memory (the whole of it, with the offset and count,
// so that no view is made per call) to the host object that the JavaScript
// running the program puts in Module.polyrootHost (web/node_host.js under
// Node.js, web/page/terminal.js in the page). In the page, a read waits for
// the person to type: the program is built with ASYNCIFY, which lets it
// wait for a promise without blocking the browser.
mergeInto(LibraryManager.library, {
  polyroot_host_read: function(buffer, capacity) {
#if ASYNCIFY
    return Asyncify.handleAsync(function() {
      return Promise.resolve(Module['polyrootHost'].read(HEAPU8, buffer, capacity));
    });
#else
    return Module['polyrootHost'].read(HEAPU8, buffer, capacity);
#endif
  },

  polyroot_host_write: function(stream, bytes, count) {
    return Module['polyrootHost'].write(stream, HEAPU8, bytes, count);
  },

  polyroot_host_stream_kind: function(stream) {
    return Module['polyrootHost'].streamKind(stream);
  },

  polyroot_host_is_terminal: function(stream) {
    return Module['polyrootHost'].isTerminal(stream) ? 1 : 0;
  },

  polyroot_host_columns: function() {
    return Module['polyrootHost'].columns();
  },

  // A host without an editing mode (the page) has none of these three.
  polyroot_host_edit_begin: function() {
    var host = Module['polyrootHost'];
    return host.editBegin ? host.editBegin() : 0;
  },

  polyroot_host_edit_read: function(waitMs) {
    return Module['polyrootHost'].editRead(waitMs);
  },

  polyroot_host_edit_end: function() {
    var host = Module['polyrootHost'];
    if (host.editEnd) host.editEnd();
  },

  polyroot_host_environment: function(name, out, capacity) {
    var value = Module['polyrootHost'].environment(UTF8ToString(name));
    if (value === null || value === undefined) return -1;
    var bytes = new TextEncoder().encode(value);
    var n = Math.min(bytes.length, capacity - 1);
    HEAPU8.set(bytes.subarray(0, n), out);
    HEAPU8[out + n] = 0;
    return n;
  },

  // Only a host with a graph method draws the graph (web/page/terminal.js).
  polyroot_host_has_graph: function() {
    return typeof Module['polyrootHost'].graph === 'function' ? 1 : 0;
  },

  polyroot_host_graph: function(text, size) {
    Module['polyrootHost'].graph(UTF8ToString(text, size));
  },

  // What __builtin_return_address gives. WebAssembly code cannot read its
  // own addresses, and the positions that JavaScript stack traces show
  // differ between engines (Safari's show none), so every report's address
  // is the same stand-in: 0.
  emscripten_return_address__deps: [],
  emscripten_return_address: function(level) {
    return 0;
  },
});
