// The browser side of the web backend: WebGL drawing, Web Audio, localStorage and the page's
// life cycle. Linked into the game's JavaScript with --js-library; C++ declares these in
// js_bridge.hpp.
mergeInto(LibraryManager.library, {
  $BF: {
    gl: null,
    canvas: null,
    textures: [null],
    programs: null,
    vertices: null,
    buffer: null,
    audio: null,
    audioNext: 0,
    queuedSources: [],
    stats: null,
    inputStamp: null,
    wake: null,
  },

  // A program of the shared vertex shader and `fragment`. Nothing waits for the compiler here:
  // a status query would stall the page until the GPU has compiled, so a failure is looked
  // for once the first frame is shown (bfCheckPrograms). Positions arrive in clip space.
  $bfProgram__deps: ['$BF'],
  $bfProgram: function(fragment) {
    var gl = BF.gl;
    function shader(type, text) {
      var s = gl.createShader(type);
      gl.shaderSource(s, text);
      gl.compileShader(s);
      return s;
    }
    var p = gl.createProgram();
    var shaders = [
      shader(gl.VERTEX_SHADER,
        'attribute vec2 a_pos; attribute vec2 a_uv; attribute vec4 a_color; attribute float a_edge;' +
        'varying vec2 v_uv; varying vec4 v_color; varying float v_edge;' +
        'void main() { v_uv = a_uv; v_color = a_color; v_edge = a_edge;' +
        '  gl_Position = vec4(a_pos, 0.0, 1.0); }'),
      shader(gl.FRAGMENT_SHADER, 'precision mediump float;' +
        'uniform sampler2D u_tex; varying vec2 v_uv; varying vec4 v_color; varying float v_edge;' +
        fragment)];
    shaders.forEach(function(s) { gl.attachShader(p, s); });
    gl.bindAttribLocation(p, 0, 'a_pos');
    gl.bindAttribLocation(p, 1, 'a_uv');
    gl.bindAttribLocation(p, 2, 'a_color');
    gl.bindAttribLocation(p, 3, 'a_edge');
    gl.linkProgram(p);
    return {program: p, shaders: shaders};
  },

  // Why the programs did not build, or null when they did (or the context is gone).
  $bfCheckPrograms__deps: ['$BF'],
  $bfCheckPrograms: function() {
    var gl = BF.gl;
    if (!gl || gl.isContextLost()) return null;
    for (var i = 0; i < BF.programs.length; i++) {
      var p = BF.programs[i];
      if (gl.getProgramParameter(p.program, gl.LINK_STATUS)) continue;
      return p.shaders.map(function(s) { return gl.getShaderInfoLog(s); }).join(' ') +
             ' ' + gl.getProgramInfoLog(p.program);
    }
    return null;
  },

  // The canvas's context with its programs and buffer. Made while the wasm downloads and
  // compiles (the postset), so that the game's first frame does not wait for it.
  $bfOpen__deps: ['$BF', '$bfProgram'],
  $bfOpen__postset: 'setTimeout(bfOpen, 0);',
  $bfOpen: function() {
    if (BF.gl) return true;
    var canvas = document.getElementById('game');
    // The buffer is kept between frames, so that a frame paints only what changed.
    var gl = canvas && canvas.getContext('webgl', {alpha: false, antialias: false,
      depth: false, stencil: false, premultipliedAlpha: false, preserveDrawingBuffer: true,
      // A low-latency canvas where offered: a frame reaches the screen without waiting for the
      // page's compositor.
      desynchronized: true});
    if (!gl) return false;
    BF.canvas = canvas;
    BF.gl = gl;
    BF.programs = [
      // A look: its straight-alpha colours times the tint.
      bfProgram('void main() { gl_FragColor = texture2D(u_tex, v_uv) * v_color; }'),
      // Text: the distance field's edge at 0.5, smoothed over about one screen pixel.
      bfProgram('void main() { float d = texture2D(u_tex, v_uv).a;' +
        ' float a = smoothstep(0.5 - v_edge, 0.5 + v_edge, d);' +
        ' gl_FragColor = vec4(v_color.rgb, v_color.a * a); }'),
    ];
    BF.buffer = gl.createBuffer();
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
    // Sent now: the GPU compiles the programs while the page downloads, not at the first draw.
    gl.flush();
    return true;
  },

  boxfall_gl_open__deps: ['$bfOpen'],
  boxfall_gl_open: function() {
    return bfOpen() ? 1 : 0;
  },

  // Sizes the drawing buffer to the canvas's CSS box times the device pixel ratio; writes
  // width, height and whether they changed.
  boxfall_canvas_fit__deps: ['$BF'],
  boxfall_canvas_fit: function(out) {
    var canvas = BF.canvas;
    var ratio = window.devicePixelRatio || 1;
    var box = canvas.getBoundingClientRect();
    var width = Math.max(1, Math.round(box.width * ratio));
    var height = Math.max(1, Math.round(box.height * ratio));
    var changed = canvas.width !== width || canvas.height !== height;
    if (changed) {
      canvas.width = width;
      canvas.height = height;
    }
    HEAP32[out >> 2] = width;
    HEAP32[(out >> 2) + 1] = height;
    HEAP32[(out >> 2) + 2] = changed ? 1 : 0;
  },

  // A page point (client pixels) in drawing-buffer pixels.
  boxfall_client_to_canvas__deps: ['$BF'],
  boxfall_client_to_canvas: function(x, y, out) {
    var canvas = BF.canvas;
    var box = canvas.getBoundingClientRect();
    HEAPF32[out >> 2] = box.width > 0 ? (x - box.left) * canvas.width / box.width : 0;
    HEAPF32[(out >> 2) + 1] = box.height > 0 ? (y - box.top) * canvas.height / box.height : 0;
  },

  // Uploads `channels` (4: RGBA, 1: alpha) bytes a pixel; returns the texture's id.
  boxfall_texture_create__deps: ['$BF'],
  boxfall_texture_create: function(pixels, width, height, channels) {
    var gl = BF.gl;
    var texture = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, texture);
    var format = channels === 4 ? gl.RGBA : gl.ALPHA;
    gl.texImage2D(gl.TEXTURE_2D, 0, format, width, height, 0, format, gl.UNSIGNED_BYTE,
                  HEAPU8.subarray(pixels, pixels + width * height * channels));
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    var id = BF.textures.indexOf(null, 1);
    if (id < 0) id = BF.textures.push(null) - 1;
    BF.textures[id] = texture;
    return id;
  },

  boxfall_texture_delete__deps: ['$BF'],
  boxfall_texture_delete: function(id) {
    if (BF.textures[id]) BF.gl.deleteTexture(BF.textures[id]);
    BF.textures[id] = null;
  },

  // Clears the rectangle `clip` (x, y, width, height from the top left; all of the buffer
  // with `clearAll`) to the backdrop and draws `count` quads (see GlQuad in js_bridge.hpp),
  // clipped to it. The buffer keeps what is drawn: a frame paints only what changed.
  boxfall_gl_draw__deps: ['$BF'],
  boxfall_gl_draw: function(quads, count, clip, backdrop, clearAll) {
    var gl = BF.gl;
    var width = BF.canvas.width, height = BF.canvas.height;
    var q = HEAPF32.subarray(quads >> 2, (quads >> 2) + count * 15);
    var c = HEAP32.subarray(clip >> 2, (clip >> 2) + 4);
    var b = HEAPF32.subarray(backdrop >> 2, (backdrop >> 2) + 4);
    gl.viewport(0, 0, width, height);
    gl.clearColor(b[0], b[1], b[2], 1);
    if (clearAll) {
      gl.disable(gl.SCISSOR_TEST);
      gl.clear(gl.COLOR_BUFFER_BIT);
    }
    gl.enable(gl.SCISSOR_TEST);
    gl.scissor(c[0], height - c[1] - c[3], c[2], c[3]);
    if (!clearAll) gl.clear(gl.COLOR_BUFFER_BIT);
    gl.enable(gl.BLEND);
    gl.blendFuncSeparate(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA, gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
    var need = count * 6 * 9;
    if (!BF.vertices || BF.vertices.length < need) BF.vertices = new Float32Array(need * 2);
    var v = BF.vertices;
    gl.bindBuffer(gl.ARRAY_BUFFER, BF.buffer);
    var stride = 9 * 4;
    var current = -1;
    // Drawing-buffer pixels (y down) to clip space.
    var sx = 2 / width, sy = 2 / height;
    function bind(program) {
      var p = BF.programs[program];
      gl.useProgram(p.program);
      gl.enableVertexAttribArray(0);
      gl.enableVertexAttribArray(1);
      gl.enableVertexAttribArray(2);
      gl.enableVertexAttribArray(3);
      current = program;
    }
    // Runs of quads with one texture and one program are drawn in one call.
    var start = 0;
    while (start < count) {
      var texture = q[start * 15], program = q[start * 15 + 1];
      var end = start;
      var n = 0;
      while (end < count && q[end * 15] === texture && q[end * 15 + 1] === program) {
        var o = end * 15;
        var x0 = q[o + 2] * sx - 1, y0 = 1 - q[o + 3] * sy;
        var x1 = q[o + 4] * sx - 1, y1 = 1 - q[o + 5] * sy;
        var u0 = q[o + 6], v0 = q[o + 7], u1 = q[o + 8], v1 = q[o + 9];
        var corners = [x0, y0, u0, v0, x1, y0, u1, v0, x0, y1, u0, v1,
                       x1, y0, u1, v0, x1, y1, u1, v1, x0, y1, u0, v1];
        for (var k = 0; k < 6; k++) {
          v[n++] = corners[k * 4]; v[n++] = corners[k * 4 + 1];
          v[n++] = corners[k * 4 + 2]; v[n++] = corners[k * 4 + 3];
          v[n++] = q[o + 10]; v[n++] = q[o + 11]; v[n++] = q[o + 12]; v[n++] = q[o + 13];
          v[n++] = q[o + 14];
        }
        end++;
      }
      if (program !== current) bind(program);
      gl.bindTexture(gl.TEXTURE_2D, BF.textures[texture]);
      gl.bufferData(gl.ARRAY_BUFFER, v.subarray(0, n), gl.STREAM_DRAW);
      gl.vertexAttribPointer(0, 2, gl.FLOAT, false, stride, 0);
      gl.vertexAttribPointer(1, 2, gl.FLOAT, false, stride, 8);
      gl.vertexAttribPointer(2, 4, gl.FLOAT, false, stride, 16);
      gl.vertexAttribPointer(3, 1, gl.FLOAT, false, stride, 32);
      gl.drawArrays(gl.TRIANGLES, 0, n / 9);
      start = end;
    }
  },

  // Sound: an AudioContext made and resumed by the first touch, click or key (browsers keep
  // it silent before one), fed with buffers scheduled back to back.
  $bfAudioUnlock__deps: ['$BF'],
  $bfAudioUnlock: function() {
    var unlock = function() {
      try {
        if (!BF.audio) {
          var Context = window.AudioContext || window.webkitAudioContext;
          if (!Context) return;
          // The clips are made at 44.1 kHz; a browser that cannot run at it resamples.
          try {
            BF.audio = new Context({sampleRate: 44100});
          } catch (e) {
            BF.audio = new Context();
          }
          // A sleeping loop starts feeding it once it runs.
          BF.audio.onstatechange = function() {
            if (BF.wake) BF.wake();
          };
        }
        if (BF.audio.state !== 'running') BF.audio.resume();
      } catch (e) {
        BF.audio = null;
      }
    };
    ['touchend', 'pointerdown', 'keydown'].forEach(function(type) {
      window.addEventListener(type, unlock, true);
    });
  },

  boxfall_audio_start__deps: ['$bfAudioUnlock'],
  boxfall_audio_start: function() {
    bfAudioUnlock();
  },

  // Seconds of sound scheduled and not yet played; -1 while the context is not running.
  boxfall_audio_queued__deps: ['$BF'],
  boxfall_audio_queued: function() {
    var audio = BF.audio;
    if (!audio || audio.state !== 'running') return -1;
    return Math.max(0, BF.audioNext - audio.currentTime);
  },

  boxfall_audio_rate__deps: ['$BF'],
  boxfall_audio_rate: function() {
    return BF.audio ? BF.audio.sampleRate : 44100;
  },

  boxfall_audio_push__deps: ['$BF'],
  boxfall_audio_push: function(samples, count, atOnce) {
    var audio = BF.audio;
    if (!audio || audio.state !== 'running' || count <= 0) return;
    var buffer = audio.createBuffer(1, count, audio.sampleRate);
    buffer.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
    var source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    // Just ahead of now: after a gap (a hidden tab, a slow frame) not in the past.
    var soon = audio.currentTime + 0.01;
    if (atOnce) return source.start(soon);
    var at = Math.max(BF.audioNext, soon);
    source.start(at);
    BF.audioNext = at + buffer.duration;
    BF.queuedSources.push(source);
    source.onended = function() {
      var index = BF.queuedSources.indexOf(source);
      if (index >= 0) BF.queuedSources.splice(index, 1);
    };
  },

  boxfall_audio_drop_queued__deps: ['$BF'],
  boxfall_audio_drop_queued: function() {
    BF.queuedSources.forEach(function(source) {
      source.stop();
    });
    BF.queuedSources = [];
    if (BF.audio) BF.audioNext = BF.audio.currentTime;
  },

  // localStorage: null when missing or when the page may not use it. Its first use reads the
  // page's storage from the browser: begun while the wasm downloads.
  boxfall_storage_get__postset: 'setTimeout(function() { try { window.localStorage.length; } catch (e) {} }, 0);',
  boxfall_storage_get: function(key) {
    var text = null;
    try {
      text = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {}
    if (text === null) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
  },

  // 1 stored, 0 the page's storage is full, -1 storage is blocked or missing.
  boxfall_storage_set: function(key, value) {
    try {
      window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
      return 1;
    } catch (e) {
      var full = e && (e.name === 'QuotaExceededError' || e.code === 22 || e.code === 1014);
      return full ? 0 : -1;
    }
  },

  // Whether this tab saves: store_claim.js asks before the game starts.
  boxfall_storage_owned: function() {
    return Module['boxfallStoreOwned'] === false ? 0 : 1;
  },

  boxfall_storage_has: function(key) {
    try {
      return window.localStorage.getItem(UTF8ToString(key)) !== null ? 1 : 0;
    } catch (e) {
      return 0;
    }
  },

  boxfall_open_address: function(address) {
    window.open(UTF8ToString(address), '_blank', 'noopener');
  },

  boxfall_has_touch: function() {
    return (navigator.maxTouchPoints || 0) > 0 ? 1 : 0;
  },

  boxfall_url_seed: function(out) {
    var text = new URLSearchParams(window.location.search).get('seed');
    if (text === null || !/^[0-9]{1,15}$/.test(text)) return 0;
    HEAPF64[out >> 3] = Number(text);
    return 1;
  },

  // Calls back (void(void*)) when the page is hidden for good or closed: the quit path.
  boxfall_on_page_hide: function(callback, data) {
    window.addEventListener('pagehide', function() {
      {{{ makeDynCall('vi', 'callback') }}}(data);
    });
  },

  boxfall_on_wake__deps: ['$BF'],
  boxfall_on_wake: function(callback, data) {
    BF.wake = function() {
      {{{ makeDynCall('vi', 'callback') }}}(data);
    };
    window.addEventListener('resize', BF.wake);
  },

  // Gives the page a reader of the game's state (char*(void*)) for tests and tools.
  boxfall_expose_state: function(callback, data) {
    Module['boxfallState'] = function() {
      return JSON.parse(UTF8ToString({{{ makeDynCall('ii', 'callback') }}}(data)));
    };
  },

  // Frame figures for the benchmarks: when the first frame was shown, how many frames ran and
  // presented, what each cost, and how long after an input the frame showing it came.
  $bfStats__deps: ['$BF'],
  $bfStats: function() {
    if (!BF.stats) {
      BF.stats = {firstFrame: 0, frames: 0, presents: 0, costs: [], latencies: [],
                  lowLatency: !!(BF.gl && BF.gl.getContextAttributes().desynchronized)};
      Module['boxfallStats'] = BF.stats;
    }
    return BF.stats;
  },

  // The time stamp of the first input event since the last frame that showed one.
  $bfInputStamp__deps: ['$BF'],
  $bfInputStamp__postset: "['keydown', 'keyup', 'touchstart', 'touchend', 'mousedown', 'mouseup']" +
    ".forEach(function(type) { window.addEventListener(type, function(event) {" +
    " if (BF.inputStamp === null) BF.inputStamp = event.timeStamp; }, true); });",
  $bfInputStamp: null,

  boxfall_input_shown__deps: ['$bfStats', '$bfInputStamp'],
  boxfall_input_shown: function(shown) {
    if (BF.inputStamp === null) return;
    var latencies = bfStats().latencies;
    if (latencies.length >= 1000) latencies.shift();
    if (shown) latencies.push(performance.now() - BF.inputStamp);
    BF.inputStamp = null;
  },

  boxfall_frame_done__deps: ['$bfStats', '$bfCheckPrograms', '$bfShowError'],
  boxfall_frame_done: function(milliseconds, presented) {
    var stats = bfStats();
    if (presented && !stats.firstFrame) {
      stats.firstFrame = performance.now();
      document.documentElement.classList.add('boxfall-running');
      window.dispatchEvent(new Event('boxfallshown'));
      setTimeout(function() {
        var failure = bfCheckPrograms();
        if (failure) bfShowError('this browser cannot draw the game: ' + failure);
      }, 0);
    }
    stats.frames++;
    if (presented) stats.presents++;
    if (stats.costs.length >= 1200) stats.costs.shift();
    stats.costs.push(milliseconds);
  },

  $bfShowError: function(text) {
    console.error('boxfall: ' + text);
    var box = document.getElementById('failure');
    if (box) {
      box.textContent = text;
      box.hidden = false;
    }
  },

  boxfall_show_error__deps: ['$bfShowError'],
  boxfall_show_error: function(message) {
    bfShowError(UTF8ToString(message));
  },
});
