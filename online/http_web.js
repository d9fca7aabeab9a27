// The browser's exchanges with a score board (online/http_web.cpp): the
// page's fetch, one at a time. Nothing here waits: the start hands the
// request to fetch, and the game asks each frame whether the answer came.
// No cookies or other credentials go with it, a redirect is refused, an
// answer longer than the limit is no answer, and an AbortController ends the
// exchange at its deadline or when the game cancels it.
mergeInto(LibraryManager.library, {
  // 1 when the exchange started; 0 when this browser can make none.
  tobble_http_start: function (method, url, bearer, type, body, size, timeoutMs, limit) {
    if (typeof fetch !== 'function' || typeof AbortController !== 'function') return 0;
    // outcome: 0 on its way, 1 answered, 2 no network, 3 timed out,
    // 4 redirected, 5 too long.
    var state = {outcome: 0, status: 0, body: null, retryAfter: 0, controller: new AbortController()};
    Module.tobbleHttp = state;
    var verb = UTF8ToString(method);
    var headers = {Accept: 'application/json'};
    var key = UTF8ToString(bearer);
    if (key) headers.Authorization = 'Bearer ' + key;
    if (type) headers['Content-Type'] = UTF8ToString(type);
    var init = {
      method: verb, headers: headers, credentials: 'omit', redirect: 'manual', cache: 'no-store',
      referrerPolicy: 'no-referrer', mode: 'cors', signal: state.controller.signal,
    };
    if (verb === 'POST') init.body = HEAPU8.slice(body, body + size);
    state.timer = setTimeout(function () {
      state.timedOut = true;
      state.controller.abort();
    }, timeoutMs);
    function end(outcome) {
      clearTimeout(state.timer);
      if (!state.outcome) state.outcome = outcome;
    }
    // The body a chunk at a time, given up past the limit.
    function readBody(response) {
      if (Number(response.headers.get('Content-Length')) > limit) return Promise.resolve(null);
      if (!response.body) {
        return response.arrayBuffer().then(function (b) { return b.byteLength > limit ? null : new Uint8Array(b); });
      }
      var reader = response.body.getReader();
      var chunks = [];
      var total = 0;
      function next() {
        return reader.read().then(function (part) {
          if (part.done) {
            var all = new Uint8Array(total);
            var at = 0;
            chunks.forEach(function (c) { all.set(c, at); at += c.length; });
            return all;
          }
          total += part.value.length;
          if (total > limit) {
            reader.cancel();
            return null;
          }
          chunks.push(part.value);
          return next();
        });
      }
      return next();
    }
    fetch(UTF8ToString(url), init).then(function (response) {
      if (response.type === 'opaqueredirect' || (response.status >= 300 && response.status < 400)) {
        end(4);
        return;
      }
      var wait = parseInt(response.headers.get('Retry-After') || '0', 10);
      return readBody(response).then(function (bytes) {
        if (!bytes) return end(5);
        state.status = response.status;
        state.body = bytes;
        state.retryAfter = wait > 0 ? Math.min(wait, 86400) : 0;
        end(1);
      });
    }).catch(function () {
      end(state.timedOut ? 3 : 2);
    });
    return 1;
  },
  // The exchange's outcome so far (0 while it is on its way).
  tobble_http_outcome: function () {
    var state = Module.tobbleHttp;
    return state ? state.outcome : 0;
  },
  tobble_http_status: function () {
    return Module.tobbleHttp.status;
  },
  tobble_http_retry_after: function () {
    return Module.tobbleHttp.retryAfter;
  },
  tobble_http_body_size: function () {
    var body = Module.tobbleHttp.body;
    return body ? body.length : 0;
  },
  // Copies the body into the game's memory and forgets the exchange.
  tobble_http_take: function (to) {
    var body = Module.tobbleHttp.body;
    if (body) HEAPU8.set(body, to);
    Module.tobbleHttp = null;
  },
  tobble_http_cancel: function () {
    var state = Module.tobbleHttp;
    Module.tobbleHttp = null;
    if (state && !state.outcome) {
      clearTimeout(state.timer);
      state.controller.abort();
    }
  },
});
