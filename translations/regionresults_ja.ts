<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Copy translation</source>
            <translation>翻訳をコピー</translation>
        </message>
        <message>
            <source>Screenshot and text prompt</source>
            <translation>スクリーンショットから文字を抽出</translation>
        </message>
        <message>
            <source>Recognizing selection text...</source>
            <translation>選択範囲の文字を認識しています...</translation>
        </message>
        <message>
            <source>Recognition/translation failed: %1$@</source>
            <translation>認識/翻訳に失敗しました：%1$@</translation>
        </message>
        <message>
            <source>No text was recognized in the selection, please select again.</source>
            <translation>選択範囲で文字を認識できませんでした。もう一度選択してください。</translation>
        </message>
        <message>
            <source>Text extracted and copied to clipboard</source>
            <translation>文字を抽出してクリップボードにコピーしました</translation>
        </message>
        <message>
            <source>No QR code or barcode was found in the image.</source>
            <translation>画像に QR コードやバーコードが見つかりませんでした。</translation>
        </message>
        <message>
            <source>Smart merge line breaks</source>
            <translation>改行をスマートに結合</translation>
        </message>
        <message>
            <source>Translate text</source>
            <translation>テキストを翻訳</translation>
        </message>
        <message>
            <source>Screenshot and mention (copied)</source>
            <translation>スクリーンショット抽出（コピー済み）</translation>
        </message>
        <message>
            <source>Copy full text</source>
            <translation>全文をコピー</translation>
        </message>
        <message>
            <source>Floating panel pinned</source>
            <translation>フローティングパネルを固定しました</translation>
        </message>
        <message>
            <source>Fixed result floating layer</source>
            <translation>結果パネルを固定</translation>
        </message>
        <message>
            <source>Retranslating…</source>
            <translation>再翻訳しています…</translation>
        </message>
        <message>
            <source>Identify QR code (copied)</source>
            <translation>QR コードを認識（コピー済み）</translation>
        </message>
        <message>
            <source>Open link</source>
            <translation>リンクを開く</translation>
        </message>
        <message>
            <source>Translate content</source>
            <translation>内容を翻訳</translation>
        </message>
    </context>
</TS>
