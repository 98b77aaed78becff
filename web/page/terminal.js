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
  var original = document.getElementById('original');
  var choices = document.getElementById('choices');
  var copyLink = document.getElementById('copy-link');
  var linkField = document.getElementById('link');
  var root = document.documentElement;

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

  // The screen's width in characters, for the program's layout.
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

  // ---- The graph: drawn from the numbers the program sends (runtime/plot.h,
  // DescribeGraph); nothing of the polynomial is computed here.
  var SVG = 'http://www.w3.org/2000/svg';
  var GRAPH_HEIGHT = 180;  // the plot area, in px
  var MAX_BRACKET_ROWS = 16;
  var LABEL_CHAR_WIDTH = 8.5;  // a digit of the graph's bold 12 px text, about  // further halvings are narrower than a pixel

  function parseGraph(text) {
    var g = {lo: 0, hi: 0, ylo: -1, yhi: 1, values: [], roots: [], brackets: []};
    text.split('\n').forEach(function(row) {
      var f = row.split(' ');
      if (f[0] === 'interval') { g.lo = Number(f[1]); g.hi = Number(f[2]); }
      else if (f[0] === 'range') { g.ylo = Number(f[1]); g.yhi = Number(f[2]); }
      else if (f[0] === 'values') g.values = f.slice(1).map(Number);
      else if (f[0] === 'root') g.roots.push({x: Number(f[1]), text: f[2]});
      else if (f[0] === 'bracket') g.brackets.push([Number(f[1]), Number(f[2])]);
    });
    return g;
  }

  // Round steps of 1, 2 or 5 times a power of ten, about `count` of them.
  function ticks(lo, hi, count) {
    if (!(hi > lo)) return [lo];
    var rough = (hi - lo) / count;
    var power = Math.pow(10, Math.floor(Math.log10(rough)));
    var step = [1, 2, 5, 10].map(function(m) { return m * power; })
                            .find(function(s) { return s >= rough; });
    var out = [];
    for (var k = Math.ceil(lo / step); k * step <= hi && out.length <= 2 * count; k++) out.push(k * step);
    return out;
  }
  function tickLabel(v) {
    if (v === 0) return '0';
    return String(Number(v.toPrecision(6)));
  }

  function svgElement(name, attributes, text) {
    var e = document.createElementNS(SVG, name);
    for (var key in attributes) e.setAttribute(key, attributes[key]);
    if (text !== undefined) e.textContent = text;
    return e;
  }

  function drawGraph(text) {
    var g = parseGraph(text);
    var width = Math.max(240, Math.floor(screen.clientWidth - 16));
    var left = 64, right = 14, top = 22;
    var axisBottom = top + GRAPH_HEIGHT;
    var rows = Math.min(g.brackets.length, MAX_BRACKET_ROWS);
    var bandTop = axisBottom + 34;
    var height = bandTop + (rows > 0 ? rows * 4 + 10 : 0);
    var span = g.hi - g.lo;
    function X(x) { return span > 0 ? left + (x - g.lo) / span * (width - left - right) : (left + width - right) / 2; }
    function Y(y) { return top + (g.yhi - y) / (g.yhi - g.ylo) * GRAPH_HEIGHT; }

    var rootWords = g.roots.map(function(r) { return 'ｘ＝' + r.text; }).join('、');
    var title = '区間 ' + tickLabel(g.lo) + ' から ' + tickLabel(g.hi) + ' のグラフ';
    var desc = (g.roots.length ? '解：' + rootWords + '。' : '区間に解は見つかりませんでした。') +
               (rows ? '二分で狭まる区間 ' + g.brackets.length + ' 個を下に示します。' : '');
    var id = 'graph-' + (++graphCount);
    var svg = svgElement('svg', {viewBox: '0 0 ' + width + ' ' + height, width: width, height: height,
                                 role: 'img', 'aria-labelledby': id + '-title ' + id + '-desc'});
    svg.append(svgElement('title', {id: id + '-title'}, title),
               svgElement('desc', {id: id + '-desc'}, desc));
    svg.append(svgElement('rect', {class: 'frame', x: left, y: top, width: width - left - right, height: GRAPH_HEIGHT}));
    ticks(g.ylo, g.yhi, 4).forEach(function(v) {
      svg.append(svgElement('line', {class: 'tick', x1: left - 4, x2: left, y1: Y(v), y2: Y(v)}),
                 svgElement('text', {x: left - 6, y: Y(v) + 4, 'text-anchor': 'end'}, tickLabel(v)));
    });
    var zero = Y(0);
    svg.append(svgElement('line', {class: 'axis', x1: left, x2: width - right, y1: zero, y2: zero}));
    ticks(g.lo, g.hi, Math.max(2, Math.floor((width - left - right) / 55))).forEach(function(v) {
      svg.append(svgElement('line', {class: 'tick', x1: X(v), x2: X(v), y1: axisBottom, y2: axisBottom + 4}),
                 svgElement('text', {x: X(v), y: axisBottom + 17,
                                     'text-anchor': X(v) > width - right - 24 ? 'end' : 'middle'},
                            tickLabel(v)));
    });
    // The curve, broken where a value is not finite.
    var path = '';
    var pen = 'M';
    var n = g.values.length;
    g.values.forEach(function(y, i) {
      if (!isFinite(y)) { pen = 'M'; return; }
      var x = n > 1 ? (i === n - 1 ? g.hi : g.lo + span * i / (n - 1)) : g.lo;
      path += pen + X(x).toFixed(1) + ' ' + Y(y).toFixed(1);
      pen = 'L';
    });
    svg.append(svgElement('path', {class: 'curve', d: path}));
    for (var i = 0; i < rows; i++) {
      var b = g.brackets[i];
      var y = bandTop + 4 + i * 4;
      svg.append(svgElement('line', {class: 'bracket', x1: X(Math.min(b[0], b[1])), x2: Math.max(X(Math.max(b[0], b[1])), X(Math.min(b[0], b[1])) + 1), y1: y, y2: y}));
    }
    if (rows) svg.append(svgElement('text', {x: 4, y: bandTop + 8}, '二分'));
    // Each root's digits near its point, in the first row (above the axis,
    // below it, further above, ...) where they overlap no other digits.
    var placed = [];
    g.roots.forEach(function(r) {
      var cx = X(r.x);
      var half = r.text.length * LABEL_CHAR_WIDTH / 2;
      var x0 = Math.max(0, Math.min(cx - half, width - 2 * half));
      var y = zero - 9;
      for (var k = 0; k < 8; k++) {
        var ty = zero + (k % 2 === 0 ? -9 - 14 * (k / 2) : 19 + 14 * ((k - 1) / 2));
        if (ty < top + 10 || ty > axisBottom - 2) continue;
        var free = placed.every(function(p) {
          return p.y !== ty || x0 + 2 * half + 4 < p.x0 || p.x1 + 4 < x0;
        });
        if (free) { y = ty; break; }
      }
      placed.push({x0: x0, x1: x0 + 2 * half, y: y});
      var point = svgElement('circle', {class: 'root', cx: cx, cy: zero, r: 5});
      point.append(svgElement('title', {}, 'ｘ＝' + r.text));
      svg.append(point, svgElement('text', {class: 'root-label', x: x0, y: y}, r.text));
    });
    var figure = document.createElement('div');
    figure.className = 'graph';
    figure.append(svg);
    screen.append(figure);
    screen.scrollTop = screen.scrollHeight;
  }
  var graphCount = 0;

  // ---- One run of the program. What is typed waits in `pending` until the
  // program reads: a line is echoed as it is read, so that lines typed
  // ahead (a paste, a link's input, the lines typed again after a change
  // of options) show the same dialogue as lines typed one by one.
  var run = null;  // the run under way

  function Run(args) {
    var self = this;
    var typed = [];  // bytes of the line being read
    var pending = [];  // {text, newline} or {end: true}
    var waiting = null;
    var decoders = [null, new TextDecoder('utf-8'), new TextDecoder('utf-8')];
    this.args = args;
    this.over = false;

    // One line at most, as a terminal gives it.
    function deliver() {
      if (!waiting || self.over) return;
      var n;
      if (typed.length === 0 && pending.length > 0) {
        var item = pending.shift();
        if (item.end) {
          n = 0;
        } else {
          show(item.text + (item.newline ? '\n' : ''));
          typed = toCp932(item.text);
          if (item.newline) typed.push(0x0A);
          // Ctrl+D after text: the text without a line end, then no end of input.
          if (typed.length === 0) return;
        }
      }
      if (n === undefined) {
        if (typed.length === 0) return;
        var end = typed.indexOf(0x0A);
        n = Math.min(waiting.view.length, end >= 0 ? end + 1 : typed.length);
        waiting.view.set(typed.splice(0, n));
      }
      var resolve = waiting.resolve;
      waiting = null;
      resolve(n);
    }
    this.enter = function(item) {
      pending.push(item);
      deliver();
    };
    var cols = 0;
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
      columns: function() { return cols || (cols = columns()); },
      environment: function(name) { return name === 'LANG' ? 'C.UTF-8' : null; },
      graph: function(text) {
        if (!self.over) drawGraph(text);
      },
    };
  }

  function finish(r, result) {
    if (run !== r) return;
    r.over = true;
    var text = typeof result === 'object' ? 'シグナル ' + result.signal + ' で終わりました'
                                           : '終了コード ' + result;
    show('\n[' + text + ']\n');
    status.textContent = text + '。「はじめから」でもう一度始めます。';
    if (document.activeElement === line) restart.focus();
  }

  // ---- The options: fields, the address, the remembered choices.
  var DEFAULT_DECIMALS = '8';
  var DEFAULT_TOLERANCE = '1e-9';
  var FLAGS = {plot: plot, 'all-roots': allRoots, steps: steps, forgiving: forgiving};
  // A first visit: a learner's choices.
  var LEARNER = {original: false, plot: true, 'all-roots': true, steps: false, forgiving: true,
                 decimals: DEFAULT_DECIMALS, tolerance: DEFAULT_TOLERANCE};
  var STORE = 'polyroot-page';

  function loadStore() {
    try {
      return JSON.parse(localStorage.getItem(STORE)) || {};
    } catch (e) {
      return {};
    }
  }
  function saveStore(change) {
    var stored = loadStore();
    for (var key in change) stored[key] = change[key];
    try {
      localStorage.setItem(STORE, JSON.stringify(stored));
    } catch (e) {
      // A browser that keeps nothing: the choices last for this visit.
    }
  }

  function readFields() {
    var o = {original: original.checked, decimals: decimals.value.trim(), tolerance: tolerance.value.trim()};
    for (var name in FLAGS) o[name] = FLAGS[name].checked;
    return o;
  }
  function writeFields(o) {
    original.checked = !!o.original;
    for (var name in FLAGS) FLAGS[name].checked = !!o[name];
    decimals.value = o.decimals !== undefined ? o.decimals : DEFAULT_DECIMALS;
    tolerance.value = o.tolerance !== undefined ? o.tolerance : DEFAULT_TOLERANCE;
    showOriginal();
  }
  function showOriginal() {
    choices.classList.toggle('dimmed', original.checked);
  }

  // "?all-roots&steps&forgiving&decimals=12": exactly these options; none
  // of the names: no choice in the address.
  function optionsFromQuery(search) {
    var params = new URLSearchParams(search);
    var names = ['original', 'decimals', 'tolerance'].concat(Object.keys(FLAGS));
    if (!names.some(function(name) { return params.has(name); })) return null;
    var o = {original: params.has('original'),
             decimals: params.get('decimals') || DEFAULT_DECIMALS,
             tolerance: params.get('tolerance') || DEFAULT_TOLERANCE};
    for (var name in FLAGS) o[name] = params.has(name);
    return o;
  }
  function queryOf(o) {
    if (o.original) return '?original';
    var parts = Object.keys(FLAGS).filter(function(name) { return o[name]; });
    if (o.decimals !== '' && o.decimals !== DEFAULT_DECIMALS) parts.push('decimals=' + encodeURIComponent(o.decimals));
    if (o.tolerance !== '' && o.tolerance !== DEFAULT_TOLERANCE) parts.push('tolerance=' + encodeURIComponent(o.tolerance));
    return '?' + parts.join('&');
  }

  // What the program takes, refused here in words a learner reads rather
  // than as the program's usage error: 0 to 18 digits; a positive decimal
  // number within the extended range.
  var DECIMALS_FORM = /^[0-9]+$/;
  var NUMBER_FORM = /^\+?([0-9]*)(?:\.([0-9]*))?(?:[eE]([+-]?[0-9]+))?$/;
  var MAX_DECIMALS = 18;
  var EXTENDED_MAX_EXPONENT = 4931;  // decimal exponents of the extended range
  var EXTENDED_MIN_EXPONENT = -4950;
  function decimalsError(value) {
    if (value === '' || (DECIMALS_FORM.test(value) && Number(value) <= MAX_DECIMALS)) return '';
    return '小数の桁は 0 から ' + MAX_DECIMALS + ' までの整数で入れてください（いまは「' + value + '」）。';
  }
  function toleranceError(value) {
    if (value === '') return '';
    var m = NUMBER_FORM.exec(value);
    var ok = false;
    if (m && (m[1] !== '' || (m[2] || '') !== '')) {
      var digits = (m[1] + (m[2] || '')).replace(/^0+/, '');
      if (digits !== '') {
        // The decimal exponent of the number's first digit.
        var lead = m[1].replace(/^0+/, '').length - 1;
        if (lead < 0) lead = -((m[2] || '').match(/^0*/)[0].length + 1);
        var exponent = lead + Number(m[3] || 0);
        ok = exponent >= EXTENDED_MIN_EXPONENT && exponent <= EXTENDED_MAX_EXPONENT;
      }
    }
    return ok ? '' : '許容誤差は 0 より大きい数で入れてください（例：1e-9、0.001）。いまは「' + value + '」です。';
  }
  function checkField(field, message) {
    var error = document.getElementById(field.id + '-error');
    error.textContent = message;
    field.setAttribute('aria-invalid', message ? 'true' : 'false');
    return message === '';
  }
  function fieldsValid() {
    var a = checkField(decimals, original.checked ? '' : decimalsError(decimals.value.trim()));
    var b = checkField(tolerance, original.checked ? '' : toleranceError(tolerance.value.trim()));
    return a && b;
  }

  function argsOf(o) {
    var args = ['polyroot'];
    if (o.original) return args;
    if (o['all-roots']) args.push('--all-roots');
    if (o.steps) args.push('--steps');
    if (o.plot) args.push('--plot');
    if (o.forgiving) args.push('--forgiving');
    // A value refused at its field (a link's, say) is left out: the field says why.
    if (o.decimals !== '' && o.decimals !== DEFAULT_DECIMALS && !decimalsError(o.decimals)) {
      args.push('--decimals=' + o.decimals);
    }
    if (o.tolerance !== '' && o.tolerance !== DEFAULT_TOLERANCE && !toleranceError(o.tolerance)) {
      args.push('--tolerance=' + o.tolerance);
    }
    return args;
  }

  // The program is fetched and compiled once, for every run of the visit
  // (the index's preload has it on the way before this script runs). From
  // bytes, not a stream: a static host need not say application/wasm.
  var compiled = null;
  function instantiate(imports, receive) {
    if (!compiled) {
      compiled = fetch('polyroot.wasm', {credentials: 'same-origin'})
          .then(function(response) {
            if (!response.ok) throw new Error('polyroot.wasm: ' + response.status);
            return response.arrayBuffer();
          })
          .then(function(bytes) { return WebAssembly.compile(bytes); });
    }
    compiled.then(function(module) {
      return WebAssembly.instantiate(module, imports).then(function(instance) {
        receive(instance, module);
      });
    }).catch(function(error) {
      compiled = null;
      status.textContent = 'プログラムを読み込めませんでした: ' + error;
    });
    return {};
  }

  // ---- The dialogue: what was typed since the start, typed again when the
  // options change; and the lines to recall with ↑ and ↓.
  var entered = [];
  var recall = [];
  var recallAt = 0;

  function start() {
    var args = argsOf(readFields());
    var r = new Run(args);
    run = r;
    screen.textContent = '';
    status.textContent = '実行中: ' + args.join(' ');
    entered.forEach(function(item) { r.enter(item); });
    createPolyroot({polyrootHost: r.host, print: function() {}, printErr: function() {},
                    noInitialRun: true, instantiateWasm: instantiate})
        .then(function(module) {
          return polyrootRunMain(module, args, function(argc, argv) {
            return module.ccall('main', 'number', ['number', 'number'], [argc, argv], {async: true});
          });
        })
        .then(function(result) { finish(r, result); },
              function(error) { finish(r, {signal: 'SIGABRT'}); });
  }

  function enter(item) {
    if (!run || run.over) return;
    entered.push(item);
    if (!item.end && item.text !== '') recall.push(item.text);
    recallAt = recall.length;
    run.enter(item);
  }
  function enterLines(lines) {
    lines.forEach(function(text) { enter({text: text, newline: true}); });
  }

  function startAgain(lines) {
    entered = [];
    start();
    enterLines(lines || []);
    line.value = '';
    line.focus();
  }

  // A change of option: the same dialogue again with the new options, once
  // every field holds a value the program takes.
  function optionsChanged(event) {
    // Choosing an option leaves the original program.
    if (event && event.target !== original && choices.contains(event.target)) original.checked = false;
    showOriginal();
    if (!fieldsValid()) {
      status.textContent = '入力欄の値を直すと、新しいオプションで実行します。';
      return;
    }
    var o = readFields();
    saveStore({options: o});
    history.replaceState(null, '', queryOf(o));
    if (run && argsOf(o).join(' ') === run.args.join(' ')) return;
    start();
  }

  // ---- Typing as at a terminal.
  // Enter that commits an input method's text is not yet the line's end.
  var composing = false;
  line.addEventListener('compositionstart', function() { composing = true; });
  line.addEventListener('compositionend', function() { composing = false; });
  document.getElementById('input-line').addEventListener('submit', function(event) {
    event.preventDefault();
    if (composing) return;
    enter({text: line.value, newline: true});
    line.value = '';
  });
  line.addEventListener('keydown', function(event) {
    if (event.isComposing || composing) return;
    if (event.ctrlKey && (event.key === 'd' || event.key === 'D')) {
      event.preventDefault();
      endInput();
    } else if (event.key === 'ArrowUp' && recallAt > 0) {
      event.preventDefault();
      recallAt--;
      line.value = recall[recallAt];
    } else if (event.key === 'ArrowDown' && recallAt < recall.length) {
      event.preventDefault();
      recallAt++;
      line.value = recallAt < recall.length ? recall[recallAt] : '';
    }
  });
  // A paste of several lines: each whole line is entered, the rest stays in the field.
  line.addEventListener('paste', function(event) {
    var text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    if (!/[\r\n]/.test(text)) return;
    event.preventDefault();
    var lines = text.replace(/\r\n?/g, '\n').split('\n');
    lines[0] = line.value.slice(0, line.selectionStart) + lines[0];
    var rest = lines.pop() + line.value.slice(line.selectionEnd);
    enterLines(lines);
    line.value = rest;
  });
  function endInput() {
    // Ctrl+D after some text sends the text without a line end, as a terminal does.
    if (line.value !== '') {
      enter({text: line.value, newline: false});
      line.value = '';
    } else {
      enter({end: true});
    }
    line.focus();
  }
  document.getElementById('end-input').addEventListener('click', endInput);

  document.getElementById('options').addEventListener('submit', function(event) {
    event.preventDefault();
    optionsChanged();
  });
  document.getElementById('options').addEventListener('change', optionsChanged);
  restart.addEventListener('click', function() { startAgain([]); });
  document.getElementById('example').addEventListener('click', function() {
    startAgain(['2', '1', '0', '-1', '-2 2']);
  });

  // ---- The link of what is on the screen: the options and the lines typed.
  function linkOfScreen() {
    var lines = entered.filter(function(item) { return !item.end; })
                       .map(function(item) { return encodeURIComponent(item.text); });
    return location.origin + location.pathname + queryOf(readFields()) +
           (lines.length ? '#input=' + lines.join('%0A') : '');
  }
  copyLink.addEventListener('click', function() {
    var link = linkOfScreen();
    linkField.hidden = false;
    linkField.value = link;
    function shown() {
      linkField.select();
      status.textContent = 'リンクを下の欄に出しました。';
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(link).then(function() {
        status.textContent = 'リンクをコピーしました。';
      }, shown);
    } else {
      shown();
    }
  });
  function inputFromHash(hash) {
    var m = /^#input=(.*)$/.exec(hash);
    if (!m) return [];
    var text;
    try {
      text = decodeURIComponent(m[1]);
    } catch (e) {
      return [];
    }
    var lines = text.replace(/\r\n?/g, '\n').split('\n');
    if (lines[lines.length - 1] === '') lines.pop();
    return lines;
  }

  // ---- The page's own words: Japanese, or English for a browser in another language.
  var stored = loadStore();
  function setLanguage(ui) {
    root.dataset.ui = ui;
    language.setAttribute('aria-pressed', ui === 'en' ? 'true' : 'false');
  }
  var language = document.getElementById('language');
  var browserLanguage = (navigator.languages && navigator.languages[0]) || navigator.language || 'ja';
  setLanguage(stored.language || (/^ja\b/i.test(browserLanguage) ? 'ja' : 'en'));
  language.addEventListener('click', function() {
    var ui = root.dataset.ui === 'ja' ? 'en' : 'ja';
    setLanguage(ui);
    saveStore({language: ui});
  });

  writeFields(optionsFromQuery(location.search) || stored.options || LEARNER);
  fieldsValid();
  startAgain(inputFromHash(location.hash));

  // Offline after one visit, wherever the folder is served.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function() {});
  }
})();
