<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Copy picture</source>
            <translation>画像をコピー</translation>
        </message>
        <message>
            <source>Translate picture text</source>
            <translation>画像の文字を翻訳</translation>
        </message>
        <message>
            <source>Extract text (OCR)</source>
            <translation>テキストを抽出 (OCR)</translation>
        </message>
        <message>
            <source>Recognize QR code</source>
            <translation>QR コードを認識</translation>
        </message>
        <message>
            <source>Send to AI assistant</source>
            <translation>AI アシスタントに送信</translation>
        </message>
        <message>
            <source>Save as PNG…</source>
            <translation>PNG として保存…</translation>
        </message>
        <message>
            <source>Transparency</source>
            <translation>透明度</translation>
        </message>
        <message>
            <source>Restore original size</source>
            <translation>元のサイズに戻す</translation>
        </message>
        <message>
            <source>Close the map (you can also close it by double-clicking it)</source>
            <translation>ピン留めを閉じる（ダブルクリックでも閉じられます）</translation>
        </message>
        <message>
            <source>Turn off all stickers</source>
            <translation>すべてのピン留めを閉じる</translation>
        </message>
    </context>
</TS>
