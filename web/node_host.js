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

Module['onRuntimeInitialized'] = function() {
  var started = require('path').basename(process.argv0);
  var argv0 = started === 'node' || started === 'nodejs' || process.argv0 === process.execPath
                  ? process.argv[1].replace(/\.js$/, '')
                  : process.argv0;
  var result = polyrootRunMain(Module, [argv0].concat(process.argv.slice(2)), function(argc, argv) {
    return Module['_main'](argc, argv);
  });
  if (typeof result === 'object') {
    process.kill(process.pid, result.signal);
    result = 1;
  }
  process.exit(result);
};
