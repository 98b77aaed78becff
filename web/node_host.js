// The host under Node.js: `node polyroot.js [options]` is the program. Its
// standard streams are the process's descriptors 0, 1 and 2, read and
// written with the system's own calls, byte for byte; the environment and
// the terminal are the process's; at a terminal, lines are typed through
// the line editor, as on Linux. argv[0] is the script's path without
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

// The terminal in the editing mode of web/line_editing.h: a descriptor of
// its own, opened by the name of descriptor 0's terminal, so that Node.js
// makes that one non-blocking (as a tty.ReadStream does) and descriptor 0
// stays as it was; null when lines are read as ever. Node.js's raw mode
// also turns the terminal's signal keys off: the host takes them itself.
var polyrootTerminal = null;
var polyrootKeyCtrlC = 0x03;
var polyrootKeyCtrlBackslash = 0x1c;
var polyrootKeyCtrlZ = 0x1a;
var polyrootEditEnd = 256;
var polyrootEditTimedOut = 257;
var polyrootEditContinued = 258;
// How often a wait for the rest of an escape sequence looks for it.
var polyrootEditPollMs = 5;

// Whether the terminal echoes and hands over whole lines, as a person's
// does: the Linux program leaves one that does not (stty -echo, a program
// that drives the terminal) to read as it is. Node.js cannot read the
// terminal's settings, so stty says them; without stty, lines are read as
// ever.
function polyrootTerminalEchoesLines() {
  try {
    var words = require('child_process')
                    .execFileSync('stty', ['-a'], {stdio: [0, 'pipe', 'ignore']})
                    .toString()
                    .split(/[\s;]+/);
    return words.indexOf('icanon') >= 0 && words.indexOf('echo') >= 0;
  } catch (e) {
    return false;
  }
}

function polyrootGiveBackTerminal() {
  if (polyrootTerminal !== null) polyrootTerminal.stream.setRawMode(false);
}

function polyrootTakeTerminal() {
  if (polyrootTerminal !== null) polyrootTerminal.stream.setRawMode(true);
}

// A signal key, as the terminal would have taken it: the settings go back
// first, then the signal ends the program (Node.js's own SIGINT handler
// gives them back too) or stops it until fg. Where the signal did neither,
// the editing mode is taken again and the line is drawn again.
function polyrootSignalKey(signal) {
  polyrootGiveBackTerminal();
  process.kill(process.pid, signal);
  polyrootTakeTerminal();
  return polyrootEditContinued;
}

// One byte from the terminal within `waitMs` milliseconds: the descriptor
// of its own is non-blocking, so it is looked at every few milliseconds.
function polyrootReadWithin(waitMs, byte) {
  var pause = new Int32Array(new SharedArrayBuffer(4));
  for (var waited = 0;; waited += polyrootEditPollMs) {
    try {
      return polyrootFs.readSync(polyrootTerminal.fd, byte, 0, 1, null);
    } catch (e) {
      if (e.code !== 'EAGAIN' || waited >= waitMs) throw e;
    }
    Atomics.wait(pause, 0, 0, polyrootEditPollMs);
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
  // Asked of the terminal at each call: Node.js updates process.stdout.columns
  // (and what its getWindowSize() returns) only between two turns of its
  // event loop, and the program runs in one; the stream's handle asks the
  // terminal itself.
  columns: function() {
    if (!polyrootTty.isatty(1)) return 0;
    var size = [0, 0];
    var handle = process.stdout._handle;
    if (handle && handle.getWindowSize && handle.getWindowSize(size) === 0) return size[0];
    return process.stdout.columns || 0;
  },
  editBegin: function() {
    if (!polyrootTerminalEchoesLines()) return 0;
    try {
      var fd = polyrootFs.openSync(
          '/proc/self/fd/0', polyrootFs.constants.O_RDWR | polyrootFs.constants.O_NOCTTY);
      polyrootTerminal = {fd: fd, stream: new polyrootTty.ReadStream(fd)};
      polyrootTakeTerminal();
      return 1;
    } catch (e) {
      polyrootTerminal = null;
      return 0;
    }
  },
  editRead: function(waitMs) {
    var byte = Buffer.alloc(1);
    var n = polyrootSystemCall(function() {
      return waitMs < 0 ? polyrootFs.readSync(0, byte, 0, 1, null) : polyrootReadWithin(waitMs, byte);
    });
    if (n === -polyrootErrno.EAGAIN && waitMs >= 0) return polyrootEditTimedOut;
    if (n < 0) return n;
    if (n === 0) return polyrootEditEnd;
    if (byte[0] === polyrootKeyCtrlC) return polyrootSignalKey('SIGINT');
    if (byte[0] === polyrootKeyCtrlBackslash) return polyrootSignalKey('SIGQUIT');
    if (byte[0] === polyrootKeyCtrlZ) return polyrootSignalKey('SIGTSTP');
    return byte[0];
  },
  editEnd: function() {
    polyrootGiveBackTerminal();
    polyrootTerminal = null;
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
  polyrootGiveBackTerminal();
  if (typeof result === 'object') {
    process.kill(process.pid, result.signal);
    result = 1;
  }
  process.exit(result);
};
