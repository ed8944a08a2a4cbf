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
    </context>
</TS>
