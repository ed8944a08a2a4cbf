<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source> segments</source>
            <translation> セグメント</translation>
        </message>
        <message>
            <source>. Changing it retranslates the current page.</source>
            <translation>。変更すると現在のページを再翻訳します。</translation>
        </message>
        <message>
            <source>Auto for site</source>
            <translation>このサイトで自動</translation>
        </message>
        <message>
            <source>Bilingual</source>
            <translation>対訳</translation>
        </message>
        <message>
            <source>Blur</source>
            <translation>ぼかし</translation>
        </message>
        <message>
            <source>Choose language</source>
            <translation>言語を選択</translation>
        </message>
        <message>
            <source>Click to expand; drag to move</source>
            <translation>クリックで展開、ドラッグで移動</translation>
        </message>
        <message>
            <source>Connecting to translation service</source>
            <translation>翻訳サービスに接続しています</translation>
        </message>
        <message>
            <source>Drag to move the toolbar</source>
            <translation>ドラッグしてツールバーを移動</translation>
        </message>
        <message>
            <source>Hide toolbar and keep current page view</source>
            <translation>ツールバーを隠して現在のページ表示を保持</translation>
        </message>
        <message>
            <source>Hide toolbar and keep translated text</source>
            <translation>ツールバーを隠して翻訳を保持</translation>
        </message>
        <message>
            <source>Hide translation toolbar</source>
            <translation>翻訳ツールバーを隠す</translation>
        </message>
        <message>
            <source>Hover</source>
            <translation>ホバー</translation>
        </message>
        <message>
            <source>Hover or click to reveal the translation</source>
            <translation>ホバーまたはクリックで翻訳を表示</translation>
        </message>
        <message>
            <source>Keep existing translations and pause new content</source>
            <translation>既存の翻訳を保持し、新しい内容の翻訳を一時停止</translation>
        </message>
        <message>
            <source>Keep the original page and hover over text to see the translation</source>
            <translation>元のページのまま、テキストにポインタを重ねて翻訳を表示</translation>
        </message>
        <message>
            <source>Veltora Pro web translation</source>
            <translation>Veltora Pro ウェブ翻訳</translation>
        </message>
        <message>
            <source>Minimize to a corner capsule; click to expand</source>
            <translation>隅のカプセルに最小化（クリックで展開）</translation>
        </message>
        <message>
            <source>Minimize translation toolbar</source>
            <translation>翻訳ツールバーを最小化</translation>
        </message>
        <message>
            <source>Off</source>
            <translation>オフ</translation>
        </message>
        <message>
            <source>On</source>
            <translation>オン</translation>
        </message>
        <message>
            <source>Original</source>
            <translation>原文</translation>
        </message>
        <message>
            <source>Page changed.</source>
            <translation>ページが変更されました。</translation>
        </message>
        <message>
            <source>Page, tab, or target language changed.</source>
            <translation>ページ、タブ、または翻訳先言語が変更されました。</translation>
        </message>
        <message>
            <source>Pause new</source>
            <translation>新規を一時停止</translation>
        </message>
        <message>
            <source>Reading page again…</source>
            <translation>ページを再読み込み中…</translation>
        </message>
        <message>
            <source>Reading page…</source>
            <translation>ページを読み込み中…</translation>
        </message>
        <message>
            <source>Resume new</source>
            <translation>新規を再開</translation>
        </message>
        <message>
            <source>Retry</source>
            <translation>再試行</translation>
        </message>
        <message>
            <source>Set whether to translate this site automatically next time</source>
            <translation>次回このサイトを自動で翻訳するかを設定</translation>
        </message>
        <message>
            <source>Show blurred translation beside original; hover or click to reveal</source>
            <translation>原文の横にぼかした翻訳を表示（ホバーまたはクリックで表示）</translation>
        </message>
        <message>
            <source>Show original and translation together on the page</source>
            <translation>原文と翻訳をページ上に並べて表示</translation>
        </message>
        <message>
            <source>Show translated text in the original page layout</source>
            <translation>元のページレイアウトで翻訳を表示</translation>
        </message>
        <message>
            <source>Summarize</source>
            <translation>要約</translation>
        </message>
        <message>
            <source>Summarize the current page and view the result alongside it</source>
            <translation>現在のページを要約し、結果を横に表示</translation>
        </message>
        <message>
            <source>Target language</source>
            <translation>翻訳先言語</translation>
        </message>
        <message>
            <source>Target language changed.</source>
            <translation>翻訳先言語が変更されました。</translation>
        </message>
        <message>
            <source>Target language: </source>
            <translation>翻訳先言語：</translation>
        </message>
        <message>
            <source>Translate again</source>
            <translation>もう一度翻訳</translation>
        </message>
        <message>
            <source>Translate the current page again</source>
            <translation>現在のページをもう一度翻訳</translation>
        </message>
        <message>
            <source>Translated text appears directly on the page</source>
            <translation>翻訳はページ上に直接表示されます</translation>
        </message>
        <message>
            <source>Translating to </source>
            <translation>翻訳中：</translation>
        </message>
        <message>
            <source>Translating · </source>
            <translation>翻訳中 · </translation>
        </message>
        <message>
            <source>Translation</source>
            <translation>翻訳</translation>
        </message>
        <message>
            <source>Translation complete · </source>
            <translation>翻訳完了 · </translation>
        </message>
        <message>
            <source>Translation display mode</source>
            <translation>翻訳の表示方法</translation>
        </message>
        <message>
            <source>Translation failed</source>
            <translation>翻訳に失敗しました</translation>
        </message>
        <message>
            <source>Translation paused · </source>
            <translation>翻訳を一時停止 · </translation>
        </message>
        <message>
            <source>Translation progress</source>
            <translation>翻訳の進捗</translation>
        </message>
        <message>
            <source>View the original page; switch back to translation anytime</source>
            <translation>元のページを表示（いつでも翻訳に戻せます）</translation>
        </message>
        <message>
            <source>Viewing original · translated </source>
            <translation>原文を表示中 · 翻訳済み </translation>
        </message>
    </context>
</TS>
