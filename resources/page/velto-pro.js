(function () {
  'use strict';
  // The page object: the page's text segments and their translations, how they are shown, and
  // the control bar. Everything it adds to a page carries data-velto-pro-ui and reaches the page
  // as text (textContent, nodeValue, attributes), never as markup.
  const VERSION = 10;
  const LANGUAGES = __VELTO_LANGUAGE_OPTIONS__;
  const I18N = __VELTO_I18N__;
  const LOCALE = __VELTO_LOCALE__;
  const TOOLBAR_CSS = __VELTO_TOOLBAR_CSS__;

  const current = window.__veltoPro;
  if (current && current.version === VERSION) {
    if (current.locale === LOCALE) return;
    current.locale = LOCALE;
    current.languages = LANGUAGES;
    current.i18n = I18N;
    if (current.bar) {
      const minimized = current.minimized;
      const pinnedOpen = current.pinnedOpen;
      current.hideToolbar();
      current.minimized = minimized;
      current.pinnedOpen = pinnedOpen;
      current.toolbar();
    }
    return;
  }

  const S = current || {
    entries: [],
    byNode: new WeakMap(),
    mode: 'replace',
    paused: false,
    active: false,
    dirty: true,
    ticket: '',
    url: location.href,
    cmd: '',
  };
  const baseVersion = current ? current.version : null;
  const hadBar = !!(current && current.bar);
  const keptMinimized = !!(current && current.minimized);
  const keptPinnedOpen = !!(current && current.pinnedOpen);

  S.version = VERSION;
  S.locale = LOCALE;
  S.languages = LANGUAGES;
  S.i18n = I18N;
  if (!Array.isArray(S.entries)) S.entries = [];
  if (!(S.byNode instanceof WeakMap)) {
    S.byNode = new WeakMap();
    for (const entry of S.entries) if (entry && entry.node) S.byNode.set(entry.node, entry);
  }
  S.commands = Array.isArray(S.commands) ? S.commands : [];
  S.customPos = S.customPos || null;
  S.hoveringBar = false;
  S.suppressExpandClick = false;
  if (S.collapseTimer) clearTimeout(S.collapseTimer);
  S.collapseTimer = null;

  // What the earlier object installed comes down before this one wires its own.
  if (current) {
    if (current.observer && typeof current.observer.disconnect === 'function') current.observer.disconnect();
    if (current.hoverHandler && baseVersion !== 2) {
      document.removeEventListener('pointermove', current.hoverHandler);
      document.removeEventListener('mousemove', current.hoverHandler);
    }
    if (typeof current.hideToolbar === 'function') {
      try {
        current.hideToolbar();
      } catch (e) {
        // An older bar that cannot take itself down is removed below.
      }
    }
    if (current.bar && typeof current.bar.remove === 'function') current.bar.remove();
    if (current.moveHandler) {
      document.removeEventListener('pointermove', current.moveHandler);
      document.removeEventListener('mousemove', current.moveHandler);
    }
    S.bar = null;
    S.ui = null;
    S.minimized = keptMinimized;
    S.pinnedOpen = keptPinnedOpen;
  } else {
    S.bar = null;
    S.ui = null;
    S.minimized = false;
    S.pinnedOpen = false;
  }

  const t = (key) => {
    const text = S.i18n && S.i18n[key];
    return typeof text === 'string' && text !== '' ? text : key;
  };
  S.t = t;

  /* ---------- Segments ---------- */

  const MODES = ['original', 'inline', 'replace', 'hover', 'blockquote', 'blur'];
  const NODE_BUDGET = 60000;
  const SKIP = 'script,style,noscript,pre,code,textarea,input,svg,canvas,iframe,' +
    '[contenteditable]:not([contenteditable="false"]),[translate="no"],[data-velto-pro-ui]';
  const ADDRESS = /^(?:https?:\/\/|www\.)/i;
  const EMAIL = /^[^\s@]+@[^\s@]+\./;
  const LETTER = /\p{L}/u;
  const CODE = /^[A-Z][A-Z0-9_-]*$/;
  const DIGIT = /[0-9]/;
  const CODE_WORDS = new Set(['SKU', 'ASN', 'SCAC', 'UPS', 'API', 'URL']);
  const FILE_NAME = /^\S+\.(?:js|ts|json|png|jpg|pdf|docx|xlsx|zip)$/i;
  const UI = 'data-velto-pro-ui';

  function textEligible(text) {
    const trimmed = text.trim();
    if (trimmed.length < 2 || trimmed.length > 6000) return false;
    if (ADDRESS.test(trimmed) || EMAIL.test(trimmed)) return false;
    if (!LETTER.test(trimmed)) return false;
    if (CODE_WORDS.has(trimmed) || (CODE.test(trimmed) && DIGIT.test(trimmed))) return false;
    if (FILE_NAME.test(trimmed)) return false;
    return true;
  }

  // The cheap tests come first: the style is computed only for text that could be a segment.
  function eligible(node) {
    const parent = node.parentElement;
    if (!parent || parent.closest(SKIP)) return false;
    if (!textEligible(node.nodeValue || '')) return false;
    const style = getComputedStyle(parent);
    if (style.display === 'none' || style.visibility === 'hidden' || style.opacity === '0') return false;
    return parent.tagName === 'OPTION' || parent.getClientRects().length > 0;
  }

  S.scan = function (max) {
    const body = document.body;
    if (body) {
      const walker = document.createTreeWalker(body, NodeFilter.SHOW_TEXT);
      let visited = 0;
      let node;
      while ((node = walker.nextNode())) {
        if (++visited > NODE_BUDGET) break;
        const entry = S.byNode.get(node);
        if (!entry && S.entries.length >= max) continue;
        if (!eligible(node)) continue;
        const value = node.nodeValue;
        if (entry) {
          if (value !== entry.written && value !== entry.source) {
            entry.source = value;
            entry.written = value;
            entry.translation = '';
            entry.revision += 1;
            // A blurred translation of the old text would now sit beside text it does not translate.
            dropExtra(entry);
          }
        } else {
          const created = { node, source: value, written: value, translation: '', revision: 0, extra: null };
          S.byNode.set(node, created);
          S.entries.push(created);
        }
      }
    }
    S.dirty = false;
  };

  function dropExtra(entry) {
    if (entry.extra) {
      entry.extra.remove();
      entry.extra = null;
    }
  }

  function reset(entry) {
    const node = entry.node;
    if (node && node.isConnected && node.nodeValue === entry.written) {
      node.nodeValue = entry.source;
      entry.written = entry.source;
    }
    dropExtra(entry);
  }

  function render(entry) {
    const node = entry.node;
    if (!node || !node.isConnected || !entry.translation) return;
    reset(entry);
    if (node.nodeValue !== entry.source) return;
    const source = entry.source;
    switch (S.mode) {
      case 'replace':
        node.nodeValue = source.match(/^\s*/)[0] + entry.translation + source.match(/\s*$/)[0];
        break;
      case 'inline':
      case 'blockquote':
        node.nodeValue = source + ' \u00b7 ' + entry.translation;
        break;
      case 'blur':
        blurBeside(entry);
        break;
      default:
        break;
    }
    entry.written = node.nodeValue;
  }

  function blurBeside(entry) {
    ensureBlurStyle();
    const parent = entry.node.parentElement;
    if (!parent || parent.tagName === 'OPTION' || parent.tagName === 'TITLE') return;
    const span = document.createElement('span');
    span.className = 'velto-pro-blur-t';
    span.setAttribute(UI, '');
    span.title = t('Hover or click to reveal the translation');
    span.textContent = entry.translation;
    span.addEventListener('click', (event) => {
      event.stopPropagation();
      span.classList.toggle('velto-pro-revealed');
    });
    parent.insertBefore(span, entry.node.nextSibling);
    entry.extra = span;
  }

  const BLUR_CSS =
    '.velto-pro-blur-t{filter:blur(4.5px);opacity:0.78;transition:filter .16s ease,opacity .16s ease;' +
    'border-radius:3px;cursor:pointer;margin-left:0.35em;display:inline;' +
    'border-bottom:1px dashed rgba(0,122,255,0.45);}' +
    '.velto-pro-blur-t:hover,.velto-pro-blur-t.velto-pro-revealed{filter:none;opacity:1;}';

  // A page whose policy forbids inline styles ignores the <style> elements we add; a constructed
  // sheet still applies there, so every sheet is also adopted.
  function constructedSheet(text) {
    try {
      const sheet = new CSSStyleSheet();
      sheet.replaceSync(text);
      return sheet;
    } catch (e) {
      return null;
    }
  }

  function adopt(target, sheet) {
    if (!sheet || !target || !('adoptedStyleSheets' in target)) return;
    try {
      if (!target.adoptedStyleSheets.includes(sheet)) target.adoptedStyleSheets = [...target.adoptedStyleSheets, sheet];
    } catch (e) {
      // A document from another realm refuses the sheet; the <style> element still serves it.
    }
  }

  function ensureBlurStyle() {
    if (!document.getElementById('velto-pro-blur-style')) {
      const style = document.createElement('style');
      style.id = 'velto-pro-blur-style';
      style.setAttribute(UI, '');
      style.textContent = BLUR_CSS;
      (document.head || document.documentElement).appendChild(style);
    }
    if (!S.blurSheet) S.blurSheet = constructedSheet(BLUR_CSS);
    adopt(document, S.blurSheet);
  }

  // Takes the blur style off the page (the style element and its adopted twin).
  function removeBlurStyle() {
    const style = document.getElementById('velto-pro-blur-style');
    if (style) style.remove();
    if (S.blurSheet && document.adoptedStyleSheets) {
      document.adoptedStyleSheets = document.adoptedStyleSheets.filter((sheet) => sheet !== S.blurSheet);
    }
  }
  S.removeBlurStyle = removeBlurStyle;

  function disconnect() {
    if (S.observer) S.observer.disconnect();
  }

  S.observe = function () {
    if (S.observer && document.body) {
      S.observer.observe(document.body, { childList: true, subtree: true, characterData: true });
    }
  };

  // A text change counts from the text's element; a change of an element's children from that
  // element, so that rewriting the children of one of our own elements is ours too.
  function insideOurUI(target) {
    const element = target.nodeType === Node.ELEMENT_NODE ? target : target.parentElement;
    return !!element && !!element.closest('[' + UI + ']');
  }

  function hideTip() {
    if (S.tip) S.tip.style.display = 'none';
  }

  S.setMode = function (mode) {
    if (!MODES.includes(mode)) return;
    disconnect();
    S.entries.forEach(reset);
    S.mode = mode;
    S.entries.forEach(render);
    hideTip();
    S.observe();
    S.syncToolbar();
  };

  function setStyles(element, styles) {
    for (const name in styles) element.style.setProperty(name, styles[name]);
  }

  S.hover = function (event) {
    if (S.mode !== 'hover' || !S.active) {
      hideTip();
      return;
    }
    const target = event.target;
    const texts = [];
    for (const entry of S.entries) {
      if (entry.translation && entry.node && entry.node.parentElement === target) texts.push(entry.translation);
    }
    if (!texts.length) {
      hideTip();
      return;
    }
    if (!S.tip) {
      const tip = document.createElement('div');
      tip.setAttribute(UI, '');
      setStyles(tip, {
        'position': 'fixed',
        'z-index': '2147483647',
        'max-width': '360px',
        'padding': '10px 14px',
        'border-radius': '10px',
        'font': '13px -apple-system, BlinkMacSystemFont, sans-serif',
        'pointer-events': 'none',
        '-webkit-backdrop-filter': 'blur(18px) saturate(180%)',
        'backdrop-filter': 'blur(18px) saturate(180%)',
        'box-shadow': '0 6px 20px rgba(0,0,0,0.16)',
        'display': 'none',
      });
      document.documentElement.appendChild(tip);
      S.tip = tip;
    }
    const tip = S.tip;
    const dark = window.matchMedia && window.matchMedia('(prefers-color-scheme: dark)').matches;
    setStyles(tip, dark
      ? { 'background': 'rgba(38,38,42,0.88)', 'color': '#f5f5f7', 'border': '1px solid rgba(255,255,255,0.14)' }
      : { 'background': 'rgba(255,255,255,0.90)', 'color': '#1d1d1f', 'border': '1px solid rgba(0,0,0,0.10)' });
    tip.textContent = texts.join(' ');
    tip.style.display = 'block';
    const left = Math.max(8, Math.min(event.clientX + 12, window.innerWidth - 380));
    const top = Math.max(8, Math.min(event.clientY + 20, window.innerHeight - tip.offsetHeight - 8));
    tip.style.left = left + 'px';
    tip.style.top = top + 'px';
  };

  /* ---------- Control bar ---------- */

  const RUNNING = ['reading', 'translating', 'applying'];
  const PRODUCT = 'Veltora Pro';

  S.enqueue = function (command) {
    const prefix = command.startsWith('auto:') ? 'auto:' : command.startsWith('language:') ? 'language:' : null;
    if (prefix) S.commands = S.commands.filter((queued) => !queued.startsWith(prefix));
    if (!S.commands.includes(command)) S.commands.push(command);
  };

  S.clearCollapseTimer = function () {
    if (S.collapseTimer) clearTimeout(S.collapseTimer);
    S.collapseTimer = null;
  };

  S.setMinimized = function (flag, userTriggered) {
    S.clearCollapseTimer();
    S.minimized = !!flag;
    if (userTriggered) S.pinnedOpen = !S.minimized;
    S.syncToolbar();
  };

  S.setStatus = function (phase, text, detail, fraction) {
    S.clearCollapseTimer();
    if (phase === 'failed') S.minimized = false;
    S.status = {
      phase,
      text: text == null ? '' : String(text),
      detail: detail == null ? '' : String(detail),
      fraction: typeof fraction === 'number' && isFinite(fraction) ? fraction : null,
    };
    S.syncToolbar();
    if (phase === 'done' && !S.minimized && !S.pinnedOpen) {
      S.collapseTimer = setTimeout(() => {
        S.collapseTimer = null;
        if (!S.hoveringBar && !S.pinnedOpen && S.status && S.status.phase === 'done') {
          S.minimized = true;
          S.syncToolbar();
        }
      }, 3500);
    }
  };

  S.translationStatus = function () {
    let total = 0;
    let done = 0;
    for (const entry of S.entries) {
      if (!entry.node || !entry.node.isConnected) continue;
      total += 1;
      if (entry.translation) done += 1;
    }
    const segments = t(' segments');
    if (total !== 0 && done === total) {
      S.setStatus('done', t('Translation complete \u00b7 ') + done + segments, '', null);
    } else if (S.paused) {
      S.setStatus('paused', t('Translation paused \u00b7 ') + done + '/' + total + segments, '', null);
    } else if (S.mode === 'original' && !S.languagePending) {
      S.setStatus('paused', t('Viewing original \u00b7 translated ') + done + '/' + total + segments, '', null);
    } else {
      S.setStatus('translating', t('Translating \u00b7 ') + done + '/' + total + segments,
        t('Translated text appears directly on the page'), total === 0 ? null : done / total);
    }
  };

  function languageNamed(code) {
    return (S.languages || []).find((language) => language.code === code) || null;
  }

  S.changeLanguage = function (code) {
    const language = languageNamed(code);
    if (!language) return;
    const phase = S.status ? S.status.phase : '';
    if (code === S.targetLanguage && !S.languageError && phase !== 'failed' && phase !== 'cancelled') return;
    disconnect();
    for (const entry of S.entries) {
      reset(entry);
      entry.translation = '';
    }
    S.targetLanguage = code;
    S.initialPending = false;
    S.languagePending = true;
    S.languageError = '';
    S.paused = false;
    S.active = true;
    S.ticket = 'language-' + Date.now() + '-' + Math.random().toString(36).slice(2);
    hideTip();
    S.enqueue('language:' + code);
    S.observe();
    S.setStatus('translating', t('Translating to ') + language.name + '\u2026', t('Connecting to translation service'));
  };

  S.initializeLanguage = function (code) {
    if (!S.targetLanguage && languageNamed(code)) S.targetLanguage = code;
    S.syncToolbar();
  };

  S.failLanguage = function (message) {
    S.languagePending = false;
    S.languageError = message == null ? '' : String(message);
    S.paused = true;
    S.setStatus('failed', t('Translation failed'), S.languageError);
  };

  S.setSiteAuto = function (enabled) {
    S.autoTranslate = !!enabled;
    S.syncToolbar();
  };

  function make(tag, className, text) {
    const element = document.createElement(tag);
    if (className) element.className = className;
    if (text != null) element.textContent = text;
    return element;
  }

  function button(className, text, action, tooltip, label) {
    const element = make('button', className, text);
    element.type = 'button';
    element.dataset.action = action;
    element.title = tooltip || text || '';
    if (label) element.setAttribute('aria-label', label);
    return element;
  }

  function place(left, top) {
    setStyles(S.bar, { 'left': left + 'px', 'top': top + 'px', 'right': 'auto', 'transform': 'none' });
  }

  function startDrag(handle, event) {
    if (event.button !== 0 || event.isPrimary === false) return;
    const control = event.target.closest ? event.target.closest('button,select,option') : null;
    if (control && !control.classList.contains('mini-pill')) return;
    const bar = S.bar;
    if (!bar) return;
    const rect = bar.getBoundingClientRect();
    const startX = event.clientX;
    const startY = event.clientY;
    let moved = false;
    handle.style.cursor = 'grabbing';
    const onMove = (move) => {
      const dx = move.clientX - startX;
      const dy = move.clientY - startY;
      if (!moved && Math.hypot(dx, dy) < 4) return;
      moved = true;
      S.suppressExpandClick = true;
      const x = Math.max(8, Math.min(rect.left + dx, window.innerWidth - rect.width - 8));
      const y = Math.max(8, Math.min(rect.top + dy, window.innerHeight - rect.height - 8));
      S.customPos = { x, y };
      if (S.bar) place(x, y);
    };
    const onEnd = () => {
      handle.style.cursor = '';
      window.removeEventListener('pointermove', onMove, true);
      window.removeEventListener('pointerup', onEnd, true);
      window.removeEventListener('pointercancel', onEnd, true);
      // The click that ends a drag arrives before the next turn and is ignored by "expand".
      if (moved) setTimeout(() => { S.suppressExpandClick = false; }, 0);
    };
    window.addEventListener('pointermove', onMove, true);
    window.addEventListener('pointerup', onEnd, true);
    window.addEventListener('pointercancel', onEnd, true);
  }

  function runAction(action, source) {
    const ui = S.ui;
    if (action === 'close') {
      S.hideToolbar();
    } else if (action === 'minimize') {
      const hadFocus = ui && ui.activeElement === source;
      S.setMinimized(true, true);
      if (hadFocus) ui.querySelector('.mini-pill').focus({ preventScroll: true });
    } else if (action === 'expand') {
      if (S.suppressExpandClick) return;
      const hadFocus = ui && ui.activeElement === source;
      S.setMinimized(false, true);
      if (hadFocus) ui.querySelector('.minimize').focus({ preventScroll: true });
    } else if (action.startsWith('mode:')) {
      S.setMode(action.slice(5));
    } else if (action === 'pause') {
      S.paused = !S.paused;
      if (S.active && !S.initialPending) S.translationStatus();
      S.syncToolbar();
    } else if (action === 'auto') {
      S.autoTranslate = !S.autoTranslate;
      S.enqueue(S.autoTranslate ? 'auto:on' : 'auto:off');
      S.syncToolbar();
    } else if (action === 'summary') {
      S.enqueue('summary');
      S.setMinimized(true, false);
    } else if (action === 'language-status') {
      if (S.active) {
        S.changeLanguage(S.targetLanguage);
      } else {
        S.setStatus('reading', t('Reading page again\u2026'));
        S.enqueue('retry');
      }
    }
  }

  S.toolbar = function () {
    if (S.bar) return;
    const host = document.createElement('div');
    host.setAttribute(UI, '');
    host.addEventListener('pointerenter', () => { S.hoveringBar = true; });
    host.addEventListener('pointerleave', () => { S.hoveringBar = false; });
    host.style.setProperty('all', 'initial');
    setStyles(host, {
      'position': 'fixed',
      'top': '10px',
      'left': '50%',
      'transform': 'translateX(-50%)',
      'z-index': '2147483647',
      'width': 'max-content',
      'max-width': 'calc(100vw - 16px)',
      'color-scheme': 'light dark',
      'font': '13px -apple-system, BlinkMacSystemFont, sans-serif',
      'color': '#1d1d1f',
    });
    const ui = host.attachShadow({ mode: 'open' });
    const style = make('style', null, TOOLBAR_CSS);
    ui.appendChild(style);
    if (!S.toolbarSheet) S.toolbarSheet = constructedSheet(TOOLBAR_CSS);
    adopt(ui, S.toolbarSheet);

    // The capsule.
    const miniWrap = make('div', 'mini-wrap');
    miniWrap.hidden = true;
    miniWrap.setAttribute('role', 'toolbar');
    miniWrap.setAttribute('aria-label', t('Veltora Pro web translation'));
    const pill = button('mini-pill', null, 'expand', t('Click to expand; drag to move'), t('Click to expand; drag to move'));
    const dot = make('span', 'mini-dot');
    dot.setAttribute('aria-hidden', 'true');
    const arrow = make('span', 'mini-expand', '\u2197');
    arrow.setAttribute('aria-hidden', 'true');
    pill.append(dot, make('span', 'mini-brand', PRODUCT), make('span', 'mini-mode', t('Translation')), arrow);
    miniWrap.append(pill,
      button('mini-close', '\u00d7', 'close', t('Hide toolbar and keep translated text'), t('Hide translation toolbar')));

    // The strip.
    const strip = make('div', 'strip');
    strip.setAttribute('role', 'toolbar');
    strip.setAttribute('aria-label', t('Veltora Pro web translation'));
    const grip = make('span', 'grip', '\u22ee\u22ee');
    grip.title = t('Drag to move the toolbar');
    grip.setAttribute('aria-hidden', 'true');
    const brand = make('span', 'brand', PRODUCT);
    brand.title = t('Drag to move the toolbar');
    const language = make('div', 'language');
    const select = make('select', 'target-language');
    select.dataset.action = 'target-language';
    select.setAttribute('aria-label', t('Target language'));
    const placeholder = make('option', null, t('Target language'));
    placeholder.value = '';
    placeholder.disabled = true;
    select.appendChild(placeholder);
    for (const option of S.languages || []) {
      const element = make('option', null, option.name);
      element.value = option.code;
      select.appendChild(element);
    }
    select.addEventListener('change', () => {
      S.changeLanguage(select.value);
      S.syncToolbar();
    });
    language.appendChild(select);
    const modes = make('div', 'modes');
    modes.setAttribute('role', 'group');
    modes.setAttribute('aria-label', t('Translation display mode'));
    for (const [mode, key, tip] of [
      ['original', 'Original', 'View the original page; switch back to translation anytime'],
      ['hover', 'Hover', 'Keep the original page and hover over text to see the translation'],
      ['inline', 'Bilingual', 'Show original and translation together on the page'],
      ['blur', 'Blur', 'Show blurred translation beside original; hover or click to reveal'],
      ['replace', 'Translation', 'Show translated text in the original page layout'],
    ]) {
      const modeButton = button(null, t(key), 'mode:' + mode, t(tip));
      modeButton.dataset.mode = mode;
      modes.appendChild(modeButton);
    }
    strip.append(grip, brand, language, modes,
      button('summary', t('Summarize'), 'summary', t('Summarize the current page and view the result alongside it')),
      button('minimize', '\u2212', 'minimize', t('Minimize to a corner capsule; click to expand'), t('Minimize translation toolbar')),
      button('close', '\u00d7', 'close', t('Hide toolbar and keep current page view'), t('Hide translation toolbar')));

    // The status panel.
    const status = make('div', 'status');
    status.hidden = true;
    status.setAttribute('role', 'status');
    status.setAttribute('aria-live', 'polite');
    status.setAttribute('aria-atomic', 'true');
    const line = make('div', 'status-line');
    const icon = make('span', 'status-icon');
    icon.setAttribute('aria-hidden', 'true');
    const auto = button('quick auto', null, 'auto', t('Set whether to translate this site automatically next time'));
    auto.setAttribute('role', 'switch');
    const check = make('span', 'check', t('Off'));
    check.setAttribute('aria-hidden', 'true');
    auto.append(make('span', 'label', t('Auto for site')), check);
    line.append(icon, make('span', 'status-text'),
      button('retry', t('Retry'), 'language-status', t('Translate the current page again')),
      button('quick', t('Pause new'), 'pause', t('Keep existing translations and pause new content')),
      auto);
    const progress = make('progress');
    progress.max = 1;
    progress.setAttribute('aria-label', t('Translation progress'));
    status.append(line, make('div', 'status-detail'), progress);

    ui.append(miniWrap, strip, status);
    ui.addEventListener('click', (event) => {
      const source = event.target.closest ? event.target.closest('button[data-action]') : null;
      if (source) runAction(source.dataset.action, source);
    });
    strip.addEventListener('pointerdown', (event) => startDrag(strip, event));
    miniWrap.addEventListener('pointerdown', (event) => startDrag(miniWrap, event));

    S.resizeHandler = () => {
      if (S.customPos) S.syncToolbar();
    };
    window.addEventListener('resize', S.resizeHandler);
    document.documentElement.appendChild(host);
    S.bar = host;
    S.ui = ui;
    S.syncToolbar();
  };

  S.hideToolbar = function () {
    S.clearCollapseTimer();
    S.minimized = false;
    S.pinnedOpen = false;
    S.hoveringBar = false;
    if (S.bar) S.bar.remove();
    S.bar = null;
    S.ui = null;
    if (S.resizeHandler) window.removeEventListener('resize', S.resizeHandler);
    // Handlers that earlier versions of the bar kept on the document.
    for (const [name, type] of [['outsideHandler', 'pointerdown'], ['keyHandler', 'keydown']]) {
      if (S[name]) {
        document.removeEventListener(type, S[name], true);
        document.removeEventListener(type, S[name], false);
        S[name] = null;
      }
    }
  };

  S.syncToolbar = function () {
    const bar = S.bar;
    const ui = S.ui;
    if (!bar || !ui) return;
    const status = S.status || null;
    const phase = status ? status.phase : '';
    const running = RUNNING.includes(phase);
    ui.querySelector('.strip').hidden = !!S.minimized;
    ui.querySelector('.mini-wrap').hidden = !S.minimized;

    if (S.customPos) {
      const box = bar.getBoundingClientRect();
      const width = box.width || 160;
      const height = box.height || 40;
      place(Math.max(8, Math.min(S.customPos.x, window.innerWidth - width - 8)),
        Math.max(8, Math.min(S.customPos.y, window.innerHeight - height - 8)));
    } else if (S.minimized) {
      setStyles(bar, { 'top': '10px', 'right': '12px', 'left': 'auto', 'transform': 'none' });
    } else {
      setStyles(bar, { 'top': '10px', 'left': '50%', 'transform': 'translateX(-50%)', 'right': 'auto' });
    }

    const select = ui.querySelector('.target-language');
    const target = S.targetLanguage ? languageNamed(S.targetLanguage) : null;
    select.value = target ? target.code : '';
    select.title = t('Target language: ') + (target ? target.name : t('Choose language')) +
      t('. Changing it retranslates the current page.');

    const panel = ui.querySelector('.status');
    panel.hidden = !!S.minimized || !status;
    panel.dataset.phase = phase;
    panel.setAttribute('aria-busy', running ? 'true' : 'false');
    panel.title = status ? status.detail : '';
    ui.querySelector('.status-text').textContent = status ? status.text : '';
    const detail = ui.querySelector('.status-detail');
    detail.textContent = status ? status.detail : '';
    detail.hidden = !(phase === 'failed' && status.detail);

    const icon = ui.querySelector('.status-icon');
    icon.classList.toggle('spinning', running);
    icon.textContent = running ? '' : phase === 'done' ? '\u2713' : phase === 'failed' ? '!' : '\u2212';

    const retry = ui.querySelector('.retry');
    retry.hidden = !(phase === 'failed' || phase === 'cancelled');
    retry.textContent = phase === 'cancelled' ? t('Translate again') : t('Retry');
    retry.title = t('Translate the current page again');
    retry.disabled = false;

    const progress = ui.querySelector('progress');
    progress.hidden = !running;
    if (running && status.fraction != null) progress.value = Math.min(1, Math.max(0, status.fraction));
    else progress.removeAttribute('value');

    for (const modeButton of ui.querySelectorAll('.modes button')) {
      const mode = modeButton.dataset.mode;
      const pressed = mode === S.mode || (mode === 'inline' && S.mode === 'blockquote');
      modeButton.setAttribute('aria-pressed', pressed ? 'true' : 'false');
    }

    const pause = ui.querySelector('[data-action="pause"]');
    pause.textContent = S.paused ? t('Resume new') : t('Pause new');
    pause.setAttribute('aria-pressed', S.paused ? 'true' : 'false');

    const auto = ui.querySelector('[data-action="auto"]');
    auto.setAttribute('aria-checked', S.autoTranslate ? 'true' : 'false');
    auto.querySelector('.check').textContent = S.autoTranslate ? t('On') : t('Off');

    ui.querySelector('.mini-dot').dataset.phase = phase;
    const labels = { original: 'Original', hover: 'Hover', inline: 'Bilingual', blockquote: 'Bilingual', blur: 'Blur' };
    ui.querySelector('.mini-mode').textContent = t(labels[S.mode] || 'Translation');
  };

  /* ---------- Protocol ---------- */

  function resetAll(clearTranslations) {
    for (const entry of S.entries) {
      reset(entry);
      if (clearTranslations) entry.translation = '';
    }
  }

  S.prepare = function (ticket, code, mode) {
    disconnect();
    if (code !== S.targetLanguage) resetAll(true);
    S.ticket = ticket;
    S.preparedTicket = ticket;
    S.url = location.href;
    S.initialPending = true;
    S.targetLanguage = code;
    S.active = false;
    S.paused = false;
    S.languagePending = false;
    S.languageError = '';
    S.commands = [];
    S.clearCollapseTimer();
    S.minimized = false;
    S.pinnedOpen = false;
    S.setMode(mode);
    S.setStatus('reading', t('Reading page\u2026'), '', null);
    if (!S.bar) S.toolbar();
    return location.href;
  };

  S.collect = function (max, ticket) {
    if (S.preparedTicket != null && S.preparedTicket !== '' && ticket !== S.ticket) {
      return JSON.stringify({ cancelled: true });
    }
    S.scan(max);
    S.ticket = ticket;
    S.url = location.href;
    return JSON.stringify({
      v: 1,
      title: document.title,
      url: location.href,
      lang: document.documentElement.getAttribute('lang') || '',
      blocks: S.entries.map((entry) => String(entry.source).trim()),
      total: S.entries.length,
    });
  };

  function missingTranslation() {
    return S.entries.some((entry) => entry.node && entry.node.isConnected && !entry.translation);
  }

  S.apply = function (p) {
    p = p || {};
    if (p.ticket !== S.ticket || p.url !== location.href) {
      return JSON.stringify({ error: t('Page, tab, or target language changed.'), cancelled: true });
    }
    if (p.targetLanguage && S.targetLanguage && p.targetLanguage !== S.targetLanguage &&
        (Array.isArray(p.indices) || S.languagePending)) {
      return JSON.stringify({ error: t('Target language changed.'), cancelled: true });
    }
    disconnect();
    let applied = 0;
    const indexed = Array.isArray(p.indices);
    try {
      if (p.targetLanguage && p.targetLanguage !== S.targetLanguage) {
        resetAll(true);
        S.languageError = '';
      }
      if (!indexed && !S.initialPending && S.mode !== p.style && MODES.includes(p.style)) {
        S.entries.forEach(reset);
        S.mode = p.style;
        S.entries.forEach(render);
      }
      const translations = Array.isArray(p.translations) ? p.translations : [];
      const revisions = Array.isArray(p.revisions) ? p.revisions : null;
      translations.forEach((translation, i) => {
        const entry = S.entries[indexed ? p.indices[i] : i];
        if (!entry || !entry.node || !entry.node.isConnected) return;
        if (typeof translation !== 'string' || !translation) return;
        if (revisions && entry.revision !== revisions[i]) return;
        const value = entry.node.nodeValue;
        if (value !== entry.source && value !== entry.written) return;
        entry.translation = translation;
        render(entry);
        applied += 1;
      });
    } finally {
      S.active = true;
      S.initialPending = false;
      if (p.targetLanguage) S.targetLanguage = p.targetLanguage;
      if (S.languagePending && !missingTranslation()) {
        S.languagePending = false;
        S.languageError = '';
      }
      S.translationStatus();
      S.observe();
      S.syncToolbar();
    }
    return JSON.stringify({ applied });
  };

  S.restore = function () {
    disconnect();
    S.entries.forEach(reset);
    S.active = false;
    S.paused = false;
    S.ticket = '';
    S.languagePending = false;
    S.languageError = '';
    S.status = null;
    S.preparedTicket = null;
    S.initialPending = false;
    S.customPos = null;
    S.commands = [];
    S.hideToolbar();
    if (S.tip) {
      S.tip.remove();
      S.tip = null;
    }
    removeBlurStyle();
    S.entries = [];
    S.byNode = new WeakMap();
    return JSON.stringify({ restored: true });
  };

  S.poll = function () {
    let cmd = '';
    if (S.cmd) cmd = S.cmd;
    else if (S.commands.length) cmd = S.commands.shift();
    S.cmd = '';
    const offering = S.active && !S.paused && (S.mode !== 'original' || !!S.languagePending);
    if (offering && S.dirty) S.scan(2000);
    const indices = [];
    const texts = [];
    const revisions = [];
    if (offering) {
      for (let i = 0; i < S.entries.length && indices.length < 80; i += 1) {
        const entry = S.entries[i];
        if (entry.translation || !entry.node || !entry.node.isConnected) continue;
        indices.push(i);
        texts.push(String(entry.source).trim());
        revisions.push(entry.revision);
      }
    }
    if (S.languagePending && S.active && !S.paused && indices.length === 0) {
      S.languagePending = false;
      S.translationStatus();
    }
    return JSON.stringify({
      cmd,
      url: location.href,
      ticket: S.ticket,
      active: !!S.active,
      mode: S.mode,
      targetLanguage: S.targetLanguage || null,
      languagePending: !!S.languagePending,
      autoTranslate: typeof S.autoTranslate === 'boolean' ? S.autoTranslate : null,
      indices,
      texts,
      revisions,
    });
  };

  S.updateStatus = function (p) {
    p = p || {};
    if (p.ticket !== S.ticket || p.url !== location.href) return false;
    if (p.progressOnly === true && (!S.status || S.status.phase !== 'translating')) return false;
    if (p.phase === 'failed' || p.phase === 'cancelled') {
      S.initialPending = false;
      S.languagePending = false;
      S.paused = true;
    }
    S.setStatus(p.phase, p.text, p.detail == null ? '' : p.detail, p.fraction == null ? null : p.fraction);
    return true;
  };

  /* ---------- Wiring ---------- */

  S.observer = new MutationObserver((records) => {
    for (const record of records) {
      if (!insideOurUI(record.target)) {
        S.dirty = true;
        return;
      }
    }
  });
  if (baseVersion !== 2) {
    S.hoverHandler = (event) => S.hover(event);
    document.addEventListener('pointermove', S.hoverHandler);
  }
  window.__veltoPro = S;
  if (S.active) S.observe();
  if (hadBar) S.toolbar();
})();
