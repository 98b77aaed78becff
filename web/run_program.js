// Runs the program's main with `args` (argv[0] first) in the instance
// `module`, and turns a WebAssembly trap into the program's own report of a
// fault: the same for Node.js (web/node_host.js) and the page. `callMain`
// calls main(argc, argv) and returns its result or a promise of it; the
// result is the exit code, or {signal: NAME} where Linux would end the
// process by a signal.
function polyrootTrapKind(error) {
  if (error instanceof RangeError) return 3;  // the engine's call stack ran out
  var message = String(error && error.message);
  if (/^Aborted\(/.test(message)) return 0;
  if (/unreachable/.test(message)) return 2;
  if (/divide by zero/.test(message)) return 4;
  if (/integer overflow|unrepresentable|invalid conversion/.test(message)) return 5;
  return 1;  // an access out of bounds, and any other trap
}

function polyrootRunMain(module, args, callMain) {
  var encoder = new TextEncoder();
  var argv = module['stackAlloc'](4 * (args.length + 1));
  args.forEach(function(arg, i) {
    var bytes = encoder.encode(arg);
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
