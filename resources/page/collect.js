(function () {
  // Reads the page as text blocks: each block-level element contributes the text it owns (its
  // own text nodes and those of its inline descendants); the reply is one JSON text.
  const INLINE = new Set('__INLINE__'.split(','));
  const SKIP = '__SKIP__';
  const SKIP_TAGS = new Set(SKIP.split(','));
  const MAX = __MAX__;
  const BUDGET = __BUDGET__;
  const MARK_HOSTS = __MARK_HOSTS__;
  const SCOPED = __SCOPED__;

  const clean = (text) => String(text == null ? '' : text).replace(/\u00a0/g, ' ').replace(/\s+/g, ' ').trim();
  const segmenter = typeof Intl === 'object' && typeof Intl.Segmenter === 'function' ? new Intl.Segmenter() : null;
  const characters = (text) => {
    if (segmenter) {
      let n = 0;
      for (const _ of segmenter.segment(text)) {
        if (++n >= 2) return n;
      }
      return n;
    }
    return Array.from(text).length;
  };
  const tagOf = (el) => String(el.tagName || '').toLowerCase();
  const isSkipped = (el) => {
    if (SKIP_TAGS.has(tagOf(el))) return true;
    try {
      return el.matches(SKIP);
    } catch (e) {
      return false;
    }
  };
  const isBlock = (el) => !INLINE.has(tagOf(el));
  const isHidden = (el) => {
    if (typeof el.checkVisibility === 'function') {
      try {
        return !el.checkVisibility({ checkOpacity: true, checkVisibilityCSS: true });
      } catch (e) {
        // fall through to the computed style
      }
    }
    try {
      const style = getComputedStyle(el);
      if (!style) return true;
      if (style.display === 'none' || style.visibility === 'hidden') return true;
      const opacity = style.opacity === '' ? 1 : Number(style.opacity);
      return opacity === 0;
    } catch (e) {
      return true;
    }
  };
  const ownText = (el) => {
    const parts = [];
    const visit = (node) => {
      for (let child = node.firstChild; child; child = child.nextSibling) {
        if (child.nodeType === 3) {
          parts.push(child.nodeValue);
        } else if (child.nodeType === 1 && !isSkipped(child) && !isBlock(child)) {
          visit(child);
        }
      }
    };
    visit(el);
    return clean(parts.join(' '));
  };
  const reply = (object) => JSON.stringify(object);

  if (MARK_HOSTS && Array.isArray(window.__qxNodes) && window.__qxNodes.length > 0) {
    const blocks = window.__qxNodes.map((el) =>
      clean(el.__qxOrig != null ? el.__qxOrig : el.innerText != null ? el.innerText : el.textContent));
    return reply({
      v: 1, title: document.title || '', url: location.href,
      lang: (document.documentElement && document.documentElement.getAttribute('lang')) || '',
      blocks, total: blocks.length, candidates: blocks.length, reinject: true,
    });
  }

  const body = document.body;
  let root = body;
  if (SCOPED) {
    root = document.querySelector('article') || document.querySelector('main') ||
      document.querySelector('[role="main"]') || body;
  }
  if (!root) throw new Error('The document has no body');

  const blocks = [];
  const taken = new Set();
  const hosts = [];
  let candidates = 0;
  let visited = 0;
  const offer = (text, el) => {
    if (characters(text) < 2) return;
    if (!MARK_HOSTS && taken.has(text)) return;
    candidates += 1;
    if (blocks.length < MAX) {
      blocks.push(text);
      taken.add(text);
      if (MARK_HOSTS && el) {
        el.__qxHost = true;
        hosts.push(el);
      }
    }
  };

  const stack = [root];
  while (stack.length > 0) {
    if (blocks.length >= MAX || visited >= BUDGET) break;
    const el = stack.pop();
    visited += 1;
    if (isSkipped(el)) continue;
    if (el !== root && isHidden(el)) continue;
    if (el === root || isBlock(el)) offer(ownText(el), el);
    for (let i = el.children.length - 1; i >= 0; i -= 1) stack.push(el.children[i]);
  }

  // Pages whose markup yields nothing (a canvas, unusual elements): their rendered lines.
  if (blocks.length === 0 && body) {
    const lines = String(body.innerText || '').split('\n');
    for (const line of lines) {
      if (blocks.length >= MAX) break;
      offer(clean(line), null);
    }
  }

  if (MARK_HOSTS) window.__qxNodes = hosts;

  return reply({
    v: 1, title: document.title || '', url: location.href,
    lang: (document.documentElement && document.documentElement.getAttribute('lang')) || '',
    blocks, total: blocks.length, candidates, visited, reinject: false,
  });
})()
