// The host under Node.js: `node polyroot.js [options]` is the program. Its
// standard streams are the process's descriptors 0, 1 and 2, read and
// written with the system's own calls, byte for byte; the environment and
// the terminal are the process's. argv[0] is the script's path without
// ".js" (so reports name "polyroot"), or the name it was started by with
// `exec -a NAME node polyroot.js`.
var polyrootFs = require('fs');
var polyrootTty = require('tty');
var polyrootErrno = require('os').constants.errno;

// One call of the system; its error number, negated, on failure. A
// descriptor that is not ready (EAGAIN) is a failure, as it is to the Linux
// program: Node.js leaves the descriptors as it found them, since the host
// never touches process.stdin or a piped process.stdout.
function polyrootSystemCall(call) {
  try {
    return call();
  } catch (e) {
    if (e.code === 'EOF') return 0;
    var number = polyrootErrno[e.code];
    return number ? -number : -5;
  }
}

Module['polyrootHost'] = {
  read: function(memory, at, capacity) {
    return polyrootSystemCall(function() {
      return polyrootFs.readSync(0, memory, at, capacity, null);
    });
  },
  write: function(stream, memory, at, count) {
    return polyrootSystemCall(function() {
      return polyrootFs.writeSync(stream, memory, at, count, null);
    });
  },
  streamKind: function(stream) {
    try {
      return polyrootFs.fstatSync(stream).isCharacterDevice() ? 1 : 2;
    } catch (e) {
      return 0;
    }
  },
  isTerminal: function(stream) {
    return polyrootTty.isatty(stream);
  },
  columns: function() {
    return polyrootTty.isatty(1) ? process.stdout.columns || 0 : 0;
  },
  environment: function(name) {
    var value = process.env[name];
    return value === undefined ? null : value;
  },
};

// emscripten writes nothing of its own on the program's streams.
Module['print'] = function() {};
Module['printErr'] = function() {};
Module['noInitialRun'] = true;
// The wasm file's bytes, beside this script: Node.js 20's fetch() takes no file path.
Module['wasmBinary'] = polyrootFs.readFileSync(__filename.replace(/\.js$/, '.wasm'));

// The command line as the bytes it was started with. Node.js keeps the
// arguments only as strings decoded from UTF-8 (a byte that is not UTF-8
// becomes U+FFFD, which would reach the program as EF BF BD); on Linux
// /proc/self/cmdline holds them exactly, each ended by a NUL: Node.js's
// path, its own options (any number of them), the script, then the
// script's arguments. These are the last process.argv.length - 2 words,
// taken only when each of them decodes to what process.argv holds. Where
// there is no such file (macOS, Windows), or it no longer matches (a
// process.title rewrites it), the strings of process.argv are all there is.
function polyrootCommandLine() {
  var decoded = process.argv.slice(2);
  var words = [];
  try {
    var line = polyrootFs.readFileSync('/proc/self/cmdline');
    for (var start = 0, i = 0; i < line.length; ++i) {
      if (line[i] === 0) {
        words.push(line.subarray(start, i));
        start = i + 1;
      }
    }
  } catch (e) {
    words = [];
  }
  var own = words.slice(words.length - decoded.length);
  var decoder = new TextDecoder();
  var same = words.length >= decoded.length + 2 && own.every(function(word, i) {
    return decoder.decode(word) === decoded[i];
  });
  return same ? {argv0: words[0], args: own} : {argv0: process.argv0, args: decoded};
}

Module['onRuntimeInitialized'] = function() {
  var line = polyrootCommandLine();
  var started = require('path').basename(process.argv0);
  var argv0 = started === 'node' || started === 'nodejs' || process.argv0 === process.execPath
                  ? process.argv[1].replace(/\.js$/, '')
                  : line.argv0;
  var result = polyrootRunMain(Module, [argv0].concat(line.args), function(argc, argv) {
    return Module['_main'](argc, argv);
  });
  if (typeof result === 'object') {
    process.kill(process.pid, result.signal);
    result = 1;
  }
  process.exit(result);
};
