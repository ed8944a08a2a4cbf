<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>⚠️ Switched to %1$@ (last crawl was %2$@) - press %3$@ to crawl again</source>
            <translation>⚠️ %1$@ に切り替わりました（前回の取得は %2$@）- %3$@ で再取得</translation>
        </message>
        <message>
            <source>⚠️ The current page is "%1$@" - press %2$@ to re-fetch</source>
            <translation>⚠️ 現在のページは「%1$@」- %2$@ で再取得</translation>
        </message>
        <message>
            <source>Current alignment: %1$@ · %2$@</source>
            <translation>現在の対象：%1$@ · %2$@</translation>
        </message>
        <message>
            <source>Current alignment: %1$@</source>
            <translation>現在の対象：%1$@</translation>
        </message>
        <message>
            <source>There is currently no foreground application</source>
            <translation>現在、前面のアプリはありません</translation>
        </message>
        <message>
            <source>Not translated yet</source>
            <translation>まだ翻訳していません</translation>
        </message>
        <message>
            <source>%1$@ - Click "Translate current page" or press %2$@ to start</source>
            <translation>%1$@ -「現在のページを翻訳」をクリックするか %2$@ を押して開始</translation>
        </message>
        <message>
            <source>Fetching…</source>
            <translation>取得中…</translation>
        </message>
        <message>
            <source>Translating %1$@ segment → %2$@</source>
            <translation>%1$@ 段落を翻訳中 → %2$@</translation>
        </message>
        <message>
            <source>Backend %1$@</source>
            <translation>バックエンド %1$@</translation>
        </message>
        <message>
            <source>Completed</source>
            <translation>完了</translation>
        </message>
        <message>
            <source>Summarized %1$@ segment sources · %2$@</source>
            <translation>%1$@ 段落の原文を要約 · %2$@</translation>
        </message>
        <message>
            <source>Translated %1$@ segment · %2$@ · %3$@ %4$@</source>
            <translation>%1$@ 段落を翻訳 · %2$@ · %3$@ %4$@</translation>
        </message>
        <message>
            <source>Failed last time</source>
            <translation>前回は失敗しました</translation>
        </message>
        <message>
            <source>No content translated yet</source>
            <translation>翻訳された内容はまだありません</translation>
        </message>
        <message>
            <source>No matches</source>
            <translation>一致する項目はありません</translation>
        </message>
        <message>
            <source>Change the filter words, or re-crawl the page.</source>
            <translation>絞り込みの語句を変えるか、ページを取得し直してください。</translation>
        </message>
        <message>
            <source>Translation = in-situ translation within the web page; summary = extract the key points and display them in this window</source>
            <translation>翻訳 = ウェブページ内でその場で翻訳、要約 = 要点を抽出してこのウインドウに表示</translation>
        </message>
        <message>
            <source>More</source>
            <translation>その他</translation>
        </message>
        <message>
            <source>Special scenes: in-place comparison (%1$@)/OCR (%2$@)/reduction</source>
            <translation>特殊な場面：その場で対訳（%1$@）/ OCR（%2$@）/ 元に戻す</translation>
        </message>
        <message>
            <source>Copy original text</source>
            <translation>原文をコピー</translation>
        </message>
        <message>
            <source>Copy control</source>
            <translation>対訳をコピー</translation>
        </message>
        <message>
            <source>Recognition (crawling) mode: Automatic / Browser script / Accessibility / OCR</source>
            <translation>認識（取得）方式：自動 / ブラウザスクリプト / アクセシビリティ / OCR</translation>
        </message>
        <message>
            <source>Filter</source>
            <translation>絞り込み</translation>
        </message>
        <message>
            <source>Export the entire translation, save it as a separate file and open it</source>
            <translation>翻訳全体を書き出し、別ファイルとして保存して開く</translation>
        </message>
        <message>
            <source>Translate in the app window without injecting the web page</source>
            <translation>ウェブページに挿入せずアプリのウインドウで翻訳</translation>
        </message>
        <message>
            <source>In-situ comparison of web pages: Insert the translation into the web page and read while reading (browser only)</source>
            <translation>ウェブページでその場で対訳：訳文をページに挿入して読みながら確認（ブラウザのみ）</translation>
        </message>
        <message>
            <source>OCR Translation Window Screenshot Recognition, used for scenes where text cannot be captured</source>
            <translation>OCR 翻訳：ウインドウのスクリーンショットを認識。テキストを取得できない場面向け</translation>
        </message>
        <message>
            <source>Summarize the current page, extract the key points, and display them in this window (requires LLM backend)</source>
            <translation>現在のページを要約し、要点をこのウインドウに表示（LLM バックエンドが必要）</translation>
        </message>
        <message>
            <source>Restore the original text of the web page</source>
            <translation>ウェブページの原文に戻す</translation>
        </message>
        <message>
            <source>Web page → translate directly within the web page; non-web page → display in this window (%1$@)</source>
            <translation>ウェブページ → ページ内で直接翻訳、それ以外 → このウインドウに表示（%1$@）</translation>
        </message>
        <message>
            <source>Translate this page</source>
            <translation>このページを翻訳</translation>
        </message>
        <message>
            <source>Click Translate current page above or press %1$@.
For in-page bilingual view press %2$@; if text cannot be captured, press %3$@.</source>
            <translation>上の「このページを翻訳」をクリックするか %1$@ を押してください。
ページ内で対訳表示するには %2$@、テキストを取得できない場合は %3$@ を押してください。</translation>
        </message>
        <message>
            <source>Capturing %@…</source>
            <translation>%@ を取得中…</translation>
        </message>
        <message>
            <source>Page</source>
            <translation>ページ</translation>
        </message>
        <message>
            <source>Translating %2$@ segments to %3$@ using %1$@…</source>
            <translation>%1$@ で %2$@ 段落を%3$@に翻訳中…</translation>
        </message>
        <message>
            <source>Waiting for %1$@s</source>
            <translation>%1$@ 秒経過</translation>
        </message>
        <message>
            <source>Re-summarize</source>
            <translation>再要約</translation>
        </message>
        <message>
            <source>something went wrong</source>
            <translation>問題が発生しました</translation>
        </message>
        <message>
            <source>Try again with OCR</source>
            <translation>OCR で再試行</translation>
        </message>
        <message>
            <source>Open settings</source>
            <translation>設定を開く</translation>
        </message>
        <message>
            <source>Restart the app for permissions to take effect</source>
            <translation>権限を有効にするためにアプリを再起動</translation>
        </message>
        <message>
            <source>unknown error</source>
            <translation>不明なエラー</translation>
        </message>
        <message>
            <source>Translating %1$@ segments → %2$@</source>
            <translation>%1$@ 段落を翻訳中 → %2$@</translation>
        </message>
        <message>
            <source>Summarized %1$@ segment source · %2$@</source>
            <translation>%1$@ 段落の原文を要約 · %2$@</translation>
        </message>
        <message>
            <source>Translated %1$@ segments · %2$@ · %3$@ %4$@</source>
            <translation>%1$@ 段落を翻訳 · %2$@ · %3$@ %4$@</translation>
        </message>
    </context>
</TS>
