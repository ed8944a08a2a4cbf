<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Current application quick translation</source>
            <translation>現在のアプリでクイック翻訳</translation>
        </message>
        <message>
            <source>Select the text or focus input box and click Action.</source>
            <translation>テキストを選択するか入力欄にフォーカスして、アクションをクリックしてください。</translation>
        </message>
        <message>
            <source>Open results overlay</source>
            <translation>結果オーバーレイを開く</translation>
        </message>
        <message>
            <source>Canceled, can start again.</source>
            <translation>キャンセルしました。もう一度始められます。</translation>
        </message>
        <message>
            <source>Accessibility (AX)</source>
            <translation>アクセシビリティ（AX）</translation>
        </message>
        <message>
            <source>Screen OCR</source>
            <translation>画面 OCR</translation>
        </message>
        <message>
            <source>Original document</source>
            <translation>元のドキュメント</translation>
        </message>
        <message>
            <source>Restore current web page</source>
            <translation>現在のウェブページを元に戻す</translation>
        </message>
        <message>
            <source>Summarize current content</source>
            <translation>現在の内容を要約</translation>
        </message>
        <message>
            <source>Translate current content</source>
            <translation>現在の内容を翻訳</translation>
        </message>
        <message>
            <source>Screens and apps</source>
            <translation>画面とアプリ</translation>
        </message>
        <message>
            <source>Page results</source>
            <translation>ページの結果</translation>
        </message>
        <message>
            <source>Document translation</source>
            <translation>ドキュメント翻訳</translation>
        </message>
        <message>
            <source>Live subtitles</source>
            <translation>ライブ字幕</translation>
        </message>
        <message>
            <source>AI assistant</source>
            <translation>AI アシスタント</translation>
        </message>
        <message>
            <source>Account</source>
            <translation>アカウント</translation>
        </message>
        <message>
            <source>General</source>
            <translation>一般</translation>
        </message>
        <message>
            <source>Translation backend</source>
            <translation>翻訳バックエンド</translation>
        </message>
        <message>
            <source>Capture</source>
            <translation>取り込み</translation>
        </message>
        <message>
            <source>Keyboard shortcuts</source>
            <translation>キーボードショートカット</translation>
        </message>
        <message>
            <source>Permissions &amp; about</source>
            <translation>権限と情報</translation>
        </message>
        <message>
            <source>Translate</source>
            <translation>翻訳</translation>
        </message>
        <message>
            <source>Summary</source>
            <translation>要約</translation>
        </message>
        <message>
            <source>Side by side</source>
            <translation>対訳</translation>
        </message>
        <message>
            <source>Translation</source>
            <translation>訳文</translation>
        </message>
        <message>
            <source>Original</source>
            <translation>原文</translation>
        </message>
        <message>
            <source>This action is not available in this version.</source>
            <translation>この操作はこのバージョンでは利用できません。</translation>
        </message>
        <message>
            <source>Reading current window…</source>
            <translation>現在のウィンドウを読み取り中…</translation>
        </message>
        <message>
            <source>The content is too long, the %1$@ paragraph has been omitted (the upper limit can be increased in the settings)</source>
            <translation>内容が長すぎるため、%1$@ 段落を省略しました（上限は設定で引き上げられます）</translation>
        </message>
        <message>
            <source>Only grab the currently rendered part, re-fetch after scrolling the page to get more content</source>
            <translation>現在表示されている部分のみを取得しました。ページをスクロールしてから再取得すると、さらに内容を取得できます</translation>
        </message>
        <message>
            <source>Summary of current content</source>
            <translation>現在の内容の要約</translation>
        </message>
        <message>
            <source>No summary is generated.</source>
            <translation>要約は生成されませんでした。</translation>
        </message>
        <message>
            <source>Summary has been generated · You can view the floating layer at any time</source>
            <translation>要約を生成しました · オーバーレイはいつでも確認できます</translation>
        </message>
        <message>
            <source>Current content translation</source>
            <translation>現在の内容の翻訳</translation>
        </message>
        <message>
            <source>The web translation toolbar reopened without retranslating.
</source>
            <translation>再翻訳せずにウェブ翻訳ツールバーを再表示しました。
</translation>
        </message>
        <message>
            <source>Translation is shown on the original page. You can keep reading and interacting.
</source>
            <translation>翻訳は元のページに表示されています。そのまま閲覧や操作を続けられます。
</translation>
        </message>
        <message>
            <source>The translation has been displayed on the original web page</source>
            <translation>翻訳を元のウェブページに表示しました</translation>
        </message>
        <message>
            <source>Operation completed · Click to view the results</source>
            <translation>完了しました · クリックして結果を表示</translation>
        </message>
        <message>
            <source>Idle: Translate the current page</source>
            <translation>待機中：現在のページを翻訳</translation>
        </message>
        <message>
            <source>Reading: %1$@</source>
            <translation>読み取り中：%1$@</translation>
        </message>
        <message>
            <source>Translating · Processed %1$@</source>
            <translation>翻訳中 · 処理済み %1$@</translation>
        </message>
        <message>
            <source>Translating: %1$@</source>
            <translation>翻訳中：%1$@</translation>
        </message>
        <message>
            <source>Translated %1$@ segment: %2$@</source>
            <translation>%1$@ 段落を翻訳しました：%2$@</translation>
        </message>
        <message>
            <source>Failure: %1$@</source>
            <translation>失敗：%1$@</translation>
        </message>
        <message>
            <source>An unexpected error occurred.</source>
            <translation>予期しないエラーが発生しました。</translation>
        </message>
        <message>
            <source>Translated %1$@ segments: %2$@</source>
            <translation>%1$@ 段落を翻訳しました：%2$@</translation>
        </message>
        <message>
            <source>Workbench</source>
            <translation>ワークベンチ</translation>
        </message>
        <message>
            <source>Reading and writing</source>
            <translation>読み書き</translation>
        </message>
        <message>
            <source>Web page translation</source>
            <translation>ウェブページ翻訳</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>設定</translation>
        </message>
    </context>
</TS>
