// Runs the program's main with `args` (argv[0] first; each a string, passed
// as UTF-8, or the argument's own bytes in a Uint8Array) in the instance
// `module`, and turns a WebAssembly trap into the program's own report of a
// fault: the same for Node.js (web/node_host.js) and the page. `callMain`
// calls main(argc, argv) and returns its result or a promise of it; the
// result is the exit code, or {signal: NAME} where Linux would end the
// process by a signal.

// The kind of a WebAssembly trap, as web/fault_report.h numbers them. The
// engine's call stack running out is told by the error's class: a
// RangeError in V8 (Node.js, Chrome) and JavaScriptCore (Safari), an
// InternalError in SpiderMonkey (Firefox). Every other trap is a
// WebAssembly.RuntimeError, and only its message tells which, in each
// engine's own words: a row below holds the words of all three. A trap that
// no row names (an access out of bounds, a bad indirect call) is reported
// as an access violation, the kind the Linux program's fault would have.
var polyrootTrapWords = [
  // V8: "unreachable"; SpiderMonkey: "unreachable executed";
  // JavaScriptCore: "Unreachable code should not be executed".
  {kind: 2, words: /^unreachable|^Unreachable code/},
  // V8: "divide by zero", "remainder by zero"; SpiderMonkey: "integer
  // divide by zero"; JavaScriptCore: "Division by zero".
  {kind: 4, words: /divide by zero|remainder by zero|^Division by zero/},
  // INT_MIN / -1 and a float that no integer holds. V8: "divide result
  // unrepresentable", "float unrepresentable in integer range";
  // SpiderMonkey: "integer overflow", "invalid conversion to integer";
  // JavaScriptCore: "Integer overflow", "Out of bounds Trunc operation".
  {kind: 5, words: /unrepresentable|^[Ii]nteger overflow|invalid conversion|Out of bounds Trunc/},
];

function polyrootTrapKind(error) {
  if (error instanceof RangeError || (error && error.name === 'InternalError')) return 3;
  var message = String(error && error.message);
  // emscripten's own abort(), the program's abort() included.
  if (/^Aborted\(/.test(message)) return 0;
  for (var i = 0; i < polyrootTrapWords.length; ++i) {
    if (polyrootTrapWords[i].words.test(message)) return polyrootTrapWords[i].kind;
  }
  return 1;
}

function polyrootRunMain(module, args, callMain) {
  var encoder = new TextEncoder();
  var argv = module['stackAlloc'](4 * (args.length + 1));
  args.forEach(function(arg, i) {
    var bytes = typeof arg === 'string' ? encoder.encode(arg) : arg;
    var at = module['stackAlloc'](bytes.length + 1);
    module['HEAPU8'].set(bytes, at);
    module['HEAPU8'][at + bytes.length] = 0;
    module['HEAP32'][(argv >> 2) + i] = at;
  });
  module['HEAP32'][(argv >> 2) + args.length] = 0;
  // Where the stack stands below the arguments, to report a trap from there.
  var stack = module['stackSave']();
  function onTrap(error) {
    var kind = polyrootTrapKind(error);
    if (kind === 0) return {signal: 'SIGABRT'};
    module['stackRestore'](stack);
    var code;
    try {
      code = module['_polyroot_web_trap'](kind);
    } catch (again) {
      return 1;  // a trap while the report was made: no second report
    }
    if (code >= 0) return code;
    return {signal: kind === 2 ? 'SIGILL' : kind >= 4 ? 'SIGFPE' : 'SIGSEGV'};
  }
  try {
    var result = callMain(args.length, argv);
    if (result && typeof result.then === 'function') return result.then(null, onTrap);
    return result;
  } catch (error) {
    return onTrap(error);
  }
}
