// The page's terminal: it runs polyroot as a Linux terminal in a UTF-8
// locale shows it. The program writes UTF-8 here (LANG=C.UTF-8, and both
// its output streams are terminals); what the person types is echoed and
// reaches the program as code page 932 bytes, one line per read, as a
// terminal in canonical mode delivers it. Ctrl+D (or the button) at the
// start of a line is the end of input.
'use strict';
(function() {
  var screen = document.getElementById('screen');
  var line = document.getElementById('line');
  var status = document.getElementById('status');
  var allRoots = document.getElementById('all-roots');
  var plot = document.getElementById('plot');
  var steps = document.getElementById('steps');
  var forgiving = document.getElementById('forgiving');
  var decimals = document.getElementById('decimals');
  var tolerance = document.getElementById('tolerance');
  var restart = document.getElementById('restart');

  // Code page 932 from Unicode, made from the browser's own Shift_JIS
  // decoder. A character with two codes gets the one Windows writes: the
  // first, except that lead bytes 0xED and 0xEE (NEC's copies of IBM's
  // characters) give way to IBM's own 0xFA to 0xFC.
  var cp932 = null;
  function cp932Table() {
    if (cp932) return cp932;
    cp932 = new Map();
    var decoder = new TextDecoder('shift_jis');
    for (var lead = 0x81; lead <= 0xFC; lead++) {
      if ((lead >= 0xA0 && lead <= 0xDF) || lead === 0xED || lead === 0xEE) continue;
      for (var trail = 0x40; trail <= 0xFC; trail++) {
        if (trail === 0x7F) continue;
        var ch = decoder.decode(new Uint8Array([lead, trail]));
        if (ch.length === 1 && ch !== '\uFFFD' && !cp932.has(ch)) cp932.set(ch, [lead, trail]);
      }
    }
    return cp932;
  }

  // A character that code page 932 does not have becomes '?', as Windows writes it.
  function toCp932(text) {
    var table = cp932Table();
    var bytes = [];
    for (var ch of text) {
      var c = ch.codePointAt(0);
      if (c < 0x80) bytes.push(c);
      else if (c === 0xA5) bytes.push(0x5C);  // ¥
      else if (c === 0x203E) bytes.push(0x7E);  // ‾
      else if (c >= 0xFF61 && c <= 0xFF9F) bytes.push(c - 0xFF61 + 0xA1);  // half-width katakana
      else if (table.has(ch)) bytes.push.apply(bytes, table.get(ch));
      else bytes.push(0x3F);
    }
    return bytes;
  }

  function show(text) {
    screen.append(text);
    screen.scrollTop = screen.scrollHeight;
  }

  // The screen's width in characters, for --plot.
  function columns() {
    var probe = document.createElement('span');
    probe.textContent = '0000000000';
    screen.append(probe);
    var width = probe.getBoundingClientRect().width / 10;
    probe.remove();
    var style = getComputedStyle(screen);
    var inner = screen.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    return width > 0 ? Math.max(20, Math.floor(inner / width)) : 80;
  }

  var run = null;  // the run under way

  function Run(args) {
    var self = this;
    var typed = [];  // bytes typed and not yet read
    var endsOfInput = 0;
    var waiting = null;
    var decoders = [null, new TextDecoder('utf-8'), new TextDecoder('utf-8')];
    this.args = args;
    this.over = false;

    // One line at most, as a terminal gives it.
    function deliver() {
      if (!waiting || self.over) return;
      var n;
      if (typed.length > 0) {
        var end = typed.indexOf(0x0A);
        n = Math.min(waiting.view.length, end >= 0 ? end + 1 : typed.length);
        waiting.view.set(typed.splice(0, n));
      } else if (endsOfInput > 0) {
        endsOfInput--;
        n = 0;
      } else {
        return;
      }
      var resolve = waiting.resolve;
      waiting = null;
      resolve(n);
    }
    this.type = function(text, withNewline) {
      show(text + (withNewline ? '\n' : ''));
      typed.push.apply(typed, toCp932(text));
      if (withNewline) typed.push(0x0A);
      deliver();
    };
    this.endInput = function() {
      endsOfInput++;
      deliver();
    };
    var cols = columns();
    this.host = {
      read: function(memory, at, capacity) {
        return new Promise(function(resolve) {
          waiting = {view: memory.subarray(at, at + capacity), resolve: resolve};
          deliver();
        });
      },
      write: function(stream, memory, at, count) {
        if (self.over) return count;
        // A terminal goes back to the line's start at CR; every CR here comes before LF.
        show(decoders[stream].decode(memory.subarray(at, at + count), {stream: true}).replace(/\r/g, ''));
        return count;
      },
      streamKind: function() { return 1; },
      isTerminal: function() { return true; },
      columns: function() { return cols; },
      environment: function(name) { return name === 'LANG' ? 'C.UTF-8' : null; },
    };
  }

  function finish(r, result) {
    if (run !== r) return;
    r.over = true;
    var text = typeof result === 'object' ? 'シグナル ' + result.signal + ' で終わりました'
                                           : '終了コード ' + result;
    show('\n[' + text + ']\n');
    status.textContent = text + '。「はじめから」でもう一度始めます。';
    restart.focus();
  }

  function start() {
    var args = ['polyroot'];
    if (allRoots.checked) args.push('--all-roots');
    if (steps.checked) args.push('--steps');
    if (plot.checked) args.push('--plot');
    if (forgiving.checked) args.push('--forgiving');
    if (decimals.value !== '' && decimals.value !== '8') args.push('--decimals=' + decimals.value);
    // More decimals are true only with a finer tolerance; a value the
    // program refuses is its usage error on the screen.
    var eps = tolerance.value.trim();
    if (eps !== '' && eps !== '1e-9') args.push('--tolerance=' + eps);
    var r = new Run(args);
    run = r;
    screen.textContent = '';
    status.textContent = '実行中: ' + args.join(' ');
    line.value = '';
    line.focus();
    createPolyroot({polyrootHost: r.host, print: function() {}, printErr: function() {}, noInitialRun: true})
        .then(function(module) {
          return polyrootRunMain(module, args, function(argc, argv) {
            return module.ccall('main', 'number', ['number', 'number'], [argc, argv], {async: true});
          });
        })
        .then(function(result) { finish(r, result); },
              function(error) { finish(r, {signal: 'SIGABRT'}); });
  }

  // Enter that commits an input method's text is not yet the line's end.
  var composing = false;
  line.addEventListener('compositionstart', function() { composing = true; });
  line.addEventListener('compositionend', function() { composing = false; });
  document.getElementById('input-line').addEventListener('submit', function(event) {
    event.preventDefault();
    if (!run || run.over || composing) return;
    run.type(line.value, true);
    line.value = '';
  });
  line.addEventListener('keydown', function(event) {
    if (event.ctrlKey && (event.key === 'd' || event.key === 'D') && !event.isComposing) {
      event.preventDefault();
      endInput();
    }
  });
  function endInput() {
    if (!run || run.over) return;
    // Ctrl+D after some text sends the text without a line end, as a terminal does.
    if (line.value !== '') {
      run.type(line.value, false);
      line.value = '';
    } else {
      run.endInput();
    }
    line.focus();
  }
  document.getElementById('end-input').addEventListener('click', endInput);
  document.getElementById('options').addEventListener('submit', function(event) {
    event.preventDefault();
    start();
  });
  start();
})();
